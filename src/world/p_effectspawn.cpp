/*
 * Sets up a level's timer, sector effects and line effects from the map records, so Sectors and
 * Lines must be filled first. One pass over the sectors counts secrets and starts lights and
 * doors. A later pass over the lines writes lasting properties into tagged sectors and hit points
 * into walls. Scrolling lines are only gathered here; P_UpdateSpecials moves them from the shared
 * list.
 */
#include <algorithm>
#include <iterator>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "world/g_flowstate.h"
#include "world/p_ceilings.h"
#include "world/p_doors.h"
#include "world/p_level.h"
#include "world/p_linetriggers.h"
#include "world/p_lights.h"
#include "world/p_mapeffects.h"
#include "world/p_maputl.h"
#include "world/p_mobjspawn.h"
#include "world/p_plats.h"
#include "world/p_scroll.h"
#include "world/p_sectors.h"
#include "world/p_switch.h"
#include "world/r_geometry.h"

namespace {

// With 35 tics a second a minute is 2100 tics, so AVG_TICS comes to 42000.
constexpr int32_t TICS_PER_MINUTE = 35 * 60;
constexpr int32_t AVG_TICS = 20 * TICS_PER_MINUTE;
constexpr int32_t WALL_HITPOINTS = 100;
constexpr uint32_t SKYLINE_SET = 0x80000000u;

// The timer stays off outside deathmatch. Since -avg is looked at last, its twenty minutes replace
// the value of -timer when both are given.
void StartLevelTimer() {
  levelTimer = false;
  levelTimeCount = 0;
  if (!deathmatch) return;
  const int timer = M_FindParam("-timer");
  if (timer && M_HasParamValue(timer)) {
    levelTimer = true;
    // The value is in minutes: 10 gives 21000 tics.
    levelTimeCount = TextToInt(ArgList[timer + 1]) * TICS_PER_MINUTE;
  }
  if (M_FindParam("-avg")) {
    levelTimer = true;
    levelTimeCount = AVG_TICS;
  }
}

void SpawnSectorSpecial(int32_t index) {
  sector_t* sector = &Sectors[index];
  // The secret bit is tested apart from the effect bits, so a sector can be secret and blink as
  // well.
  if (sector->Special & SPECIAL_SECRET) totalsecret++;
  switch (sector->Special & SPECIAL_EFFECTMASK) {
    case 0:
    case 5:
    case 7:
    case 11:
    case 16:
      break;  // their effect is on the players standing there
    case 1:
      P_SpawnFlashLight(sector);
      break;
    case 2:
      P_SpawnStrobeLight(sector, 15, false);
      break;
    case 3:
      P_SpawnStrobeLight(sector, 35, false);
      break;
    case 4:
      P_SpawnStrobeLight(sector, 15, false);
      // The damage bits go in after the light is started, so they hold whatever the spawner does
      // to Special.
      sector->Special = static_cast<int16_t>(sector->Special | SPECIAL_DAMAGEMASK);
      break;
    case 8:
      P_SpawnGlowLight(sector);
      break;
    case 9:
      // A plain 9 is a secret by itself; from SPECIAL_GENERALISED up only the secret bit tested
      // above counts.
      if (sector->Special < SPECIAL_GENERALISED) totalsecret++;
      break;
    case 10:
      P_SpawnDoorCloseIn30(sector);
      break;
    case 12:
      P_SpawnStrobeLight(sector, 35, true);
      break;
    case 13:
      P_SpawnStrobeLight(sector, 15, true);
      break;
    case 14:
      P_SpawnDoorRaiseIn5Mins(sector);
      break;
    case 17:
      P_SpawnFlickerLight(sector);
      break;
    default:
      if (devparm) I_Warning("P_SpawnSpecials(): Sector %d has unknown special %d\r\n", index, sector->Special);
      break;
  }
}

// These numbers must match the cases of ScrollLine: one added only here would take up a place in
// the list and never move.
bool Scrolls(int16_t special) { return special == 48 || special == 85 || (special >= 273 && special <= 278); }

void CollectScrollingLines() {
  numlinespecials = 0;
  // Lines past MAXLINEANIMS are left out and stand still.
  for (int32_t i = 0; i < NumLines && numlinespecials < MAXLINEANIMS; i++)
    if (Scrolls(Lines[i].Special)) linespeciallist[numlinespecials++] = &Lines[i];
}

int32_t FrontSectorIndex(const line_t& line) {
  return line.FrontSector ? static_cast<int32_t>(line.FrontSector - Sectors) : -1;
}

// Must list each case of SetSectorProperty, because SpawnLineSpecial never passes on a number that
// is missing here.
constexpr int16_t SECTOR_PROPERTY_SPECIALS[] = {213, 242, 261, 271, 272, 279, 280, 282, 283, 284, 285, 291, 292};

bool SetsSectorProperty(int16_t special) {
  return std::find(std::begin(SECTOR_PROPERTY_SPECIALS), std::end(SECTOR_PROPERTY_SPECIALS), special) !=
         std::end(SECTOR_PROPERTY_SPECIALS);
}

// What a line special sets in one sector of its tag.
void SetSectorProperty(const line_t& line, sector_t& sector) {
  // The number is the distance from the start of Lines, so the caller must pass the array's own
  // element and not a copy.
  const int32_t linenum = static_cast<int32_t>(&line - Lines);
  switch (line.Special) {
    case 213:
      sector.floorlightsec = FrontSectorIndex(line);
      break;
    case 261:
      sector.ceilinglightsec = FrontSectorIndex(line);
      break;
    case 242:
      sector.heightsec = FrontSectorIndex(line);
      break;
    case 271:
    case 272:
      sector.skyline = static_cast<int32_t>(static_cast<uint32_t>(linenum) | SKYLINE_SET);
      break;
    case 279:
      sector.flags |= 0x01;  // ripple floor
      break;
    case 280:
      sector.flags |= 0x02;  // ripple ceiling
      break;
    case 282:
      sector.flags2 |= 0x01;
      break;
    case 283:
      sector.flags2 |= 0x02;
      break;
    case 284:
      // The angle runs from the first vertex to the second, and the first vertex is kept as its
      // point, so swapping the line's ends changes both.
      sector.FloorAngle = R_PointToAngle2(line.Vertex1->x, line.Vertex1->y, line.Vertex2->x, line.Vertex2->y);
      sector.FloorAngleX = line.Vertex1->x;
      sector.FloorAngleY = line.Vertex1->y;
      break;
    case 285:
      sector.CeilingAngle = R_PointToAngle2(line.Vertex1->x, line.Vertex1->y, line.Vertex2->x, line.Vertex2->y);
      sector.CeilingAngleX = line.Vertex1->x;
      sector.CeilingAngleY = line.Vertex1->y;
      break;
    case 291:
      // The line's whole extent is the offset: one running 16 units east and 8 north stores 16 and
      // 8.
      sector.FloorXOffset = line.dx;
      sector.FloorYOffset = line.dy;
      break;
    case 292:
      sector.CeilingXOffset = line.dx;
      sector.CeilingYOffset = line.dy;
      break;
    default:
      break;
  }
}

void MakeBreakable(line_t& line, int32_t hitpoints) {
  line.wallflags |= WF_HITPOINTS;
  line.wallhitpoints = hitpoints;
}

void SpawnLineSpecial(line_t& line) {
  switch (line.Special) {
    case 286:
    case 287:
    case 288:
    case 290:
      // A wall that already has hit points keeps them, so the amount from a 289 line stands
      // whether that line comes before or after this one.
      if (!(line.wallflags & WF_HITPOINTS)) MakeBreakable(line, WALL_HITPOINTS);
      return;
    case 289: {
      // The line's approximate length in whole units is the strength it gives to the other lines
      // of its tag; the line itself is left out.
      const int32_t length = P_AproxDistance(line.dx, line.dy) >> FRACBITS;
      for (int32_t i = P_FindLineFromLineTag(&line, -1); i >= 0; i = P_FindLineFromLineTag(&line, i))
        if (&Lines[i] != &line) MakeBreakable(Lines[i], length);
      return;
    }
    default:
      // Specials that set no sector property need nothing here; with devparm on, the unknown ones
      // are reported.
      if (!SetsSectorProperty(line.Special)) {
        if (devparm && !P_IsKnownLineSpecial(line.Special))
          I_Warning("P_SpawnSpecials(): Line %d has unknown special %d\r\n", static_cast<int32_t>(&line - Lines),
                    line.Special);
        return;
      }
      // The search starts at -1 and resumes from the last sector found until a negative index ends
      // it.
      for (int32_t s = P_FindSectorFromLineTag(&line, -1); s >= 0; s = P_FindSectorFromLineTag(&line, s))
        SetSectorProperty(line, Sectors[s]);
      return;
  }
}

}  // namespace

// Meant to run once for a level: secrets are added to totalsecret without resetting it, so a
// second run would count them twice.
void P_SpawnSpecials() {
  StartLevelTimer();
  for (int32_t i = 0; i < NumSectors; i++)
    if (Sectors[i].Special) SpawnSectorSpecial(i);
  CollectScrollingLines();
  P_ClearActiveCeilings();
  P_ClearActivePlats();
  P_ClearButtons();
  P_SpawnScrollers();
  P_SpawnFriction();
  P_SpawnPushers();
  for (int32_t i = 0; i < NumLines; i++) SpawnLineSpecial(Lines[i]);
}
