/*
 * Plays one MP3 song at a time with two threads meeting at a ring of frames. The decoder thread
 * pulls bytes through the stream callbacks, decodes a block and puts it into the ring, waiting
 * while the ring is full; the mixer calls Render, which takes frames out and wakes the decoder.
 * The game's calls replace, pause or scale the current player, and destroying that player is what
 * stops a song.
 */
#include "sound/i_mp3.h"

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/m_stream.h"
#include "sound/i_mixer.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound/s_music.h"

namespace {

constexpr int32_t RINGFRAMES = MIXER_RATE / 2;
constexpr int32_t DECODEFRAMES = 1152;

// Caps a request at 1048576 bytes so that the count fits int32_t; a short read is allowed, as
// libmpg123 then asks again.
mpg123_ssize_t ReadStream(void* handle, void* buffer, size_t count) {
  auto* stream = static_cast<TDStream*>(handle);
  const int32_t read = stream->Read(buffer, static_cast<int32_t>(std::min<size_t>(count, 1 << 20)));
  stream->IOResult();
  return read < 0 ? -1 : read;
}

// Returns the new position, or -1 on failure. The lower bound is -INT32_MAX, so the negated offset
// fits int32_t too: SEEK_END with -128 becomes distance 128 from origin 2.
off_t SeekStream(void* handle, off_t offset, int whence) {
  auto* stream = static_cast<TDStream*>(handle);
  if (offset < -INT32_MAX || offset > INT32_MAX) return -1;
  // The stream's origin 2 counts back from the end.
  const off_t distance = whence == SEEK_END ? -offset : offset;
  const int32_t at = stream->Seek(static_cast<int32_t>(distance), static_cast<uint16_t>(whence));
  return stream->IOResult() != 0 ? -1 : at;
}

// One song: the decoder, its thread and the ring between it and the mixer.
class TMP3Player : public TMusicSource {
 public:
  // On failure opened_ stays false, and Play then does nothing. The one accepted output format
  // makes each frame 4 bytes, which Decode relies on. The stream is rewound because an earlier
  // play may have left it anywhere, and no cleanup callback is given since the stream is not the
  // player's.
  explicit TMP3Player(TDStream* stream) {
    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_) return;
    mpg123_param(handle_, MPG123_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    mpg123_param(handle_, MPG123_FORCE_RATE, MIXER_RATE, 0);
    mpg123_format_none(handle_);
    mpg123_format(handle_, MIXER_RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    stream->Seek(0, 0);
    mpg123_replace_reader_handle(handle_, ReadStream, SeekStream, nullptr);
    opened_ = mpg123_open_handle(handle_, stream) == MPG123_OK;
  }
  // The order matters: the thread uses handle_, so it is joined first, and the mixer lets go of
  // the source before the decoder and the ring disappear.
  ~TMP3Player() override {
    Stop();
    I_ReleaseMusicSource(this);
    if (handle_) {
      if (opened_) mpg123_close(handle_);
      mpg123_delete(handle_);
    }
  }

  void Play() {
    if (!opened_) return;
    // Set before the thread starts, as Put gives up at once when it finds this false.
    decoding_ = true;
    thread_ = std::thread([this] { Decode(); });
  }
  void Stop() {
    {
      // Under the mutex, so that the change cannot fall between Put's test and its wait, where the
      // wake-up would be lost and join would hang.
      std::lock_guard<std::mutex> hold(mutex_);
      decoding_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void SetPaused(bool paused) { paused_ = paused; }
  void SetGain(int32_t gain) { gain_ = gain; }
  bool Decoding() const { return decoding_; }
  int32_t Buffered() {
    std::lock_guard<std::mutex> hold(mutex_);
    return filled_;
  }

  // Starts from silence, so a pause or a ring with too few frames leaves zeros. While paused
  // nothing is taken, and the decoder soon waits on a full ring.
  void Render(int16_t* frames, int32_t count) override {
    std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
    if (paused_) return;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      const int32_t take = std::min(count, filled_);
      for (int32_t i = 0; i < take; i++) {
        const size_t from = 2 * static_cast<size_t>((start_ + i) % RINGFRAMES);
        // The gain is a fraction of 65536: 10000 at gain 65535 gives 9999. Even -32768 * 65535
        // still fits 32 bits.
        frames[2 * i] = static_cast<int16_t>((ring_[from] * gain_) >> 16);
        frames[2 * i + 1] = static_cast<int16_t>((ring_[from + 1] * gain_) >> 16);
      }
      start_ = (start_ + take) % RINGFRAMES;
      filled_ -= take;
    }
    wake_.notify_all();
  }

 private:
  // Fills the ring while there is room; at the end the song starts again.
  void Decode() {
    std::vector<int16_t> block(2 * DECODEFRAMES);
    bool any = false;
    for (;;) {
      size_t bytes = 0;
      const int result = mpg123_read(handle_, block.data(), block.size() * sizeof(int16_t), &bytes);

      const auto frames = static_cast<int32_t>(bytes / 4);
      if (frames > 0) any = true;
      // Stored before the result is looked at, since the call that reports the end or a new format
      // may also deliver frames.
      if (!Put(block.data(), frames)) return;
      if (result == MPG123_DONE) {
        // A stream with no frames at all would spin.
        if (!any || mpg123_seek(handle_, 0, SEEK_SET) < 0) break;
      } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
        break;
      }
    }
    // Reached at an error or an end that cannot be rewound; frames already in the ring still play
    // out.
    std::lock_guard<std::mutex> hold(mutex_);
    decoding_ = false;
  }

  // False once the player stops.
  bool Put(const int16_t* samples, int32_t frames) {
    int32_t done = 0;
    while (done < frames) {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [&] { return !decoding_ || filled_ < RINGFRAMES; });
      if (!decoding_) return false;
      // A block may go in by pieces: with room for 1000 of 1152 frames, the other 152 wait for the
      // next Render.
      const int32_t take = std::min(frames - done, RINGFRAMES - filled_);
      for (int32_t i = 0; i < take; i++) {
        const size_t to = 2 * static_cast<size_t>((start_ + filled_ + i) % RINGFRAMES);
        ring_[to] = samples[2 * (done + i)];
        ring_[to + 1] = samples[2 * (done + i) + 1];
      }
      filled_ += take;
      done += take;
    }
    return true;
  }

