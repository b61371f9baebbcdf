#include "Base/m_keypresets.h"

#include "Base/m_defaults.h"

namespace {

// The keys that differ between the presets; every other key is set alike.
struct keypreset_t {
  int32_t up, down, strafeleft, straferight, flyup, flydown;
};

constexpr keypreset_t kPresets[3] = {
    {173, 175, ',', '.', 'a', 'z'},  // arrows
    {'w', 's', 'a', 'd', 'e', 'q'},  // W A S D
    {'e', 'd', 's', 'f', 'a', 'z'},  // E S D F
};

}  // namespace

void M_SetKeyboardMode(int32_t mode) {
  if (mode < 0 || mode > 2) return;
  const keypreset_t& p = kPresets[mode];
  key_up = p.up;
  key_down = p.down;
  key_left = 172;
  key_right = 174;
  key_strafeleft = p.strafeleft;
  key_straferight = p.straferight;
  key_flyup = p.flyup;
  key_flydown = p.flydown;
  key_fire = 157;
  key_use = 32;
  key_strafe = 184;
  key_afterburner = 47;
  key_speed = 182;
  key_lookup = 197;
  key_lookdown = 202;
  key_lookcenter = 199;
  key_lookright = 198;
  key_lookleft = 200;
  key_lookforward = 13;
  int32_t* const weapons[] = {&key_weapon0, &key_weapon1, &key_weapon2, &key_weapon3,
                              &key_weapon4, &key_weapon5, &key_weapon6, &key_weapon7};
  for (int i = 0; i < 8; i++) *weapons[i] = '1' + i;
  key_plasmabomb = 98;
  key_am_gobigkey = 48;
  key_am_followkey = 102;
  key_am_gridkey = 103;
  key_am_rotatekey = 114;
  key_am_texturedautomap = 116;
  key_am_markkey = 109;
  key_am_clearmarkkey = 99;
}
