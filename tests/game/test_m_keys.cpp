// Key bindings: key names, the keys that can be bound, the swap rule, key
// capture through the menus, the presets, the keyboardmode command, the
// check of the configuration's keys and the binding pages and help rows.
#include <gtest/gtest.h>

#include "Base/m_keypresets.h"
#include "game/m_keybindings.h"
#include "golden_fixture.h"
#include "options_fixture.h"
#include "support/test_support.h"

namespace {

using MenuKeys = TOptionsTest;

// Checks the key bindings from single key codes up to the drawn pages. Each row ties a label to a
// global key setting, and binding a key that another row holds swaps the two. Captures begin with
// Enter on a binding page, and the next key-down that M_Responder receives ends them. The presets
// are compared with the settings as they stand, so any change away from a preset reads as mode 3.
// The drawing tests read the rows back as text.
TEST_F(MenuKeys, KeyNames) {
  // Codes 61, 44 and 46 are named by the shifted character, so "=" shows as "+". Codes without a
  // key, and those outside 0 to 255, give an empty name.
  const struct {
    int32_t key;
    const char* name;
  } cases[] = {{97, "a"},          {61, "+"},        {44, "<"},          {46, ">"},         {126, "~"},
               {33, "!"},          {9, "TAB"},       {13, "ENTER"},      {27, "ESCAPE"},    {32, "SPACE"},
               {127, "BACKSPACE"}, {157, "CTRL"},    {172, "LEFTARROW"}, {173, "UPARROW"},  {174, "RIGHTARROW"},
               {175, "DOWNARROW"}, {182, "SHIFT"},   {184, "ALT"},       {187, "F1"},       {192, "F6"},
               {196, "F10"},       {197, "PAGEDOWN"}, {198, "PAGEUP"},   {199, "INS"},      {200, "HOME"},
               {201, "END"},       {202, "DELETE"},  {215, "F11"},       {216, "F12"},      {217, "PRNT"},
               {255, "PAUSE"},     {0, ""},          {128, ""},          {150, ""},         {-1, ""},
               {256, ""},          {31, ""}};
  for (const auto& c : cases) EXPECT_EQ(M_KeyName(c.key), c.name) << c.key;
}

TEST_F(MenuKeys, BindableKeys) {
  for (int32_t key = -2; key < 260; key++) {
    // The raw codes 16, 17 and 18 stand for SHIFT, CTRL and ALT and are judged as 182, 157 and
    // 184. They are therefore bindable although they lie below 32, where other codes are refused.
    const int32_t code = key == 16 ? 182 : key == 17 ? 157 : key == 18 ? 184 : key;
    const bool bindable = (code >= 32 && code <= 125) || code == 127 || code == 157 || (code >= 172 && code <= 175) ||
                          code == 182 || code == 184 || (code >= 197 && code <= 202);
    EXPECT_EQ(M_IsBindableKey(key), bindable) << key;
  }
}

TEST_F(MenuKeys, BindingSwapsWithTheRowThatHadTheKey) {
  M_SetKeyboardMode(1);
  // Preset 1 has Move forward on w and Fire on CTRL. Giving w to Fire hands CTRL, 157, to Move
  // forward, so no key serves two rows and neither row is left without one.
  EXPECT_TRUE(M_BindKey(8, 'w'));  // Fire
  EXPECT_EQ(key_fire, 'w');
  EXPECT_EQ(key_up, 157);
  EXPECT_EQ(M_GetKeyboardMode(), 3);
  // A free key moves alone.
  EXPECT_TRUE(M_BindKey(33, 'x'));
  EXPECT_EQ(key_am_clearmarkkey, 'x');
  EXPECT_EQ(key_am_markkey, 109);
  // Raw Shift is SHIFT: Run gives its key to Move backward.
  EXPECT_TRUE(M_BindKey(1, 16));
  EXPECT_EQ(key_down, 182);
  EXPECT_EQ(key_speed, 's');
  // Rows run from 0 to 33, so 34 and -1 are refused, as are the keys F12 and TAB. A refusal must
  // leave the bindings as they were.
  for (const auto& [row, key] : {std::pair{34, int32_t{'a'}}, std::pair{-1, int32_t{'a'}}, std::pair{0, 216}, std::pair{0, 9}}) {
    EXPECT_FALSE(M_BindKey(row, key)) << row << " " << key;
    EXPECT_EQ(key_up, 157);
    EXPECT_EQ(key_strafeleft, 'a');
  }
}

class MenuKeyCapture : public TOptionsTest {
 protected:
  // Move forward captured from Key bindings 1, then that event.
  static bool Capture(const event_t& ev) {
    Open(MP_KEYBINDINGS1, 0);
    Key(13);
    EXPECT_TRUE(M_KeyCapturing());
    return M_Responder(ev);
  }
};

TEST_F(MenuKeyCapture, TheNextKeyBindsTheRow) {
  // Keys that cannot be bound, such as ENTER or "~", end the capture and change nothing. Raw 16
  // becomes SHIFT, which Run holds, so Run receives Move forward's old key 173.
  const struct {
    int32_t key, up, speed;
  } cases[] = {
      {13, 173, 182},  {191, 173, 182}, {9, 173, 182}, {126, 173, 182}, {'k', 'k', 182},
      {16, 182, 173},  {17, 157, 182},  {18, 184, 182}, {200, 200, 182},
  };
  for (const auto& c : cases) {
    // The swaps of the previous case would otherwise change what the next one starts from.
    M_SetAllDefaults();
    EXPECT_TRUE(Capture(event_t{ev_keydown, c.key, 0, 0})) << c.key;
    EXPECT_FALSE(M_KeyCapturing()) << c.key;
    EXPECT_EQ(key_up, c.up) << c.key;
    EXPECT_EQ(key_speed, c.speed) << c.key;
  }
  EXPECT_EQ(currentMenu, M_Page(MP_KEYBINDINGS1));
}

TEST_F(MenuKeyCapture, EscapePutsTheSavedKeyBack) {
  EXPECT_TRUE(Capture(event_t{ev_keydown, 'k', 0, 0}));
  Open(MP_KEYBINDINGS1, 0);
  Key(13);
  // Changed behind the capture's back to show that Escape restores the key saved when the capture
  // began, not the one in the setting at that moment.
  key_up = 'q';
  EXPECT_TRUE(Key(27));
  EXPECT_EQ(key_up, 'k');
  EXPECT_TRUE(menuactive);
}

TEST_F(MenuKeyCapture, OnlyKeyDownsAreTaken) {
  // Mouse motion and a joystick tilt would become DOWNARROW.
  SetTic(100);
  EXPECT_FALSE(Capture(event_t{ev_mouse, 0, 0, -40}));
  // A refused event leaves the capture waiting, so the k pressed afterwards still binds the row.
  for (const event_t& ev : {event_t{ev_joystick, 0, 0, 1}, event_t{ev_keyup, 'k', 0, 0}})
    EXPECT_FALSE(M_Responder(ev)) << ev.type;
  EXPECT_TRUE(M_KeyCapturing());
  EXPECT_EQ(key_up, 173);
  EXPECT_TRUE(Key('k'));
  EXPECT_EQ(key_up, 'k');
}

TEST_F(MenuKeyCapture, EachPageCapturesItsOwnRows) {
  const struct {
    menupageid_t page;
    int16_t item;
    int32_t row;
    int32_t* setting;
  } cases[] = {{MP_KEYBINDINGS1, 12, 12, &key_speed},
               {MP_KEYBINDINGS2, 0, 13, &key_lookup},
               {MP_KEYBINDINGS2, 13, 26, &key_plasmabomb},
               {MP_KEYBINDINGS3, 6, 33, &key_am_clearmarkkey}};
  for (const auto& c : cases) {
    Open(c.page, c.item);
    Key(13);
    EXPECT_EQ(M_CapturedRow(), c.row);
    Key('`');
    EXPECT_EQ(*c.setting, '`') << c.row;
  }
  const struct {
    menupageid_t page;
    int32_t items;
  } pages[] = {{MP_KEYBINDINGS1, 13}, {MP_KEYBINDINGS2, 14}, {MP_KEYBINDINGS3, 7}};
  for (const auto& p : pages) {
    ASSERT_EQ(M_Page(p.page)->numitems(), p.items);
    // Shortcuts run on from "1", code 49, past the digits. Item 13 gets 49 + 13 = 62, which is
    // ">".
    for (int32_t i = 0; i < p.items; i++) EXPECT_EQ(M_Page(p.page)->items[i].shortcut, 49 + i);
  }
  // The shortcut ">" is item 13 of page 2.
  Open(MP_KEYBINDINGS2, 0);
  Key('>');
  EXPECT_EQ(itemOn, 13);
}

TEST_F(MenuKeys, KeyboardModeIsTheMatchingPreset) {
  EXPECT_EQ(M_GetKeyboardMode(), 3);  // fly up e and fly down q with the arrows
  for (const int32_t mode : {0, 1, 2}) {
    M_SetKeyboardMode(mode);
    EXPECT_EQ(M_GetKeyboardMode(), mode);
  }
  key_lookforward = 0;  // set by the presets though it has no row
  EXPECT_EQ(M_GetKeyboardMode(), 3);
}

TEST_F(MenuKeys, KeyboardModeCommand) {
  const std::string usage = "Specify the keyboard mode:\r\n  0: Arrows\r\n  1: WASD\r\n  2: ESDF\r\n";
  // The cases share one mode and run in order. The wrong lines expect 2 because "keyboardmode 2"
  // was the last one accepted, and a usage message must not change it.
  const struct {
    const char* line;
    int32_t mode;
    bool usage;
  } cases[] = {{"keyboardmode wasd", 1, false},  {"keyboardmode 0", 0, false},    {"keyboardmode ESDF", 2, false},
               {"keyboardmode WASD", 1, false},  {"keyboardmode arrows", 0, false}, {"keyboardmode 2", 2, false},
               {"keyboardmode", 2, true},        {"keyboardmode 3", 2, true},     {"keyboardmode 1 2", 2, true},
               {"keyboardmode qwerty", 2, true}};
  for (const auto& c : cases) {
    TCapturePrint print;
    C_ExecuteCmd(c.line);
    EXPECT_EQ(print.Text(), c.usage ? usage : "") << c.line;
    EXPECT_EQ(M_GetKeyboardMode(), c.mode) << c.line;
  }
}

TEST_F(MenuKeys, ConfiguredKeysThatAreNoKeysAreWarnedOf) {
  key_fire = 0;
  key_am_markkey = 300;
  TCapturePrint print;
  M_CheckKeyBindings();
  EXPECT_EQ(print.Text(),
            "I_Warning: M_CheckKeyBindings(): key_fire = 0 is no key, the action has no key\r\n"
            "I_Warning: M_CheckKeyBindings(): key_am_markkey = 300 is no key, the action has no key\r\n");
  // The check warns but leaves the value alone, and the page then writes the label with no key
  // after it.
  EXPECT_EQ(key_fire, 0);
  Draw(MP_KEYBINDINGS1);
  EXPECT_EQ(RowText(8), "FIRE:");
}

TEST_F(MenuKeys, BindingPagesWriteLabelsAndBlinkTheCapturedKey) {
  Draw(MP_KEYBINDINGS1);
  EXPECT_EQ(RowText(0), "MOVE FORWARD: |UPARROW");
  EXPECT_EQ(RowText(12), "RUN: |SHIFT");
  ExpectGolden("menu_keybindings1", ScreenBuffers[MENUSCREEN], 320, 200);
  Draw(MP_KEYBINDINGS3);
  // Labels are cut to 27 characters with their ": ".
  EXPECT_EQ(RowText(4), "AUTOMAP TEXTURE ON/OFF: |T");
  Draw(MP_KEYBINDINGS2);
  EXPECT_EQ(RowText(5), "NEUTRON CANNON: |1");
  Open(MP_KEYBINDINGS1, 2);
  Key(13);
  // The key is shown for 18 tics and hidden for 18: visible at 17, gone from 18 to 35, back at 36.
  // The row below keeps its key throughout, so only the captured row blinks.
  for (const auto& [tic, shown] : {std::pair{17, true}, std::pair{18, false}, std::pair{35, false}, std::pair{36, true}}) {
    gametic = tic;
    Draw(MP_KEYBINDINGS1, 2);
    EXPECT_EQ(RowText(2), shown ? "TURN LEFT: |LEFTARROW" : "TURN LEFT:") << tic;
    EXPECT_EQ(RowText(3), "TURN RIGHT: |RIGHTARROW") << tic;
  }
}

TEST_F(MenuKeys, ControlsPageGolden) {
  Draw(MP_CONTROLS);
  ExpectGolden("menu_controls", ScreenBuffers[MENUSCREEN], 320, 200);
}

TEST_F(MenuKeys, HelpRowsUseTheHelpLabelWhenThereIsOne) {
  const struct {
    const int32_t* setting;
    const char* label;
  } cases[] = {{&key_am_gobigkey, "Max Zoom"}, {&key_speed, "Run"}, {&key_up, "Move forward"}};
  for (const auto& c : cases) {
    const menubinding_t* row = M_FindBinding(*c.setting);
    ASSERT_NE(row, nullptr);
    // An empty help label means that the row's menu label is used on the help page as well.
    EXPECT_STREQ(row->helplabel[0] ? row->helplabel : row->label, c.label);
  }
  // This setting belongs to the presets but has no row, so the lookup finds nothing and callers
  // must expect null.
  EXPECT_EQ(M_FindBinding(key_lookforward), nullptr);
  std::fill_n(ScreenBuffers[MENUSCREEN], 320 * 200, 0);
  M_DrawHelpBinding(32, 65, key_up);
  EXPECT_EQ(RowText(0), "MOVE FORWARD: |UPARROW");
}

}  // namespace
