/*
 * Drives four blinking or pulsing sector light effects and changes the light of tagged sectors for
 * line actions. A spawner takes the sector's present light as the maximum and asks for the minimum
 * among its neighbours; from then on the thinker writes the sector's light and reads it back on
 * later calls. The light level itself is therefore part of the effects' state, and another writer
 * of it can shift their phase. The functions at the end write the thinkers' fields to the world
 * dump.
 */
#include "world/p_lights.h"

#include <initializer_list>

#include "Base/m_random.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

namespace {

// The think functions cast the thinker_t pointer back to T, which works because thinker is the
// first member of each light record. The caller still has to fill in the limits and counters.
template <class T>
T* NewLight(sector_t* sector, thinkfunc_t function) {
  sector->Special = static_cast<int16_t>(sector->Special & ~SPECIAL_EFFECTMASK);
  T* light = P_NewSpecialThinker<T>(function);
  light->sector = sector;
  return light;
}

void SetLight(sector_t* sector, int32_t light) { sector->LightLevel = static_cast<int16_t>(light); }

}  // namespace

// Acts on each fourth call and dims by 0, 16, 32 or 48. The test uses the present light, but the
// new level is taken from the maximum: with limits 112 and 160 and a present light of 144, an
// amount of 48 gives 96, below the minimum, so 112 is set; an amount of 32 gives 112, which
// passes, and 160 - 32 = 128 is set.
void P_FireFlickerThink(thinker_t* thinker) {
  auto* flicker = reinterpret_cast<fireflicker_t*>(thinker);
  if (--flicker->count > 0) return;
  sector_t* sector = flicker->sector;
  const int32_t amount = (P_Random() & 3) * 16;
  SetLight(sector, sector->LightLevel - amount < flicker->minlight ? flicker->minlight : flicker->maxlight - amount);
  flicker->count = 4;
}

// The two times are masks for the random number, not durations: maxtime 64 is a single bit, so a
// bright phase lasts 1 or 65 tics, while mintime 7 gives dark phases of 1 to 8. A level other than
// maxlight counts as dark.
void P_LightFlashThink(thinker_t* thinker) {
  auto* flash = reinterpret_cast<lightflash_t*>(thinker);
  if (--flash->count != 0) return;
  sector_t* sector = flash->sector;
  if (sector->LightLevel == flash->maxlight) {
    SetLight(sector, flash->minlight);
    flash->count = (P_Random() & flash->mintime) + 1;
  } else {
    SetLight(sector, flash->maxlight);
    flash->count = (P_Random() & flash->maxtime) + 1;
  }
}

void P_StrobeFlashThink(thinker_t* thinker) {
  auto* strobe = reinterpret_cast<strobe_t*>(thinker);
  if (--strobe->count != 0) return;
  sector_t* sector = strobe->sector;
  if (sector->LightLevel == strobe->minlight) {
    SetLight(sector, strobe->maxlight);
    strobe->count = strobe->brighttime;
  } else {
    SetLight(sector, strobe->minlight);
    strobe->count = strobe->darktime;
  }
}

void P_GlowThink(thinker_t* thinker) {
  auto* glow = reinterpret_cast<glow_t*>(thinker);
  sector_t* sector = glow->sector;
  int32_t light = sector->LightLevel + 8 * glow->direction;
  // A step that reaches a limit is taken back as the direction turns, so the light holds for that
  // call and stops short of the limit. With limits 128 and 160 it swings between 136 and 152 after
  // the first step.
  if (glow->direction < 0 && light <= glow->minlight) {
    light += 8;
    glow->direction = 1;
  } else if (glow->direction > 0 && light >= glow->maxlight) {
    light -= 8;
    glow->direction = -1;
  }
  SetLight(sector, light);
}

void P_SpawnFlickerLight(sector_t* sector) {
  auto* flicker = NewLight<fireflicker_t>(sector, P_FireFlickerThink);
  flicker->maxlight = sector->LightLevel;
  flicker->minlight = P_FindMinSurroundingLight(sector, sector->LightLevel) + 16;
  flicker->count = 4;
}

void P_SpawnFlashLight(sector_t* sector) {
  auto* flash = NewLight<lightflash_t>(sector, P_LightFlashThink);
  flash->maxlight = sector->LightLevel;
  flash->minlight = P_FindMinSurroundingLight(sector, sector->LightLevel);
  flash->maxtime = 64;
  flash->mintime = 7;
  flash->count = (P_Random() & flash->maxtime) + 1;
}

