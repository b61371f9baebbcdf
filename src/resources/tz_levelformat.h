// The layout of one level resource of the game's data file ("WorldData[e][m]")
// and its reader. Every count in a resource is untrusted: the reader stops at
// the resource's end and caps grids, action parameters and trigger references
// at the sizes of the map lump records they end up in.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr int32_t TZ_LEVELMAGIC = -281;
constexpr int32_t TZ_LEVELHEADERSIZE = 73;
constexpr int32_t TZ_LEVELSECTORSIZE = 142;
constexpr int32_t TZ_LEVELWALLSIZE = 86;
constexpr int32_t TZ_LEVELTHINGSIZE = 34;
constexpr int32_t TZ_LEVELGRIDCELLS = 40960;
constexpr uint16_t TZ_LEVELGRIDRUN = 0x8300;
constexpr int32_t TZ_ACTIONHEADSIZE = 40;
constexpr int32_t TZ_ACTIONMAXPARAMS = 128;
constexpr int32_t TZ_ACTIONSIZE = TZ_ACTIONHEADSIZE + TZ_ACTIONMAXPARAMS;  // one RACTION record
constexpr int32_t TZ_TRIGGERHEADSIZE = 34;
constexpr int32_t TZ_TRIGGERREFSIZE = 12;
constexpr int32_t TZ_TRIGGERMAXREFS = 150;
constexpr int32_t TZ_TRIGGERSIZE = TZ_TRIGGERHEADSIZE + TZ_TRIGGERMAXREFS * TZ_TRIGGERREFSIZE;  // one RTRIGGER record
constexpr int32_t TZ_LEVELSTARTSIZE = 13;
constexpr int32_t TZ_LEVELSTARTS = 8;

// Sector flags.
constexpr uint8_t TZ_SF_SLOPEDFLOOR = 0x04;
constexpr uint8_t TZ_SF_SLOPEDCEILING = 0x08;
constexpr uint8_t TZ_SF_SKYCEILING = 0x10;
constexpr uint8_t TZ_SF_SKYFLOOR = 0x40;

// Wall flags.
constexpr uint32_t TZ_WF_SOLID = 0x00000001;
constexpr uint32_t TZ_WF_LOWER = 0x00000002;
constexpr uint32_t TZ_WF_UPPER = 0x00000004;
constexpr uint32_t TZ_WF_MIDDLE = 0x00000200;
constexpr uint32_t TZ_WF_KEEPFRONT = 0x40000000;

struct tzlevelheader_t {
  int32_t magic = 0;
  int32_t triggers = 0;
  int32_t actions = 0;
  int32_t walls = 0;
  int32_t sectors = 0;
  int32_t things = 0;
  int16_t gridshape = 0;  // non-zero: 320 x 128, zero: 1280 x 32
  int32_t startoffset = 0;
};

struct tzsector_t {
  int16_t floortexture = 0;
  int16_t ceilingtexture = 0;
  int16_t floorheight = 0;
  int16_t ceilingheight = 0;
  uint8_t light = 0;
  uint8_t flags = 0;
  std::array<int32_t, 4> floorslope = {};
  std::array<int32_t, 4> ceilingslope = {};
  int32_t floorangle = 0;
  int32_t ceilingangle = 0;
  std::array<int32_t, 3> nodex = {};
  int32_t floorcentrex = 0;
  std::array<int32_t, 3> nodey = {};
  int32_t floorcentrey = 0;
  std::array<int32_t, 3> floorheights = {};
  int32_t ceilingcentrex = 0;
  std::array<int32_t, 3> ceilingheights = {};
  int32_t ceilingcentrey = 0;
};

struct tzwall_t {
  // As stored; only the low 16 bits reach the map.
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int16_t frontsector = -1;
  int16_t backsector = -1;
  uint32_t flags = 0;
  int16_t xoffset = 0;
  int16_t texture = 0;
  int16_t uppertexture = 0;
  int16_t hitpoints = 0;
  int16_t trigger = 0;
};

struct tzthing_t {
  uint8_t skill = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t angle = 0;  // 256 steps per turn
  int16_t height = 0;
  int32_t kind = 0;  // thing type - 1000; negative: no thing
  int16_t a = 0;
  int16_t b = 0;  // negative: no thing
  int16_t c = 0;
};

struct tzstart_t {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  uint8_t angle = 0;
};

struct tzlevel_t {
  tzlevelheader_t header;
  std::vector<tzsector_t> sectors;
  std::vector<tzwall_t> walls;
  std::vector<tzthing_t> things;
  int32_t gridwidth = 0;
  int32_t gridheight = 0;
  std::vector<int16_t> grid;  // the trigger grid, TZ_LEVELGRIDCELLS cells
  // Whole RACTION and RTRIGGER records, zero-padded.
  std::vector<uint8_t> actions;
  std::vector<uint8_t> triggers;
  std::array<tzstart_t, TZ_LEVELSTARTS> starts = {};

  int32_t ActionCount() const { return static_cast<int32_t>(actions.size() / TZ_ACTIONSIZE); }
  int32_t TriggerCount() const { return static_cast<int32_t>(triggers.size() / TZ_TRIGGERSIZE); }
};

// Columns and rows of a grid shape word.
int32_t TZ_LevelGridWidth(int16_t gridshape);
int32_t TZ_LevelGridHeight(int16_t gridshape);

// False when the bytes are no level (magic other than -281, or shorter than
// the header). A resource that ends early keeps what was complete, with a
// warning naming where it ends; records past the end stay out.
bool TZ_ReadLevel(std::string_view name, const uint8_t* data, int32_t size, tzlevel_t& level);

// Decodes one run-length coded grid from data[pos...]; pos moves past it.
// cells (null: read and discard) gets at most TZ_LEVELGRIDCELLS cells. False
// when the data ends before the grid does.
bool TZ_DecodeLevelGrid(const uint8_t* data, int32_t size, int64_t& pos, int32_t width, int32_t height,
                        int16_t* cells);
