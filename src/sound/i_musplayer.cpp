/*
 * Feeds the current MUS song to a MIDI stream and keeps its volume. Each update hands a chunk of
 * events to every header the stream has finished with. Volume reaches the synthesizer in two ways:
 * as a message to all channels and as a rewrite of the song's own volume events. The stream, the
 * streamed song and the running flag are shared by all calls, and the song must outlive its time
 * in the stream.
 */
#include "sound/i_musplayer.h"

#include <algorithm>
#include <memory>

#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "sound/i_musmidi.h"
#include "sound/i_sound.h"
#include "sound/i_soundgain.h"
#include "sound/platform/i_audio.h"
#include "sound/platform/i_midisynth.h"

namespace {

// Gone only through I_ShutDownMidiStream, never by the exit handlers, which
// may have taken its synthesizer and the mixer first.
std::unique_ptr<TMidiStream>& stream = *new std::unique_ptr<TMidiStream>;
// Whether the stream was restarted since its last stop; the first chunk after a stop does that.
bool running = false;
registeredsong_t* streamed = nullptr;
// The volume last written into the events; -1 equals no real volume and so forces a new write.
int32_t lastvolume = -1;

// The status sits in the lowest byte, then controller and value: low bytes 6407B3 (hex) set volume
// 100 on channel 3.
bool IsChannelVolume(uint32_t event) {
  return (event >> 24) == MEVT_SHORTMSG && (event & 0xF0) == 0xB0 && ((event >> 8) & 0xFF) == 7;
}

}  // namespace

void I_InitMidiStream() {
  // An open stream is kept, so every MUS song may call this.
  if (M_FindParam("-nomusic") || stream) return;
  TMidiSink* sink = I_MidiSynth();
  if (!sink) return;
  stream = std::make_unique<TMidiStream>(*sink, MUS_TIMEDIVISION);
  running = false;
}

void I_ShutDownMidiStream() {
  if (!stream) return;
  stream->Stop();
  running = false;
  stream.reset();
}

bool I_MidiStreamOpen() { return stream != nullptr; }

void I_SetStreamedSong(registeredsong_t* song) {
  streamed = song;
  if (song && stream) I_SetMusicSource(stream.get());
}

registeredsong_t* I_StreamedSong() { return streamed; }
void I_ForgetStreamVolume() { lastvolume = -1; }

void I_ProcessMusic() {
  if (music_volume == 0 || !streamed || !stream) return;
  for (midistreamheader_t& header : streamed->headers) {
    if (!header.done) continue;
    if (music_volume != lastvolume) {
      I_SetMusicVolume(music_volume);
      lastvolume = music_volume;
    }
    // A song of 1200 events goes out as 512, 512 and 176; the position then reaches 1536, past the
    // end, and returns to 0.
    const int32_t count = std::min(MUS_CHUNKEVENTS, streamed->count - streamed->position);
    header.events = streamed->events.data() + streamed->position;
    header.count = count;
    streamed->position += MUS_CHUNKEVENTS;
    if (streamed->position >= streamed->count) streamed->position = 0;
    if (!running) stream->Restart();
    running = true;
    stream->Out(&header);
  }
}

void I_StopMusic(registeredsong_t* song) {
  if (!song || !stream) return;
  // The stream has to drop the headers before they are reset below.
  stream->Stop();
  running = false;
  for (midistreamheader_t& header : song->headers) header = midistreamheader_t{};
  song->position = 0;
}

void I_PauseSong() {
  if (stream) stream->Pause();
}

void I_ResumeSong() {
  if (stream) stream->Restart();
}

void I_SetMusicVolume(int32_t volume) {
  music_volume = volume;
  if (!streamed || !stream) return;
  // Silence stops the song and rewinds it, so raising the volume later starts it from the
  // beginning.
  if (volume == 0 && running) I_StopMusic(streamed);
  // Scaled to the controller's range as the MIDI-file player does, so that a
  // song sounds as loud as MUS as it does as MIDI.
  const auto value = static_cast<uint32_t>(I_MidiVolumePercent(volume) * 127 / 100);
  for (uint32_t channel = 0; channel < 16; channel++) stream->ShortMessage(MidiShortEvent(0xB0 + channel, 7, value));
  // The song's own volume events would undo the setting.
  TAudioLock lock;
  // The test reads the converted copy, while the change goes into the events being sent. Only the
  // value byte is replaced: with value 63, 6407B3 becomes 3F07B3. The lock keeps the audio
  // callback out meanwhile.
  for (size_t i = 0; i < streamed->events.size(); i++) {
    const uint32_t converted = streamed->converted[i].event;
    if (IsChannelVolume(converted)) streamed->events[i].event = (converted & 0xFF00FFFF) | (value << 16);
  }
}
