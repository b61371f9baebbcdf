/*
 * Holds the table that ties action labels to key settings, and the code that shows, changes and
 * checks those settings. Rows point at the setting variables, so a new binding is written straight
 * into them. M_StartKeyCapture marks a row as waiting, M_KeyCaptureResponder hands the next key to
 * M_BindKey, and M_DrawKeyBindings blinks the waiting row meanwhile. M_BindableCode converts raw
 * modifier codes before a key is tested or stored.
 */
#include <array>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_keypresets.h"
#include "Base/m_strings.h"
#include "game/m_draw.h"
#include "game/m_keybindings.h"
#include "game/m_menu.h"
#include "game/mn_text.h"
#include "game/d_net.h"

// The row number is the handle that capture, binding and drawing use, so the range a page asks for
// depends on this order. A missing row would leave a null setting, which the loops below
// dereference.
const menubinding_t Bindings[NUMBINDINGS] = {
    {"Move forward", "", &key_up},
    {"Move backward", "", &key_down},
    {"Turn left", "", &key_left},
    {"Turn right", "", &key_right},
    {"Strafe left", "", &key_strafeleft},
    {"Strafe right", "", &key_straferight},
    {"Fly up", "", &key_flyup},
    {"Fly down", "", &key_flydown},
    {"Fire", "", &key_fire},
    {"Use", "", &key_use},
    {"Strafe", "", &key_strafe},
    {"Afterburner", "", &key_afterburner},
    {"Run", "", &key_speed},
    {"Look up", "", &key_lookup},
    {"Look down", "", &key_lookdown},
    {"Look center", "", &key_lookcenter},
    {"Look left", "", &key_lookleft},
    {"Look right", "", &key_lookright},
    {"Neutron Cannon", "", &key_weapon0},
    {"Standard EPC", "", &key_weapon1},
    {"Plasma Spreader", "", &key_weapon2},
    {"Seeking Missiles", "", &key_weapon3},
    {"Nuke", "", &key_weapon4},
    {"Phase Torpedoes", "", &key_weapon5},
    {"Gravity Device", "", &key_weapon6},
    {"Enhanced EPC", "", &key_weapon7},
    {"Plasma Bomb", "", &key_plasmabomb},
    {"Automap max zoom", "Max Zoom", &key_am_gobigkey},
    {"Automap follow on/off", "Follow On/Off", &key_am_followkey},
    {"Automap grid on/off", "Grid On/Off", &key_am_gridkey},
    {"Automap rotate on/off", "Rotate On/Off", &key_am_rotatekey},
    {"Automap texture on/off", "Texture On/Off", &key_am_texturedautomap},
    {"Automap add mark", "Add Mark", &key_am_markkey},
    {"Automap clear mark", "Clear Mark", &key_am_clearmarkkey},
};

namespace {

struct TKeyName {
  int32_t key;
  const char* name;
};

// Searched before the printable range in M_KeyName, so '=' shows as + and ',' as <.
constexpr TKeyName KeyNames[] = {
    {9, "TAB"},          {13, "ENTER"},      {27, "ESCAPE"},      {32, "SPACE"},      {'=', "+"},
    {',', "<"},          {'.', ">"},         {127, "BACKSPACE"},  {157, "CTRL"},      {172, "LEFTARROW"},
    {173, "UPARROW"},    {174, "RIGHTARROW"}, {175, "DOWNARROW"}, {182, "SHIFT"},     {184, "ALT"},
    {197, "PAGEDOWN"},   {198, "PAGEUP"},    {199, "INS"},        {200, "HOME"},      {201, "END"},
    {202, "DELETE"},     {215, "F11"},       {216, "F12"},        {217, "PRNT"},      {255, "PAUSE"},
};

// Consecutive codes, so 187 gives F1 and 196 gives F10; F11 and F12 lie apart and stand in the
// table.
constexpr int32_t KEY_F1 = 187, KEY_F10 = 196;

struct TCapture {
  bool active = false;
  int32_t row = 0;
  int32_t saved = 0;
};
TCapture capture;

void PrintUsage() {
  for (const char* line : {"Specify the keyboard mode:\r\n", "  0: Arrows\r\n", "  1: WASD\r\n", "  2: ESDF\r\n"})
    ConsolePrint(line);
}

}  // namespace

// Compares addresses, not key values: the caller must pass the setting variable itself, as a copy
// matches no row.
const menubinding_t* M_FindBinding(const int32_t& setting) {
  for (const menubinding_t& row : Bindings)
    if (row.setting == &setting) return &row;
  return nullptr;
}

