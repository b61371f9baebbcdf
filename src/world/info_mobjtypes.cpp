// The built-in map-object types, one row a type in type-number order. A field
// a row leaves out keeps the default of mobjinfodef_t; a type not authored
// yet has only its name, its editor number and its flag words.
#include "world/info_builtin.h"

#include "world/p_mobjflags.h"

// A const object at namespace scope is private to its source file in C++ unless an earlier
// declaration says extern. This line gives the table external linkage, so that another source file
// can refer to it; info_builtin.h declares InfoBuiltinMobjTypes but not this name.
extern const mobjinfodef_t InfoWrittenMobjTypes[NUMMOBJTYPES];
// A row's position is its type number, so a row put in or taken out shifts all later types away
// from their enumeration names. Too many rows fail to compile, but a missing one only leaves a
// default row with an empty name at the end. Fields must be named in the order mobjinfodef_t
// declares them. Radius and Height are fixed-point, hence the factor FRACUNIT. Rows without
// KurnEdNum, such as "Imp Fireball", get -1 and match no editor number from 0 up; rows without
// SpawnState start in S_TNT1.
const mobjinfodef_t InfoWrittenMobjTypes[NUMMOBJTYPES] = {
    {.Name = "Player", .SpawnState = S_PLAY, .SpawnHealth = 100, .SeeState = S_PLAY_RUN1, .PainState = S_PLAY_PAIN, .PainChance = 255, .MissileState = S_PLAY_ATK1, .DeathState = S_PLAY_DIE1, .XdeathState = S_PLAY_XDIE1, .DeathSound = 57, .Radius = 24 * FRACUNIT, .Height = 30 * FRACUNIT, .Mass = 100, .Flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH, .Flags3_ex = MF3_EX_NOMAXMOVE},  // MT_PLAYER
    {.Name = "Trooper", .KurnEdNum = 3004},  // MT_POSSESSED
    {.Name = "Sargeant", .KurnEdNum = 9},  // MT_SHOTGUY
    {.Name = "Archvile", .KurnEdNum = 64, .HealState = S_VILE_HEAL1},  // MT_VILE
    {.Name = "Archvile Attack", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_FIRE
    {.Name = "Revenant", .KurnEdNum = 66},  // MT_UNDEAD
    {.Name = "Revenant Fireball"},  // MT_TRACER
    {.Name = "Fireball Trail", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_SMOKE
    {.Name = "Mancubus", .KurnEdNum = 67},  // MT_FATSO
    {.Name = "Mancubus Fireball", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_FATSHOT
    {.Name = "Chaingun Sargeant", .KurnEdNum = 65},  // MT_CHAINGUY
    {.Name = "Imp", .KurnEdNum = 3001},  // MT_TROOP
    {.Name = "Demon", .KurnEdNum = 3002},  // MT_SERGEANT
    {.Name = "Spectre", .KurnEdNum = 58},  // MT_SHADOWS
    {.Name = "Cacodemon", .KurnEdNum = 3005},  // MT_HEAD
    {.Name = "Baron of Hell", .KurnEdNum = 3003},  // MT_BRUISER
    {.Name = "Baron Fireball", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_BRUISERSHOT
    {.Name = "Hell Knight", .KurnEdNum = 69},  // MT_KNIGHT
    {.Name = "Lost Soul", .KurnEdNum = 3006, .Flags_ex = MF_EX_WHITELIGHT},  // MT_SKULL
    {.Name = "Spiderdemon", .KurnEdNum = 7},  // MT_SPIDER
    {.Name = "Arachnotron", .KurnEdNum = 68},  // MT_BABY
    {.Name = "Cyberdemon", .KurnEdNum = 16},  // MT_CYBORG
    {.Name = "Pain Elemental", .KurnEdNum = 71},  // MT_PAIN
    {.Name = "SS Nazi", .KurnEdNum = 84},  // MT_WOLFSS
    {.Name = "Commander Quib", .KurnEdNum = 72},  // MT_QUIB
    {.Name = "Big Brain", .KurnEdNum = 88},  // MT_BOSSBRAIN
    {.Name = "Demon Spawner", .KurnEdNum = 89},  // MT_BOSSSPIT
    {.Name = "Demon Spawn Spot", .KurnEdNum = 87},  // MT_BOSSTARGET
    {.Name = "Demon Spawn Cube"},  // MT_SPAWNSHOT
    {.Name = "Demon Spawn Fire", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_SPAWNFIRE
    {.Name = "Barrel", .KurnEdNum = 2035, .SpawnState = S_BAR1, .SpawnHealth = 20, .DeathState = S_BEXP, .DeathSound = 82, .Radius = 10 * FRACUNIT, .Height = 42 * FRACUNIT, .Mass = 100, .Flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD},  // MT_BARREL
    {.Name = "Imp Fireball", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_TROOPSHOT
    {.Name = "Caco Fireball", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_HEADSHOT
    {.Name = "Rocket", .Flags_ex = MF_EX_WHITELIGHT},  // MT_ROCKET
    {.Name = "Plasma Bullet", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_PLASMA
    {.Name = "BFG Shot", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_BFG
    {.Name = "Arach. Fireball", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_ARACHPLAZ
    {.Name = "Bullet Puff", .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT, .Flags2_ex = MF2_EX_DONOTRENDERSHADOW},  // MT_PUFF
    {.Name = "Blood Splat", .SpawnState = S_BLOOD1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_REDLIGHT, .Flags2_ex = MF2_EX_DONOTRENDERSHADOW},  // MT_BLOOD
    {.Name = "Teleport Flash", .SpawnState = S_TFOG, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_TFOG
    {.Name = "Item Respawn Fog", .SpawnState = S_IFOG, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_WHITELIGHT},  // MT_IFOG
    {.Name = "Teleport Exit", .KurnEdNum = 14, .SpawnState = S_TNT1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP},  // MT_TELEPORTMAN
    {.Name = "BFG Hit"},  // MT_EXTRABFG
    {.Name = "Green Armor", .KurnEdNum = 2018},  // MT_MISC0
    {.Name = "Blue Armor", .KurnEdNum = 2019},  // MT_MISC1
    {.Name = "Health Potion", .KurnEdNum = 2014, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_BLUELIGHT},  // MT_MISC2
    {.Name = "Armor Helmet", .KurnEdNum = 2015},  // MT_MISC3
    {.Name = "Blue Keycard", .KurnEdNum = 5, .Flags_ex = MF_EX_BLUELIGHT},  // MT_MISC4
    {.Name = "Red Keycard", .KurnEdNum = 13, .Flags_ex = MF_EX_REDLIGHT},  // MT_MISC5
    {.Name = "Yellow Keycard", .KurnEdNum = 6, .Flags_ex = MF_EX_YELLOWLIGHT},  // MT_MISC6
    {.Name = "Yellow Skull Key", .KurnEdNum = 39, .Flags_ex = MF_EX_YELLOWLIGHT},  // MT_MISC7
    {.Name = "Red Skull Key", .KurnEdNum = 38, .Flags_ex = MF_EX_REDLIGHT},  // MT_MISC8
    {.Name = "Blue Skull Key", .KurnEdNum = 40, .Flags_ex = MF_EX_BLUELIGHT},  // MT_MISC9
    {.Name = "Stim Pack", .KurnEdNum = 2011},  // MT_MISC10
    {.Name = "Medical Kit", .KurnEdNum = 2012},  // MT_MISC11
    {.Name = "Soul Sphere", .KurnEdNum = 2013},  // MT_MISC12
    {.Name = "Invulnerability", .KurnEdNum = 2022},  // MT_INV
    {.Name = "Berserk Sphere", .KurnEdNum = 2023},  // MT_MISC13
    {.Name = "Blur Sphere", .KurnEdNum = 2024},  // MT_INS
    {.Name = "Radiation Suit", .KurnEdNum = 2025},  // MT_MISC14
    {.Name = "Computer Map", .KurnEdNum = 2026},  // MT_MISC15
    {.Name = "Lite Amp. Visor", .KurnEdNum = 2045},  // MT_MISC16
    {.Name = "Mega Sphere", .KurnEdNum = 83},  // MT_MEGA
    {.Name = "Ammo Clip", .KurnEdNum = 2007},  // MT_CLIP
    {.Name = "Box of Ammo", .KurnEdNum = 2048},  // MT_MISC17
    {.Name = "Rocket ammo", .KurnEdNum = 2010},  // MT_MISC18
    {.Name = "Box of Rockets", .KurnEdNum = 2046},  // MT_MISC19
    {.Name = "Energy Cell", .KurnEdNum = 2047},  // MT_MISC20
    {.Name = "Energy Pack", .KurnEdNum = 17},  // MT_MISC21
    {.Name = "Shells", .KurnEdNum = 2008},  // MT_MISC22
    {.Name = "Box of Shells", .KurnEdNum = 2049},  // MT_MISC23
    {.Name = "Backpack", .KurnEdNum = 8},  // MT_MISC24
    {.Name = "BFG 9000", .KurnEdNum = 2006},  // MT_MISC25
    {.Name = "Chaingun", .KurnEdNum = 2002},  // MT_CHAINGUN
    {.Name = "Chainsaw", .KurnEdNum = 2005},  // MT_MISC26
    {.Name = "Rocket Launcher", .KurnEdNum = 2003},  // MT_MISC27
    {.Name = "Plasma Gun", .KurnEdNum = 2004},  // MT_MISC28
    {.Name = "Shotgun", .KurnEdNum = 2001},  // MT_SHOTGUN
    {.Name = "Super Shotgun", .KurnEdNum = 82},  // MT_SUPERSHOTGUN
    {.Name = "Tall Lamp", .KurnEdNum = 85, .Flags_ex = MF_EX_WHITELIGHT},  // MT_MISC29
    {.Name = "Tall Lamp 2", .KurnEdNum = 86, .Flags_ex = MF_EX_WHITELIGHT},  // MT_MISC30
    {.Name = "Short Lamp", .KurnEdNum = 2028, .Flags_ex = MF_EX_WHITELIGHT},  // MT_MISC31
    {.Name = "Tall Gr. Pillar", .KurnEdNum = 30},  // MT_MISC32
    {.Name = "Short Gr. Pillar", .KurnEdNum = 31},  // MT_MISC33
    {.Name = "Tall Red Pillar", .KurnEdNum = 32},  // MT_MISC34
    {.Name = "Short Red Pillar", .KurnEdNum = 33},  // MT_MISC35
    {.Name = "Pillar w/Skull", .KurnEdNum = 37},  // MT_MISC36
    {.Name = "Pillar w/Heart", .KurnEdNum = 36},  // MT_MISC37
    {.Name = "Eye in Symbol", .KurnEdNum = 41},  // MT_MISC38
    {.Name = "Flaming Skulls", .KurnEdNum = 42},  // MT_MISC39
    {.Name = "Grey Tree", .KurnEdNum = 43},  // MT_MISC40
    {.Name = "Tall Blue Torch", .KurnEdNum = 44, .Flags_ex = MF_EX_BLUELIGHT},  // MT_MISC41
    {.Name = "Tall Green Torch", .KurnEdNum = 45, .Flags_ex = MF_EX_GREENLIGHT},  // MT_MISC42
    {.Name = "Tall Red Torch", .KurnEdNum = 46, .Flags_ex = MF_EX_REDLIGHT},  // MT_MISC43
    {.Name = "Small Blue Torch", .KurnEdNum = 55, .Flags_ex = MF_EX_BLUELIGHT},  // MT_MISC44
    {.Name = "Small Gr. Torch", .KurnEdNum = 56, .Flags_ex = MF_EX_GREENLIGHT},  // MT_MISC45
    {.Name = "Small Red Torch", .KurnEdNum = 57, .Flags_ex = MF_EX_REDLIGHT},  // MT_MISC46
    {.Name = "Brown Stub", .KurnEdNum = 47},  // MT_MISC47
    {.Name = "Technical Column", .KurnEdNum = 48},  // MT_MISC48
    {.Name = "Candle", .KurnEdNum = 34, .Flags_ex = MF_EX_WHITELIGHT},  // MT_MISC49
    {.Name = "Candelabra", .KurnEdNum = 35, .Flags_ex = MF_EX_YELLOWLIGHT},  // MT_MISC50
    {.Name = "Swaying Body", .KurnEdNum = 49},  // MT_MISC51
    {.Name = "Hanging Arms Out", .KurnEdNum = 50},  // MT_MISC52
    {.Name = "One-legged Body", .KurnEdNum = 51},  // MT_MISC53
    {.Name = "Hanging Torso", .KurnEdNum = 52},  // MT_MISC54
    {.Name = "Hanging Leg", .KurnEdNum = 53},  // MT_MISC55
    {.Name = "Hanging Arms Out 2", .KurnEdNum = 59},  // MT_MISC56
    {.Name = "Hanging Torso 2", .KurnEdNum = 60},  // MT_MISC57
    {.Name = "One-legged Body 2", .KurnEdNum = 61},  // MT_MISC58
    {.Name = "Hanging Leg 2", .KurnEdNum = 62},  // MT_MISC59
    {.Name = "Swaying Body 2", .KurnEdNum = 63},  // MT_MISC60
    {.Name = "Dead Cacodemon", .KurnEdNum = 22},  // MT_MISC61
    {.Name = "Dead Marine", .KurnEdNum = 15},  // MT_MISC62
    {.Name = "Dead Trooper", .KurnEdNum = 18},  // MT_MISC63
    {.Name = "Dead Demon", .KurnEdNum = 21},  // MT_MISC64
    {.Name = "Dead Lost Soul", .KurnEdNum = 23},  // MT_MISC65
    {.Name = "Dead Imp", .KurnEdNum = 20},  // MT_MISC66
    {.Name = "Dead Sargeant", .KurnEdNum = 19},  // MT_MISC67
    {.Name = "Guts and Bones", .KurnEdNum = 10},  // MT_MISC68
    {.Name = "Guts and Bones 2", .KurnEdNum = 12},  // MT_MISC69
    {.Name = "Skewered Heads", .KurnEdNum = 28},  // MT_MISC70
    {.Name = "Pool of Blood", .KurnEdNum = 24},  // MT_MISC71
    {.Name = "Pole with Skull", .KurnEdNum = 27},  // MT_MISC72
    {.Name = "Pile of Skulls", .KurnEdNum = 29},  // MT_MISC73
    {.Name = "Impaled Body", .KurnEdNum = 25},  // MT_MISC74
    {.Name = "Twitching Body", .KurnEdNum = 26},  // MT_MISC75
    {.Name = "Large Tree", .KurnEdNum = 54},  // MT_MISC76
    {.Name = "Flaming Barrel", .KurnEdNum = 70},  // MT_MISC77
    {.Name = "Hanging Body 1", .KurnEdNum = 73},  // MT_MISC78
    {.Name = "Hanging Body 2", .KurnEdNum = 74},  // MT_MISC79
    {.Name = "Hanging Body 3", .KurnEdNum = 75},  // MT_MISC80
    {.Name = "Hanging Body 4", .KurnEdNum = 76},  // MT_MISC81
    {.Name = "Hanging Body 5", .KurnEdNum = 77},  // MT_MISC82
    {.Name = "Hanging Body 6", .KurnEdNum = 78},  // MT_MISC83
    {.Name = "Pool Of Blood 1", .KurnEdNum = 79},  // MT_MISC84
    {.Name = "Pool Of Blood 2", .KurnEdNum = 80},  // MT_MISC85
    {.Name = "Brain", .KurnEdNum = 81},  // MT_MISC86
    {.Name = "Splash", .SpawnState = S_SPLASH1, .SpawnHealth = 1000, .DeathState = S_SPLASHX, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_DROPOFF, .Flags_ex = MF_EX_LOWGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_SPLASH
    {.Name = "Splash 2", .SpawnState = S_SPLASHBASE1, .SpawnHealth = 1000, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_SPLASHBASE
    {.Name = "Lava Splash", .SpawnState = S_LAVASPLASH1, .SpawnHealth = 1000, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR},  // MT_LAVASPLASH
    {.Name = "Lava Smoke", .SpawnState = S_LAVASMOKE1, .SpawnHealth = 1000, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW, .RenderStyle = mrs_translucent, .Alpha = 40000},  // MT_LAVASMOKE
    {.Name = "Sludge Chunk", .SpawnState = S_SLUDGECHUNK1, .SpawnHealth = 1000, .DeathState = S_SLUDGECHUNKX, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_DROPOFF, .Flags_ex = MF_EX_LOWGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_SLUDGECHUNK
    {.Name = "Sludge Splash", .SpawnState = S_SLUDGESPLASH1, .SpawnHealth = 1000, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_SLUDGESPLASH
    {.Name = "Nukage Chunk", .SpawnState = S_NUKAGECHUNK1, .SpawnHealth = 1000, .DeathState = S_NUKAGECHUNKX, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_DROPOFF, .Flags_ex = MF_EX_LOWGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_NUKAGECHUNK
    {.Name = "Nukage Splash", .SpawnState = S_NUKAGESPLASH1, .SpawnHealth = 1000, .Radius = 2 * FRACUNIT, .Height = 4 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .Flags2_ex = MF2_EX_NOHITFLOOR | MF2_EX_DONOTRENDERSHADOW},  // MT_NUKAGESPLASH
    {.Name = "Green Blood", .SpawnState = S_GREENBLOOD1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_GREENLIGHT, .Flags2_ex = MF2_EX_DONOTRENDERSHADOW},  // MT_GREENBLOOD
    {.Name = "Blue Blood", .SpawnState = S_BLUEBLOOD1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP, .Flags_ex = MF_EX_TRANSPARENT | MF_EX_BLUELIGHT, .Flags2_ex = MF2_EX_DONOTRENDERSHADOW},  // MT_BLUEBLOOD
    {.Name = "Pusher", .KurnEdNum = 5001, .SpawnState = S_TNT1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP},  // MT_PUSH
    {.Name = "Puller", .KurnEdNum = 5002, .SpawnState = S_TNT1, .SpawnHealth = 1000, .Radius = 20 * FRACUNIT, .Height = 16 * FRACUNIT, .Mass = 100, .Flags = MF_NOBLOCKMAP},  // MT_PULL
    {.Name = "Dog", .Flags2_ex = MF2_EX_JUMPDOWN | MF2_EX_JUMPUP | MF2_EX_DONTBLOCKPLAYER, .Flags3_ex = MF3_EX_DONTBLOCKSPECIES},  // MT_DOGS
};
