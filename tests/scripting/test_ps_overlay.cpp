// The overlay's script functions and class reach the drawer's operations
// unchanged; without a drawer, and for objects scripts make, nothing happens.
#include <string>
#include <vector>

#include "script_run.h"
#include "world/p_overlayhooks.h"

namespace {

// Checks that drawing calls made by scripts arrive at the overlay hooks with the same arguments in
// the same order. RecordingDrawer puts functions into P_OverlayHooks that append one line of text
// per call to Drawn, and the tests compare that list with kExpected after running a script. The
// fixture empties the list and installs the recorder before a test and removes the hooks after it.
std::vector<std::string> Drawn;

std::string N(int64_t v) { return std::to_string(v); }

// The first word of a line names the hook and the rest are its arguments in order, so a swapped or
// changed argument shows up as a different string.
void RecordingDrawer() {
  P_OverlayHooks.Clear = [] { Drawn.push_back("clear"); };
  P_OverlayHooks.AddPatch = [](int32_t t, const std::string& p, int32_t x, int32_t y) {
    Drawn.push_back("patch " + N(t) + " " + p + " " + N(x) + " " + N(y));
  };
  P_OverlayHooks.AddPatchStretched = [](int32_t t, const std::string& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Drawn.push_back("stretched " + N(t) + " " + p + " " + N(x1) + " " + N(y1) + " " + N(x2) + " " + N(y2));
  };
  P_OverlayHooks.AddPixel = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) {
    Drawn.push_back("pixel " + N(t) + " " + N(r) + " " + N(g) + " " + N(b) + " " + N(x) + " " + N(y));
  };
  P_OverlayHooks.AddRect = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Drawn.push_back("rect " + N(t) + " " + N(r) + " " + N(g) + " " + N(b) + " " + N(x1) + " " + N(y1) + " " + N(x2) + " " +
                    N(y2));
  };
  P_OverlayHooks.AddLine = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Drawn.push_back("line " + N(t) + " " + N(r) + " " + N(g) + " " + N(b) + " " + N(x1) + " " + N(y1) + " " + N(x2) + " " +
                    N(y2));
  };
  P_OverlayHooks.AddText = [](int32_t t, const std::string& s, int32_t align, int32_t x, int32_t y) {
    Drawn.push_back("text " + N(t) + " " + s + " " + N(align) + " " + N(x) + " " + N(y));
  };
}

class OverlayScripts : public ScriptRunTest {
 protected:
  void SetUp() override {
    ScriptRunTest::SetUp();
    // Drawn outlives a single test, so lines left by the previous one have to go before a new
    // comparison.
    Drawn.clear();
    RecordingDrawer();
  }
  void TearDown() override {
    // The hooks are global too; left in place they would go on recording for tests that expect no
    // drawer.
    P_OverlayHooks = {};
    ScriptRunTest::TearDown();
  }
};

// Shared by the function test and the object test, which must give identical calls. The text lines
// also pin the alignment numbers: left is 0, right is 1 and centre is 2, whether given as alCenter
// or through the function of that name.
const std::vector<std::string> kExpected = {
    "clear",
    "patch 5 PICTURE 1 2",
    "stretched 6 WIDE -1 -2 300 190",
    "pixel 7 255 128 0 10 20",
    "rect 8 1 2 3 4 5 6 7",
    "line 9 3 2 1 0 -1 -2 -3",
    "text 10 hello 2 30 40",
    "text 11 left 0 1 1",
    "text 12 right 1 2 2",
    "text 13 centre 2 3 3",
};

// The last two calls have a negative first argument and must not reach the drawer, which is why
// kExpected has no line for them.
TEST_F(OverlayScripts, TheFunctionsPassTheirArgumentsUnchanged) {
  Run("uses PS_OVERLAY; begin OverlayClear; OverlayDrawPatch(5, 'PICTURE', 1, 2);"
      " OverlayDrawPatchStretched(6, 'WIDE', -1, -2, 300, 190); OverlayDrawPixel(7, 255, 128, 0, 10, 20);"
      " OverlayDrawRect(8, 1, 2, 3, 4, 5, 6, 7); OverlayDrawLine(9, 3, 2, 1, 0, -1, -2, -3);"
      " OverlayDrawText(10, 'hello', alCenter, 30, 40); OverlayDrawLeftText(11, 'left', 1, 1);"
      " OverlayDrawRightText(12, 'right', 2, 2); OverlayDrawCenterText(13, 'centre', 3, 3);"
      " OverlayDrawText(-1, 'never', 0, 0, 0); OverlayDrawPixel(-5, 1, 1, 1, 1, 1); end.");
  EXPECT_EQ(Drawn, kExpected);
}

// Only the predeclared Overlay is tied to the drawer. The object made with TOverlay.Create takes
// the same calls without error, but its Clear and its text 'mine' leave no line.
TEST_F(OverlayScripts, TheOverlayObjectDrawsAndMadeObjectsDoNot) {
  Run("var o: TOverlay; begin Overlay.Clear; Overlay.DrawPatch(5, 'PICTURE', 1, 2);"
      " Overlay.DrawPatchStretched(6, 'WIDE', -1, -2, 300, 190); Overlay.DrawPixel(7, 255, 128, 0, 10, 20);"
      " Overlay.DrawRect(8, 1, 2, 3, 4, 5, 6, 7); Overlay.DrawLine(9, 3, 2, 1, 0, -1, -2, -3);"
      " Overlay.DrawText(10, 'hello', alCenter, 30, 40); Overlay.DrawLeftText(11, 'left', 1, 1);"
      " Overlay.DrawRightText(12, 'right', 2, 2); Overlay.DrawCenterText(13, 'centre', 3, 3);"
      " Overlay.DrawText(-1, 'never', 0, 0, 0);"
      " o := TOverlay.Create; o.Clear; o.DrawText(10, 'mine', 0, 0, 0); end.");
  EXPECT_EQ(Drawn, kExpected);
}

TEST_F(OverlayScripts, WithoutADrawerNothingHappens) {
  // Empties all hooks, so the script and PS_NewMap have to cope with functions that are not set.
  P_OverlayHooks = {};
  Run("uses PS_OVERLAY; begin OverlayClear; OverlayDrawText(10, 'x', 0, 0, 0); Overlay.DrawPixel(1, 1, 1, 1, 1, 1);"
      " Overlay.Clear; end.");
  PS_NewMap();
  EXPECT_TRUE(Drawn.empty());
  // Installing the recorder again shows that the earlier silence came from the missing hooks, as
  // PS_NewMap now gives its "clear".
  RecordingDrawer();
  PS_NewMap();
  EXPECT_EQ(Drawn, std::vector<std::string>{"clear"}) << "a new map empties the drawer";
}

}  // namespace