std::string M_KeyName(int32_t key) {
  for (const TKeyName& k : KeyNames)
    if (k.key == key) return k.name;
  if (key >= KEY_F1 && key <= KEY_F10) return "F" + std::to_string(key - KEY_F1 + 1);
  if (key >= 33 && key <= 126) return std::string(1, static_cast<char>(key));
  return {};
}

int32_t M_BindableCode(int32_t key) {
  switch (key) {
    case 16: return 182;
    case 17: return 157;
    case 18: return 184;
    default: return key;
  }
}

// Enter, Escape, Tab and the function keys fall outside these ranges. Raw modifier codes pass
// because they are converted first.
bool M_IsBindableKey(int32_t key) {
  key = M_BindableCode(key);
  return (key >= 32 && key <= 125) || key == 127 || key == 157 || (key >= 172 && key <= 175) || key == 182 ||
         key == 184 || (key >= 197 && key <= 202);
}

bool M_BindKey(int32_t row, int32_t key) {
  if (row < 0 || row >= NUMBINDINGS || !M_IsBindableKey(key)) return false;
  key = M_BindableCode(key);
  // The old key is read before the swap: if Fire has 157 and Use has 32, giving Use 157 leaves
  // Fire with 32.
  const int32_t old = *Bindings[row].setting;
  for (int32_t r = 0; r < NUMBINDINGS; r++)
    if (r != row && *Bindings[r].setting == key) *Bindings[r].setting = old;
  *Bindings[row].setting = key;
  return true;
}

void M_StartKeyCapture(int32_t row) {
  if (row < 0 || row >= NUMBINDINGS) return;
  capture = {true, row, *Bindings[row].setting};
}

bool M_KeyCapturing() { return capture.active; }
int32_t M_CapturedRow() { return capture.row; }

bool M_KeyCaptureResponder(int32_t key) {
  if (!capture.active) return false;
  // The capture ends whatever the key is: Escape puts the saved key back, Enter keeps the present
  // one, and a key M_BindKey refuses changes nothing.
  capture.active = false;
  if (key == 27) *Bindings[capture.row].setting = capture.saved;
  else if (key != 13) M_BindKey(capture.row, key);
  return true;
}

void M_ResetKeyCapture() { capture = {}; }

void M_DrawKeyBindings(int32_t first, int32_t end) {
  M_DrawCenteredTitleBar(15, "Controls");
  M_DrawTitleBar(40, "Key Bindings");
  for (int32_t r = first; r < end; r++) {
    const int32_t y = currentMenu->y + (r - first) * currentMenu->lineheight;
    const std::string label = (std::string(Bindings[r].label) + ": ").substr(0, 27);
    const mnpoint_t pen = MN_DrawText(currentMenu->x, y, label, MENUSCREEN);
    // gametic / 18 changes every 18 tics, so the key name shows during tics 0..17 and vanishes
    // during 18..35.
    const bool hidden = capture.active && capture.row == r && (gametic / 18) % 2 == 1;
    if (!hidden) MN_DrawMenuText(pen.x, y, M_KeyName(*Bindings[r].setting), MENUSCREEN);
  }
}

// Reports a value outside 1..255 and leaves it as it is. The warning prefers the setting's
// configuration name; the row label serves when no default points at the setting.
void M_CheckKeyBindings() {
  for (const menubinding_t& row : Bindings) {
    if (*row.setting >= 1 && *row.setting <= 255) continue;
    const default_t* d = nullptr;
    for (const default_t& entry : defaults)
      if (entry.location == row.setting) d = &entry;
    I_Warning("M_CheckKeyBindings(): %s = %d is no key, the action has no key\r\n", d ? d->name : row.label,
              *row.setting);
  }
}

// Letter case does not matter; a missing, unknown or surplus argument prints the usage and changes
// nothing. The last branch can only mean 2 or ESDF, as known has ruled out the rest.
void Cmd_KeyboardMode(const std::string& mode, const std::string& extra) {
  const std::string upper = UpperCaseAscii(mode);
  const bool known = upper == "0" || upper == "1" || upper == "2" || upper == "ARROWS" || upper == "WASD" ||
                     upper == "ESDF";
  if (mode.empty() || !extra.empty() || !known) {
    PrintUsage();
    return;
  }
  if (upper == "0" || upper == "ARROWS") M_SetKeyboardMode(0);
  else if (upper == "1" || upper == "WASD") M_SetKeyboardMode(1);
  else M_SetKeyboardMode(2);
}
