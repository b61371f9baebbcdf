// The briefing's outline of the level: 4000 rows of 100 palette indexes, the
// level's x axis running down the rows.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t BRIEFINGMAPROWS = 4000;
constexpr int32_t BRIEFINGMAPCOLUMNS = 100;

struct briefingmapbounds_t {
  int64_t minx = 0;
  int64_t miny = 0;
  int64_t width = 0;   // max - min + 1 of the transformed extent
  int64_t height = 0;
  int64_t scale = 0;   // 0 when no line passed the filter
};

extern uint8_t briefingmap[BRIEFINGMAPROWS * BRIEFINGMAPCOLUMNS];
extern briefingmapbounds_t briefingmapbounds;

// Bounds and lines of the loaded level into the image.
void TZ_BuildBriefingMap();
// False when no line passed the filter: marks and texts have no place then.
bool TZ_BriefingMapHasLines();
// Of a transformed x and y; may lie outside the image.
int32_t TZ_BriefingMapRow(int64_t tx);
int32_t TZ_BriefingMapColumn(int64_t ty);
// A 5 x 5 diagonal cross of the palette index nearest to the 6-bit colour.
void TZ_BriefingMapPoint(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
// A text box blanking the image under it.
void TZ_BriefingMapPrint(int32_t x, int32_t y, std::string_view text);
