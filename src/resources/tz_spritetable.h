// The table that assigns the data file's object bitmaps to sprite lumps: a
// four-character sprite name, a frame letter and a rotation character, and
// for a mirrored picture a second frame and rotation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t TZ_MAXSPRITEENTRIES = 1024;

struct TZ_SpriteEntry {
  std::string source;  // object bitmap name, up to 32 characters
  std::string lump;    // up to 8 characters
  int32_t leftoffset = 0;
  int32_t topoffset = 0;
  bool standardoffsets = false;  // left width div 2, top the height
};

struct tzspriteoffsets_t {
  int32_t left = 0;
  int32_t top = 0;
  bool standard = true;
};
constexpr tzspriteoffsets_t TZ_STANDARDOFFSETS{};
constexpr tzspriteoffsets_t TZ_SpriteOffsets(int32_t left, int32_t top) { return {left, top, false}; }

// "ZT" and two digits for 0-66, "X" and three digits for 67-999, EXPB EXPS
// SMOB SMOS PUFF PLAY for 1000-1005, four digits from 1006 on.
std::string TZ_SpritePrefix(int32_t sprite);
std::string TZ_StripUnderscores(std::string_view name);

// Fatal when the table cannot take one more entry.
void TZ_CheckSpriteTableSize(const std::vector<TZ_SpriteEntry>& table);

// name_1 to name_count as frames from `frame` on, rotation 0.
void TZ_AddSpriteFrames(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite, int32_t count,
                        char frame, tzspriteoffsets_t offsets);
// For group g (from 1) and rotation r = 1-8: name_(r + 8 (g - 1)) as frame
// `frame` + g - 1, rotation r.
void TZ_AddSpriteRotations8(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite,
                            int32_t groups, char frame, tzspriteoffsets_t offsets);
// For group g and view i = 1-16 (or only `only`): name_(i + 16 (g - 1)) with
// rotation character i of "192A3B4C5D6E7F8G".
void TZ_AddSpriteRotations16(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite,
                             int32_t groups, char frame, int32_t only, tzspriteoffsets_t offsets);
// One entry; a second frame and rotation (0 for none) name the mirrored use.
void TZ_AddSpriteEntry(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite, char frame,
                       char rotation, char frame2, char rotation2, tzspriteoffsets_t offsets);

// The whole table of the game's sprites, in lump order.
std::vector<TZ_SpriteEntry> TZ_BuildSpriteTable();

// The data's duplicate object bitmap names made unique, in place.
void TZ_RepairObjectNames(std::vector<std::string>& names);