  mpg123_handle* handle_ = nullptr;
  bool opened_ = false;
  std::thread thread_;
  // Guards ring_, start_ and filled_, and the clearing of decoding_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int16_t> ring_ = std::vector<int16_t>(2 * RINGFRAMES);
  // Index of the oldest frame; the next one is written at (start_ + filled_) % RINGFRAMES.
  int32_t start_ = 0;
  int32_t filled_ = 0;
  std::atomic<bool> decoding_ = false;
  std::atomic<bool> paused_ = false;
  std::atomic<int32_t> gain_ = 65535;
};

// Gone only through I_StopMP3, never by the exit handlers, which may have
// taken the mixer first.
std::unique_ptr<TMP3Player>& player = *new std::unique_ptr<TMP3Player>;
// Outlives the players, so a volume set before a song starts still reaches it.
int32_t gain = 65535;

}  // namespace

// The descriptor holds the bare pointer, so it is good only while the stream lives. It is copied
// bytewise because offset 4 need not be aligned for a pointer.
void I_MakeMP3Descriptor(void* out, TDStream* stream) {
  std::memcpy(out, "MP3\x1A", 4);
  std::memcpy(static_cast<uint8_t*>(out) + 4, &stream, sizeof(stream));
}

void I_InitMP3() {}

void I_PlayMP3(const void* descriptor) {
  I_StopMP3();
  TDStream* stream = nullptr;
  std::memcpy(&stream, static_cast<const uint8_t*>(descriptor) + 4, sizeof(stream));
  // A lump may start with the same bytes: only streams of the music table play.
  if (!S_IsMusicStream(stream)) return;
  player = std::make_unique<TMP3Player>(stream);
  player->SetGain(gain);
  player->Play();
  I_SetMusicSource(player.get());
}

void I_StopMP3() { player.reset(); }

void I_PauseMP3() {
  if (player) player->SetPaused(true);
}

void I_ResumeMP3() {
  if (player) player->SetPaused(false);
}

void I_SetMP3Volume(int32_t volume) {
  // 15 * 4369 = 65535, full gain; volume 8 gives 34952.
  gain = std::clamp(volume, 0, 15) * 4369;
  if (player) player->SetGain(gain);
}

void I_ShutDownMP3() {
  // The player's thread reads from these streams, so it must end before they are freed.
  I_StopMP3();
  S_FreeMusicStreams();
}

int32_t I_MP3BufferedFrames() { return player ? player->Buffered() : 0; }
bool I_MP3Decoding() { return player && player->Decoding(); }
