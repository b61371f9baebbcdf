// The overlay console commands: the first word is the tics, the rest the
// item's values.
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "game/ps_overlay.h"
#include "game/ps_overlaydrawer.h"
#include "world/g_flowstate.h"

namespace {

// The drawer while a level is played and the tics are a number of at least
// 0; else nil after the line that says why.
TOverlayDrawer* Target(const std::string& tics, const std::string& rest, bool needsrest, const char* usage,
                       int32_t& count) {
  // Fetched anew for each command, because the drawer can be destroyed and made again between two
  // commands.
  TOverlayDrawer* drawer = PS_OverlayDrawer();
  if (gamescreen != GS_LEVEL || !drawer) {
    ConsolePrint("Overlay drawer is available only when playing the game\r\n");
    return nullptr;
  }
  if (tics.empty() || (needsrest && rest.empty())) {
    ConsolePrint(usage);
    return nullptr;
  }
  // The default of -1 folds text that is no number into the negative case: "abc" and "-5" both end
  // in the message below.
  count = TextToIntDef(tics, -1);
  if (count < 0) {
    ConsolePrint("Ticks must be a positive number\r\n");
    return nullptr;
  }
  return drawer;
}

// The next blank-separated word of `rest` as a number, def when it is none.
int32_t NextNumber(std::string& rest, int32_t def) {
  // Cuts the word off the front of `rest`, so calls in a row walk through the values: "10 20 hi"
  // gives 10, then 20, and leaves "hi".
  std::string word, tail;
  SplitAtChar(rest, word, tail, ' ');
  rest = tail;
  return TextToIntDef(word, def);
}

// Align picks the usage line and is also the alignment stored with the item: 0 left, 1 right, 2
// centre. The order of kUsage has to match these numbers.
template <int32_t Align>
void CmdText(const std::string& tics, const std::string& rest) {
  static constexpr const char* kUsage[] = {"overlaydrawtextleft [ticks] [x] [y] [message]\r\n",
                                          "overlaydrawtextright [ticks] [x] [y] [message]\r\n",
                                          "overlaydrawtextcenter [ticks] [x] [y] [message]\r\n"};
  int32_t count = 0;
  // needsrest is false, so tics alone get through; coordinates that are absent then become -1.
  TOverlayDrawer* drawer = Target(tics, rest, false, kUsage[Align], count);
  if (!drawer) return;
  std::string words = rest;
  const int32_t x = NextNumber(words, -1);
  const int32_t y = NextNumber(words, -1);
  // What the two numbers left over is the message, so it may contain blanks and needs no quotes.
  drawer->AddText(count, TrimText(words), Align, x, y);
}

void CmdPixel(const std::string& tics, const std::string& rest) {
  int32_t count = 0;
  TOverlayDrawer* drawer = Target(tics, rest, false, "overlayputpixel [ticks] [x] [y] [red] [green] [blue]\r\n", count);
  if (!drawer) return;
  std::string words = rest;
  const int32_t x = NextNumber(words, -1);
  const int32_t y = NextNumber(words, -1);
  // Each call eats one word, so the order matters. Declarators are initialised from left to right,
  // whereas arguments of a single call could be evaluated in any order.
  const int32_t red = NextNumber(words, 0), green = NextNumber(words, 0), blue = NextNumber(words, 0);
  // The casts keep the low 8 bits: 256 becomes 0 and -1 becomes 255.
  drawer->AddPixel(count, static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), x, y);
}

// The rest read with the tokenizer, which warns about a missing value.
struct TValues {
  TScriptEngine sc;
  explicit TValues(const std::string& text) : sc(text) {}
  // A read that reports failure counts as 0, so the command still goes on to add its item.
  int32_t Integer() { return sc.MustGetInteger() ? sc.Number() : 0; }
  std::string Name() { return sc.MustGetString() ? std::string(sc.RawToken()) : std::string(); }
};

// Both shapes take two points and a colour in the same order, so one body serves them; as a
// template argument, Line leaves each instance with the two-string signature that C_AddCmd is
// given.
template <bool Line>
void CmdShape(const std::string& tics, const std::string& rest) {
  int32_t count = 0;
  TOverlayDrawer* drawer =
      Target(tics, rest, true,
             Line ? "overlaydrawline [ticks] [x1] [y1] [x2] [y2] [red] [green] [blue]\r\n"
                  : "overlaydrawrect [ticks] [x1] [y1] [x2] [y2] [red] [green] [blue]\r\n",
             count);
  if (!drawer) return;
  TValues v(rest);
  // Read into locals in the order typed, because AddLine and AddRect take the colour before the
  // points.
  const int32_t x1 = v.Integer(), y1 = v.Integer(), x2 = v.Integer(), y2 = v.Integer();
  const auto red = static_cast<uint8_t>(v.Integer()), green = static_cast<uint8_t>(v.Integer()),
             blue = static_cast<uint8_t>(v.Integer());
  if (Line) drawer->AddLine(count, red, green, blue, x1, y1, x2, y2);
  else drawer->AddRect(count, red, green, blue, x1, y1, x2, y2);
}

void CmdPatch(const std::string& tics, const std::string& rest) {
  int32_t count = 0;
  TOverlayDrawer* drawer = Target(tics, rest, true, "overlaydrawpatch [ticks] [x] [y] [patch]\r\n", count);
  if (!drawer) return;
  TValues v(rest);
  const int32_t x = v.Integer(), y = v.Integer();
  // The name is typed last but passed before x and y. With the coordinates already read, Name() is
  // the only read left in the call and cannot take the wrong word.
  drawer->AddPatch(count, v.Name(), x, y);
}

void CmdPatchStretched(const std::string& tics, const std::string& rest) {
  int32_t count = 0;
  TOverlayDrawer* drawer =
      Target(tics, rest, true, "overlaydrawpatchstretched [ticks] [x1] [y1] [x2] [y2] [patch]\r\n", count);
  if (!drawer) return;
  TValues v(rest);
  const int32_t x1 = v.Integer(), y1 = v.Integer(), x2 = v.Integer(), y2 = v.Integer();
  drawer->AddPatchStretched(count, v.Name(), x1, y1, x2, y2);
}

}  // namespace

void PS_AddOverlayCommands() {
  // PS_InitOverlay comes here on each call; the first command's presence stands for the whole set,
  // so nothing is registered twice.
  if (C_CmdExists("overlaydrawtextleft")) return;
  C_AddCmd("overlaydrawtextleft", CmdText<0>);
  C_AddCmd("overlaydrawtextright", CmdText<1>);
  C_AddCmd("overlaydrawtextcenter", CmdText<2>);
  C_AddCmd("overlaydrawpixel, overlayputpixel", CmdPixel);
  C_AddCmd("overlaydrawrect", CmdShape<false>);
  C_AddCmd("overlaydrawline", CmdShape<true>);
  C_AddCmd("overlaydrawpatch", CmdPatch);
  C_AddCmd("overlaydrawpatchstretched", CmdPatchStretched);
}
