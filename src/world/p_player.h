// The four player records and the per-tic think of a present player.
#pragma once

#include "Base/d_ticcmd.h"
#include "Base/d_types.h"
#include "world/g_flowstate.h"
#include "world/p_pspr.h"

struct mobj_t;

enum playerstate_t : uint8_t { PST_LIVE, PST_DEAD, PST_REBORN };

enum powertype_t {
  pw_invulnerability,
  pw_strength,
  pw_invisibility,
  pw_ironfeet,
  pw_allmap,
  pw_infrared,
  NUMPOWERS
};

enum card_t { it_bluecard, it_yellowcard, it_redcard, it_blueskull, it_yellowskull, it_redskull, NUMCARDS };

enum weapontype_t : uint8_t {
  wp_neutroncannons,
  wp_standardepc,
  wp_plasmaspreader,
  wp_seekingmissiles,
  wp_nuke,
  wp_phasetorpedoes,
  wp_gravitywave,
  wp_enchancedepc,
  wp_superepc,
  NUMWEAPONS,
  wp_nochange
};

enum ammotype_t { am_tarnoshell, am_tarnomisl, am_tarnotorp, am_tarnonuke, NUMAMMO };

// The timed ship upgrades, in the order of the record.
enum upgradetype_t { up_rapidshield, up_rapidenergy, up_maneuverjets, up_nightvision, up_alds, NUMUPGRADES };

// The alternation bits of weaponsides.
constexpr uint32_t WS_NEUTRONCANNON = 1;
constexpr uint32_t WS_NUKE = 2;
constexpr uint32_t WS_PHASETORPEDO = 4;
constexpr uint32_t WS_PLASMASPREADER = 8;

// The debriefing's ratings of one level; 16.16 fractions, 65536 = 100 %.
struct missionrating_t {
  int32_t episode;  // 1-based
  int32_t map;      // 1-based
  int32_t objective;
  int32_t kills;
  int32_t time;
  int32_t secrets;
  int32_t flight;
};

// cheats
constexpr uint8_t CF_NOCLIP = 1;
constexpr uint8_t CF_GODMODE = 2;
constexpr uint8_t CF_NOMOMENTUM = 4;
constexpr uint8_t CF_LOWGRAVITY = 8;

constexpr int32_t NUMGAMEMESSAGES = 13;
constexpr int32_t PLAYER_MESSAGE_SIZE = 256;  // 255 characters and the terminator
constexpr int32_t PLAYER_NAME_SIZE = 17;      // 16 characters and the terminator

// A flight along a straight line over a given number of tics (scripts).
struct playerflight_t {
  fixed_t startx, starty, startz;
  angle_t startangle;
  fixed_t endx, endy, endz;
  angle_t endangle;
  int32_t totaltics;
  int32_t tics;  // remaining; 0: no flight
};

// The status bar, HUD and game flow keep their own fields beside these.
struct player_t {
  mobj_t* mo;
  playerstate_t playerstate;
  fixed_t viewz;
  fixed_t viewzoffset;  // added to viewz for the eye
  fixed_t hoverbob;  // while airborne
  fixed_t viewheight;  // above mo->z
  fixed_t deltaviewheight;
  fixed_t bob;  // at most 16 units
  int32_t look;  // pitch, -1760 .. 1440
  uint8_t lookhorizontal;  // 256 steps per turn, added to the view angle
  uint8_t lookcentering;
  int8_t roll;  // -64 .. 63
  int32_t oldrollinput;
  uint8_t rollcentering;

  int32_t health;  // the ship's shield
  int32_t armorpoints;
  int32_t armortype;  // 0 none, 1, 2
  int32_t energy;
  int32_t afterburner;
  uint8_t lowshield;
  int32_t energyregendelay;
  fixed_t lookclimb;  // added to momz last tic

