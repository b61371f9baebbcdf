// The overlay actions: each reads its state's list in order and calls the
// drawer's add operation; short lists and a missing drawer do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_format.h"
#include "action_fixture.h"
#include "world/p_overlayhooks.h"

namespace {

// Stands in for the drawer: each hook writes its name and arguments as one line of text into
// calls, so a test can compare both the values and their order. The fixture installs the hooks
// after the base set-up and removes them before the base tear-down.
class OverlayActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    // The list is static and keeps its lines from one test to the next.
    calls.clear();
    P_OverlayHooks.Clear = [] { calls.push_back("clear"); };
    P_OverlayHooks.AddPatch = [](int32_t t, const std::string& name, int32_t x, int32_t y) {
      calls.push_back(FormatText("patch %d %s %d %d", t, name, x, y));
    };
    P_OverlayHooks.AddPatchStretched = [](int32_t t, const std::string& name, int32_t x1, int32_t y1, int32_t x2,
                                          int32_t y2) {
      calls.push_back(FormatText("stretched %d %s %d %d %d %d", t, name, x1, y1, x2, y2));
    };
    P_OverlayHooks.AddPixel = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) {
      calls.push_back(FormatText("pixel %d %d %d %d %d %d", t, r, g, b, x, y));
    };
    P_OverlayHooks.AddRect = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
      calls.push_back(FormatText("rect %d %d %d %d %d %d %d %d", t, r, g, b, x1, y1, x2, y2));
    };
    P_OverlayHooks.AddLine = [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
      calls.push_back(FormatText("line %d %d %d %d %d %d %d %d", t, r, g, b, x1, y1, x2, y2));
    };
    // The alignment comes before the position here, the same order as in the list of
    // A_OverlayDrawText.
    P_OverlayHooks.AddText = [](int32_t t, const std::string& text, int32_t align, int32_t x, int32_t y) {
      calls.push_back(FormatText("text %d %s %d %d %d", t, text, align, x, y));
    };
  }
  void TearDown() override {
    // Empty hooks mean that there is no drawer, so later tests do not call into this recorder.
    P_OverlayHooks = {};
    TActionTest::TearDown();
  }
  // Static because the hooks capture nothing and so have no fixture object to reach it through.
  static inline std::vector<std::string> calls;
};

struct actioncase_t {
  actionf_t action;
  const char* params;  // nil: no list
  const char* call;    // "": nothing called
};

TEST_F(OverlayActions, EachActionPassesItsListInOrder) {
  // The left, right and centre actions share the AddText hook and put in alignment 0, 1 or 2
  // themselves, so their lists are one entry shorter: "(35, hi, 1, 2)" arrives from the
  // right-aligned one as "text 35 hi 1 1 2". Quoted and bare names come through alike, and
  // negative coordinates are passed on unchanged.
  const actioncase_t cases[] = {
      {A_OverlayClear, nullptr, "clear"},
      {A_OverlayDrawPatch, "(35, \"LOGO\", 10, 20)", "patch 35 LOGO 10 20"},
      {A_OverlayDrawPatchStretched, "(35, LOGO, 1, 2, 3, 4)", "stretched 35 LOGO 1 2 3 4"},
      {A_OverlayDrawPixel, "(7, 255, 128, 1, 5, 6)", "pixel 7 255 128 1 5 6"},
      {A_OverlayDrawRect, "(7, 1, 2, 3, -10, -10, 5, 5)", "rect 7 1 2 3 -10 -10 5 5"},
      {A_OverlayDrawLine, "(0, 4, 5, 6, 0, 0, 2, 1)", "line 0 4 5 6 0 0 2 1"},
      {A_OverlayDrawText, "(35, \"hello\", 2, 100, 50)", "text 35 hello 2 100 50"},
      {A_OverlayDrawLeftText, "(35, hi, 1, 2)", "text 35 hi 0 1 2"},
      {A_OverlayDrawRightText, "(35, hi, 1, 2)", "text 35 hi 1 1 2"},
      {A_OverlayDrawCenterText, "(35, hi, 1, 2)", "text 35 hi 2 1 2"},
      // Lists one entry short.
      {A_OverlayDrawPatch, "(35, LOGO, 10)", ""},
      {A_OverlayDrawPatchStretched, "(35, LOGO, 1, 2, 3)", ""},
      {A_OverlayDrawPixel, "(7, 255, 128, 1, 5)", ""},
      {A_OverlayDrawRect, "(7, 1, 2, 3, 0, 0, 5)", ""},
      {A_OverlayDrawLine, "(7, 1, 2, 3, 0, 0, 5)", ""},
      {A_OverlayDrawText, "(35, hi, 2, 100)", ""},
      {A_OverlayDrawCenterText, "(35, hi, 1)", ""},
      {A_OverlayDrawLeftText, nullptr, ""},
  };
  for (const actioncase_t& c : cases) {
    calls.clear();
    Run(ActionState(c.action, c.params));
    // An empty text becomes an empty list rather than a list with one empty line. Comparing whole
    // lists also catches an action that calls a hook twice.
    const std::vector<std::string> expected = *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
    EXPECT_EQ(calls, expected) << (c.params ? c.params : "no list");
  }
}

TEST_F(OverlayActions, WithoutADrawerNothingHappensAndNothingIsWarned) {
  // Takes away the recorders that the set-up installed, so both actions meet empty hooks.
  P_OverlayHooks = {};
  Run(ActionState(A_OverlayDrawText, "(35, hi)"));
  Run(ActionState(A_OverlayClear, nullptr));
  EXPECT_EQ(print.Text(), "");
}

}  // namespace
