/*
 * Holds a constant table of sound names that is read by index.
 */
#include "resources/tz_soundnames.h"

// An entry's position is its sound number, so inserting or moving one renumbers those after it.
// SndMissle (4) and SndMissile (7) are separate entries. Too few names would still compile and
// leave null pointers at the end.
const char* const TZ_SoundResourceNames[TZ_NUMSOUNDS] = {
    "SndScrape",      "SndShot",         "SndMoveSurface",    "SndStopSurface", "SndMissle",
    "SndExplode",     "SndExplodeShort", "SndMissile",        "SndMissileOther", "SndGravityWell",
    "SndExplodeOther", "SndGravityWave", "SndPlasma",         "SndSiren",       "SndTelePort",
    "SndPowerUp",     "SndEndOfLevel",   "SndButtonClick",    "SndAlert",       "SndSpawnShot",
    "SndEngine",      "SndEngineAfter",  "SndShip",           "SndPlanet",      "SndDroid",
    "SndPlaneHit",    "SndGenAlarm",     "SndEOLAlarm",       "SndBioSpawn",    "SndRadar",
    "SndAlienHum",    "SndLoudHum",      "SndFodderExp",      "SndPlasmaBomb",  "SndCannon",
    "SndTranspo",     "SndEnemyFire",    "SndPrimAhead",      "SndPrimComplete", "SndPrimInComplete",
    "SndTargetsAhead", "SndEnemy",       "SndSecAhead",       "SndSecComplete", "SndSplash",
};