  int32_t powers[NUMPOWERS];
  uint8_t cards[NUMCARDS];
  uint8_t backpack;
  int32_t upgrades[NUMUPGRADES];  // tics left
  int32_t plasmabombs;
  int32_t neutronpowerups;   // 0..6
  int32_t spreaderpowerups;  // 0..6
  int32_t lastpickuptime;    // level time
  int32_t frags[MAXPLAYERS];

  weapontype_t readyweapon;
  weapontype_t pendingweapon;  // wp_nochange when none
  int32_t weaponowned[NUMWEAPONS];
  int32_t ammo[NUMAMMO];
  int32_t maxammo[NUMAMMO];
  int32_t weaponvalues[NUMWEAPONS];  // level time each last fired
  int32_t gravitywavecharge;
  int32_t weaponchangedelay;  // tics
  uint8_t attackdown;
  uint8_t usedown;
  uint8_t cheats;  // CF_*
  int32_t refire;

  int32_t killcount;
  int32_t itemcount;
  int32_t secretcount;

  char message[PLAYER_MESSAGE_SIZE];
  int32_t damagecount;  // 0..100
  int32_t bonuscount;
  mobj_t* attacker;
  int32_t extralight;
  int32_t fixedcolormap;  // 0 none, 1 light amplification, 32 invulnerability
  pspdef_t psprites[NUMPSPRITES];
  fixed_t deathviewx, deathviewy;
  int32_t lastbreathtime;  // level time
  int32_t hurtcount;       // damage counter x 10, counts down
  playerflight_t flight;
  int32_t messagetimes[NUMGAMEMESSAGES];  // level time each was last shown
  char playername[PLAYER_NAME_SIZE];

  int32_t impactcount;  // never counted down
  int32_t plasmaflash;  // tics
  uint8_t plasmadown;
  int32_t impactsoundtimer;
  int32_t floorslidecount;
  mobj_t* locktarget;
  int32_t locktime;  // level time the lock began
  mobj_t* enginesound;
  mobj_t* messagesound;
  int32_t lasttrigger;  // -1 after a reset for a new life
  fixed_t facetox, facetoy;
  int32_t facetotics;
  int32_t laddercount;
  int32_t smoothcount;  // view smoothing
  fixed_t oldviewz;     // view z of the previous tic
  fixed_t teleportzoom;
  fixed_t quaketime;
  int32_t quakestrength;

  ticcmd_t cmd;  // this tic's

  // Outside the saved record (its held bytes are taken); the world dump
  // counts it.
  int32_t enginesoundtics;  // until the engine sound starts again

  // The ranges of the saved record that the status bar, the HUD and the game
  // flow own; kept byte for byte until those give them fields.
  uint32_t weaponsides;     // WS_* bits: the side the alternating weapons fire next
  int32_t plasmabombdelay;  // tics until the next bomb may go
  uint8_t held136;
  int32_t energydrain;      // shots left before the next energy point
  uint8_t secondaryobjective;  // set by the level's objective action
  uint8_t radarjammed;         // set and cleared every tic by the level's jamming action
  uint8_t held276;
  uint8_t visitedsecret;  // set by a secret exit and on map 9; the level statistics copy it
  uint8_t held606;
  uint8_t setupcounters[8];  // cleared by the level set-up
  // The ratings of every map 1..9 of episodes 1..3 and one byte more; kept
  // across a reset for a new life.
  missionrating_t missionhistory[3][9];
  uint8_t held1496;
  missionrating_t missionrating;  // of the level just finished
};

extern player_t players[MAXPLAYERS];

// The slot of a record of players[], or -1 for anything else.
int32_t P_PlayerNumber(const player_t* player);

// One tic of a present player: cheats, ship logic, flight, view, sector
// specials, weapon change, use, weapon layers and the counters.
void P_RunPlayer(player_t* player);

// Where the breath sounds draw their random pauses; a level start or a test
// may reset it.
extern int32_t PlayerBreathCursor;
