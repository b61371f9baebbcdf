// Any bytes as an IT, XM or S3M module through libmikmod, which tells the
// format itself: loaded from memory and, when it loads, a tenth of a second
// of frames pulled through the mixer. The library is not instrumented, so
// its coverage guides nothing: what the engine adds, the load, the start and
// the first pull of the library's frames, is reached at once, and a longer
// play only spent time. The S3M fallback to the own replayer has
// fuzz_s3mmusic.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "sound/i_mikmod.h"
#include "sound/i_mixer.h"
#include "sound/i_music.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  I_SetAudioBackend(I_CaptureAudioBackend());
  I_InitSound();
  I_InitMik();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  I_MikPlay(data, static_cast<int32_t>(size), MUSICSTATE_IT);
  if (I_MikPlaying()) {
    std::vector<int16_t> frames(2 * (MIXER_RATE / 10));
    I_CaptureAudioFrames(frames.data(), MIXER_RATE / 10);
  }
  I_StopMik(MUSICSTATE_IT);
  return 0;
}