void P_SpawnStrobeLight(sector_t* sector, int32_t darktime, bool insync) {
  auto* strobe = NewLight<strobe_t>(sector, P_StrobeFlashThink);
  strobe->maxlight = sector->LightLevel;
  strobe->minlight = P_FindMinSurroundingLight(sector, sector->LightLevel);
  // Equal limits would leave nothing to see, so the dark phase then goes down to 0.
  if (strobe->minlight == strobe->maxlight) strobe->minlight = 0;
  strobe->darktime = darktime;
  strobe->brighttime = STROBEBRIGHT;
  // Count 1 makes the strobe change on its first think, which keeps strobes spawned together in
  // step; otherwise the first change comes after 1 to 8 tics.
  strobe->count = insync ? 1 : (P_Random() & 7) + 1;
}

void P_SpawnGlowLight(sector_t* sector) {
  auto* glow = NewLight<glow_t>(sector, P_GlowThink);
  glow->minlight = P_FindMinSurroundingLight(sector, sector->LightLevel);
  glow->maxlight = sector->LightLevel;
  glow->direction = -1;
}

bool P_StartLightStrobing(line_t* line) {
  bool found = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    // Set even for a sector skipped as already busy, so the result says that the tag matched, not
    // that a strobe started.
    found = true;
    if (!P_SectorActiveKind(lighting_special, &Sectors[s])) P_SpawnStrobeLight(&Sectors[s], SLOWDARK, false);
  }
  return found;
}

bool P_TurnTagLightsOff(line_t* line) {
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    int32_t lowest = sector->LightLevel;
    for (int32_t i = 0; i < sector->linecount; i++) {
      const sector_t* next = P_GetNextSector(sector->lines[i], sector);
      if (next && next->LightLevel < lowest) lowest = next->LightLevel;
    }
    // Written at once, so a later tagged sector sees the new level. If A (160) lies between B
    // (200) and C (96), A first gives 96 for both A and B, while B first would leave B at 160.
    SetLight(sector, lowest);
  }
  return true;
}

bool P_TurnTagLightsOn(line_t* line, int32_t bright) {
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // If no neighbour is lit, bright stays 0 and the next tagged sector searches again.
    if (bright == 0) {
      for (int32_t i = 0; i < sector->linecount; i++) {
        const sector_t* next = P_GetNextSector(sector->lines[i], sector);
        if (next && next->LightLevel > bright) bright = next->LightLevel;
      }
    }
    SetLight(sector, bright);
  }
  return true;
}

namespace {

// The values share one label, so only their order in each dumper's list tells them apart.
void PutLight(TWorldDump& dump, const sector_t* sector, std::initializer_list<int32_t> fields) {
  P_DumpSectorRef(dump, sector);
  for (int32_t field : fields) dump.Put32("field", field);
}

void DumpFlicker(const thinker_t* thinker, TWorldDump& dump) {
  const auto* l = reinterpret_cast<const fireflicker_t*>(thinker);
  PutLight(dump, l->sector, {l->count, l->maxlight, l->minlight});
}

void DumpFlash(const thinker_t* thinker, TWorldDump& dump) {
  const auto* l = reinterpret_cast<const lightflash_t*>(thinker);
  PutLight(dump, l->sector, {l->count, l->maxlight, l->minlight, l->maxtime, l->mintime});
}

void DumpStrobe(const thinker_t* thinker, TWorldDump& dump) {
  const auto* l = reinterpret_cast<const strobe_t*>(thinker);
  PutLight(dump, l->sector, {l->count, l->minlight, l->maxlight, l->darktime, l->brighttime});
}

void DumpGlow(const thinker_t* thinker, TWorldDump& dump) {
  const auto* l = reinterpret_cast<const glow_t*>(thinker);
  PutLight(dump, l->sector, {l->minlight, l->maxlight, l->direction});
}

// The comma expression registers the dumpers during static initialisation; the bool only gives it
// something to initialise.
const bool lightdumpers = (P_AddThinkerDumper(P_FireFlickerThink, DumpFlicker),
                           P_AddThinkerDumper(P_LightFlashThink, DumpFlash),
                           P_AddThinkerDumper(P_StrobeFlashThink, DumpStrobe), P_AddThinkerDumper(P_GlowThink, DumpGlow),
                           true);

}  // namespace
