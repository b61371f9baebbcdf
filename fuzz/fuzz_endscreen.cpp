// 4000 bytes of the input as ENDTARNO (short inputs padded with zeros) drawn
// through the exit screen into the OpenGL build's texture image, in both
// blink phases: every code and attribute is drawn, nothing written past the
// 640 x 200 picture (the image's other pixels stay zero). The screen is set
// up again for each input but not shut down: the 1024 x 256 image, which
// shutting down frees (checked once, at the start), is made once.
#include <cstdlib>
#include <vector>

#include "OPENGL/gl_endscreen.h"
#include "fuzz_lumps.h"
#include "game/e_exitscreen.h"
#include "resources/v_video.h"

namespace {

std::vector<uint8_t> palette(768);

// Every code and attribute drawn, nothing past the picture. The check is the
// target's own, not code under test, so it counts no coverage.
__attribute__((no_sanitize("coverage"))) bool ImageHoldsThePictureAlone(const uint32_t* image) {
  for (int32_t y = 0; y < GL_ENDTEXTUREHEIGHT; y++)
    for (int32_t x = 0; x < GL_ENDTEXTUREWIDTH; x++) {
      const bool inside = x < GL_ENDSCREENWIDTH && y < GL_ENDSCREENHEIGHT;
      if ((image[y * GL_ENDTEXTUREWIDTH + x] >> 24) != (inside ? 0xFFu : 0u)) return false;
    }
  return true;
}

// Up for the input's cells, drawn in both blink phases.
void DrawEndScreen(const uint8_t* data, size_t size) {
  std::vector<uint8_t> cells(E_SCREENBYTES, 0);
  std::copy_n(data, std::min<size_t>(size, cells.size()), cells.begin());
  fuzzlumps::SetOneLump("PALETTE", palette.data(), palette.size());
  fuzzlumps::AddLump("ENDTARNO", cells.data(), cells.size());
  E_Init();
  for (int tic = 0; tic < 2; tic++) {
    E_DrawEndScreen();
    const uint32_t* image = GL_EndScreenImage();
    if (!image || !ImageHoldsThePictureAlone(image)) std::abort();
    E_Ticker();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (size_t i = 0; i < palette.size(); i++) palette[i] = uint8_t(i * 7);
  E_EndScreenOutput = {GL_MakeEndScreenImage, GL_FreeEndScreenImage};
  DrawEndScreen(nullptr, 0);
  E_ShutDown();
  if (GL_EndScreenImage()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DrawEndScreen(data, size);
  return 0;
}
