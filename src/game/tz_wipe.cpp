/*
 * Fades between two captured frames by blending them into the 32-bit screen buffer with a weight
 * that falls from 65536 to 0. Both captures must be taken before the first TZ_WipeScreen call,
 * which starts the fade; later calls step it until the weight is 0 and the captures are freed.
 */
#include "game/tz_wipe.h"

#include <algorithm>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"

namespace {

constexpr int32_t FULLWEIGHT = 65536;
constexpr int32_t WEIGHTPERTIC = 2048;

std::vector<uint32_t> oldscreen, newscreen;
int32_t weight = 0;
bool running = false;

void Capture(std::vector<uint32_t>& screen) {
  screen.assign(size_t(int64_t(ScreenWidth) * ScreenHeight), 0);
  I_ReadScreen32(screen.data());
}

int64_t PixelCount() {
  // The smallest of the three sizes guards against a resolution change after a capture; a missing
  // capture gives 0 pixels.
  return std::min<int64_t>({int64_t(ScreenWidth) * ScreenHeight, int64_t(oldscreen.size()),
                            int64_t(newscreen.size())});
}

struct TRange {
  int64_t first, last;
};

int BlendJob(void* parameter) {
  const auto* range = static_cast<const TRange*>(parameter);
  TZ_WipeBlendRange(range->first, range->last);
  return 0;
}

}  // namespace

void TZ_WipeStartScreen() { Capture(oldscreen); }
void TZ_WipeEndScreen() { Capture(newscreen); }

void TZ_WipeBlendRange(int64_t first, int64_t last) {
  if (!ScreenBuffer32) return;
  last = std::min(last, PixelCount() - 1);
  for (int64_t i = first; i <= last; i++) ScreenBuffer32[i] = TZ_WipeBlendPixel(newscreen[i], oldscreen[i], weight);
}

void TZ_WipeBegin() {
  if (ScreenBuffer32) std::copy_n(oldscreen.begin(), PixelCount(), ScreenBuffer32);
  weight = FULLWEIGHT;
}

bool TZ_WipeStep(int32_t tics) {
  if (weight == 0) return true;
  // Each tic takes off 2048, so 65536 lasts 32 tics; a large step stops at 0.
  weight = int32_t(std::max<int64_t>(0, weight - int64_t(tics) * WEIGHTPERTIC));
  const int64_t count = PixelCount();
  if (usemultithread) {
    const int64_t q = count / 4;
    // The last range takes the remainder: 10 pixels split into 0..1, 2..4, 5..5 and 6..9.
    TRange ranges[4] = {{0, q - 1}, {q, count / 2 - 1}, {count / 2, 3 * q - 1}, {3 * q, count - 1}};
    MT_Execute(BlendJob, &ranges[0], BlendJob, &ranges[1], BlendJob, &ranges[2], BlendJob, &ranges[3]);
  } else {
    TZ_WipeBlendRange(0, count - 1);
  }
  return weight == 0;
}

void TZ_WipeFreeScreens() {
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint32_t>().swap(oldscreen);
  std::vector<uint32_t>().swap(newscreen);
}

bool TZ_WipeHoldsScreens() { return !oldscreen.empty() || !newscreen.empty(); }

bool TZ_WipeScreen(int32_t tics) {
  if (!running) {
    running = true;
    TZ_WipeBegin();
  }
  if (!TZ_WipeStep(tics)) return false;
  running = false;
  TZ_WipeFreeScreens();
  return true;
}
