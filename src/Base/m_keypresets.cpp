/*
 * Switches a group of key settings between three fixed layouts and recognises which layout is
 * active. One table pairs the address of each setting with its three values, and both writing and
 * matching walk it, so a row added there takes part in both. The active mode is not stored but
 * worked out from the settings on each call.
 */
#include "Base/m_keypresets.h"

#include "Base/m_defaults.h"

namespace {

// Each key setting with its value in the arrows, W A S D and E S D F presets.
struct keypreset_t {
  int32_t* setting;
  int32_t keys[3];
};

const keypreset_t kPresets[] = {
    {&key_up, {173, 'w', 'e'}},
    {&key_down, {175, 's', 'd'}},
    {&key_left, {172, 172, 172}},
    {&key_right, {174, 174, 174}},
    {&key_strafeleft, {',', 'a', 's'}},
    {&key_straferight, {'.', 'd', 'f'}},
    {&key_flyup, {'a', 'e', 'a'}},
    {&key_flydown, {'z', 'q', 'z'}},
    {&key_fire, {157, 157, 157}},
    {&key_use, {32, 32, 32}},
    {&key_strafe, {184, 184, 184}},
    {&key_afterburner, {47, 47, 47}},
    {&key_speed, {182, 182, 182}},
    {&key_lookup, {197, 197, 197}},
    {&key_lookdown, {202, 202, 202}},
    {&key_lookcenter, {199, 199, 199}},
    {&key_lookright, {198, 198, 198}},
    {&key_lookleft, {200, 200, 200}},
    {&key_lookforward, {13, 13, 13}},
    {&key_weapon0, {'1', '1', '1'}},
    {&key_weapon1, {'2', '2', '2'}},
    {&key_weapon2, {'3', '3', '3'}},
    {&key_weapon3, {'4', '4', '4'}},
    {&key_weapon4, {'5', '5', '5'}},
    {&key_weapon5, {'6', '6', '6'}},
    {&key_weapon6, {'7', '7', '7'}},
    {&key_weapon7, {'8', '8', '8'}},
    {&key_plasmabomb, {98, 98, 98}},
    {&key_am_gobigkey, {48, 48, 48}},
    {&key_am_followkey, {102, 102, 102}},
    {&key_am_gridkey, {103, 103, 103}},
    {&key_am_rotatekey, {114, 114, 114}},
    {&key_am_texturedautomap, {116, 116, 116}},
    {&key_am_markkey, {109, 109, 109}},
    {&key_am_clearmarkkey, {99, 99, 99}},
};

// Uses `mode` as a column index unchecked, so callers must pass 0 to 2.
bool Matches(int32_t mode) {
  for (const keypreset_t& p : kPresets)
    if (*p.setting != p.keys[mode]) return false;
  return true;
}

}  // namespace

void M_SetKeyboardMode(int32_t mode) {
  // The guard keeps the column index inside the three values of a row.
  if (mode < 0 || mode > 2) return;
  for (const keypreset_t& p : kPresets) *p.setting = p.keys[mode];
}

// Rows with equal columns count too: changing key_fire from 157 gives 3, even though its value is
// the same in every preset.
int32_t M_GetKeyboardMode() {
  for (int32_t mode = 0; mode < 3; mode++)
    if (Matches(mode)) return mode;
  return 3;
}
