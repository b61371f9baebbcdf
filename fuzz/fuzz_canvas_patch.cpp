// Arbitrary bytes as a column-post picture drawn scaled and unscaled into the
// OpenGL build's canvas of a 800 x 600 window (512 x 384), sized exactly so
// that any write past it is seen; the first five bytes pick the position and
// the mode.
#include <cstring>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "OPENGL/v_canvas.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "fuzz_quiet.h"
#include "fuzz_screens.h"

namespace {

struct TCanvas {
  std::vector<std::vector<uint8_t>> screens8;
  std::vector<uint32_t> canvas;
  TCanvas() {
    PrintHook = fuzzquiet::Discard;
    gl_screenwidth = 800;
    gl_screenheight = 600;
    V_InstallCanvas();
    screens8 = fuzzscreens::MakeScreens8(640, 400);
    canvas.resize(size_t(CanvasWidth) * CanvasHeight);
    Canvas32 = canvas.data();
    fuzzscreens::GreyPalette(CanvasPalette32);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TCanvas canvas;
  if (size < 5 || size > (1 << 20)) return 0;
  const int32_t x = fuzzscreens::Int16(data), y = fuzzscreens::Int16(data + 2);
  const uint8_t mode = data[4];
  const std::vector<uint8_t> bytes(data + 5, data + size);
  const TPatchRef picture(bytes.data(), static_cast<int64_t>(bytes.size()));
  V_DrawPatch(x, y, 0, picture, false);
  V_DrawPatch(x, y, 0, picture, true);
  if (mode & 1) V_DrawPatchTransparent(x, y, 0, picture, mode & 2);
  if (mode & 4) V_DrawPatchColorKeyed(x, y, 0, picture, mode & 2, 0);
  return 0;
}
