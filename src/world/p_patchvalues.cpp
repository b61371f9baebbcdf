/*
 * Stores the player, pickup and par values that patch files may change and gives them their
 * starting numbers. One function assigns them all, and a constant initialised by calling it runs
 * it during static initialisation; until then they are zero.
 */
#include "world/p_patchvalues.h"

#include <cstring>

int32_t p_playerspawnarmor;
int32_t p_playerspawnshield;
int32_t p_playerspawnenergy;
int32_t maxammo[4];
int32_t pars[3][9];
int32_t clipammo[4];
int32_t p_stimpackhealth;
int32_t p_soulspherehealth;
int32_t p_medikithealth;
int32_t p_maxbonushealth;
int32_t p_maxbonusarmor;
int32_t p_gravitywavecharge;
int32_t p_playermaxenergy;
int32_t p_playermaxplasmabombs;
int32_t p_megaspherehealth;
int32_t p_healthbonus;
int32_t p_greenarmorclass;
int32_t p_bluearmorclass;
int32_t p_bfgcells;
int32_t p_rocketammo;
int32_t p_cellammo;
int32_t p_shellammo;
int32_t p_playermaxarmor;
int32_t p_playermaxshield;
int32_t p_playerreserveenergy;
int32_t p_gravitywaveenergy;

// Assigns every value defined above. A value added there needs its line here too, or a reset would
// keep the last patch's number.
void P_ResetPatchValues() {
  // Indexed by episode less one and map less one: episode 2, map 4 is startpars[1][3], 155
  // seconds.
  static const int32_t startpars[3][9] = {
      {182, 228, 228, 194, 228, 228, 228, 194, 167},
      {128, 225, 228, 155, 228, 228, 228, 155, 228},
      {228, 228, 228, 228, 228, 228, 228, 228, 218},
  };
  static const int32_t startammo[4] = {5000, 400, 1500, 50};
  static const int32_t startclips[4] = {50, 4, 10, 1};
  p_playerspawnarmor = p_playerspawnshield = p_playerspawnenergy = 100;
  // The sizes come from the destinations, so each start table must keep the dimensions of its
  // target.
  std::memcpy(maxammo, startammo, sizeof maxammo);
  std::memcpy(pars, startpars, sizeof pars);
  std::memcpy(clipammo, startclips, sizeof clipammo);
  p_stimpackhealth = 10;
  p_soulspherehealth = 100;
  p_medikithealth = 25;
  p_maxbonushealth = p_maxbonusarmor = 200;
  p_gravitywavecharge = 15;
  p_playermaxenergy = 100;
  p_playermaxplasmabombs = 99;
  p_megaspherehealth = p_playermaxarmor = p_playermaxshield = 200;
  p_healthbonus = p_greenarmorclass = 1;
  p_bluearmorclass = 2;
  p_bfgcells = 40;
  p_rocketammo = 1;
  p_cellammo = 10;
  p_shellammo = 4;
  p_playerreserveenergy = 3;
  p_gravitywaveenergy = 30;
}

namespace {

// The values stand before any patch file is read.
const bool patchvaluesset = (P_ResetPatchValues(), true);

}  // namespace
