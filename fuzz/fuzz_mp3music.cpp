// Any bytes as an MP3 stream: the decoder's thread runs until it has made
// 0.6 s of frames or ended, and the player stops cleanly. That is once
// round its ring of about half a second and on into the next; 2 s only
// decoded more frames of the same stream.
#include <cstddef>
#include <cstdint>
#include <thread>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "sound/i_mp3.h"
#include "sound/i_mixer.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound/s_music.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 20)) return 0;
  static const bool opened = [] {
    I_SetAudioBackend(I_CaptureAudioBackend());
    I_InitSound();
    return true;
  }();
  (void)opened;
  TAttachableMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
  // Only the music table's streams play.
  musicinfo_t* music = S_GetMusicInfo(1);
  music->mp3stream = &stream;
  uint8_t descriptor[MP3DESCRIPTORSIZE];
  I_MakeMP3Descriptor(descriptor, &stream);
  I_PlayMP3(descriptor);
  int16_t frames[2 * 4800];
  for (int32_t pulled = 0; pulled < MIXER_RATE * 6 / 10 && I_MP3Decoding(); pulled += 4800) {
    while (I_MP3Decoding() && I_MP3BufferedFrames() < 4800) std::this_thread::yield();
    I_CaptureAudioFrames(frames, 4800);
  }
  I_StopMP3();
  music->mp3stream = nullptr;
  return 0;
}
