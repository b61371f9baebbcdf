// The set-up steps the flat and the sloped wall ranges share: the record,
// the scales, tiers and anchors, offsets and light, planes, the seg loop's
// slot and the saved clip rows. Internal to the wall-range units.
#pragma once

#include <climits>
#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_segloops.h"

struct drawseg_t;
struct seg_t;

namespace wallrange {

constexpr fixed_t SILALWAYSBOTTOM = INT32_MAX;
constexpr fixed_t SILALWAYSTOP = INT32_MIN;

// One range of the current line.
struct TRange {
  drawseg_t* ds;
  int32_t start, stop;
  bool floatpath;
};

// The record of the range start..stop with the seg's normal and distance;
// none past the limit.
drawseg_t* NewRange(int32_t start, int32_t stop);
// The drawseg's end scales in floating point and their rounded twins.
void SetPreciseDrawSegScales(drawseg_t* ds, int32_t start, int32_t stop);
// Those and the loop's scales from them.
void SetPreciseScales(drawseg_t* ds, int32_t start, int32_t stop);
// No tier and no masked columns yet.
void ClearTiers(drawseg_t& ds);

// The rows a fetched column holds: heights 2 to 64 that divide 128 come
// repeated over 128; any other height below 128 comes as it is, and the
// 128-row drawer would read past it.
int32_t DrawHeight(int32_t texture);
int32_t Translated(int32_t texture);
bool SkyFlat(int32_t picture);
// The anchor plus the side's row offset, kept within the texture's period.
fixed_t Anchored(fixed_t anchor, int32_t texture);
// The game's own anchor for lines with game wall data, else the default,
// which the game's anchors read as "default".
fixed_t TierAnchor(fixed_t (*game)(const seg_t*), fixed_t defaultmid, int32_t texture);
void SetTier(int32_t texture, int32_t& number, fixed_t& mid, fixed_t anchor, int32_t& height, DrawerId& drawer);

// Always hides what lies behind, at the full clip rows.
void SetSolidSilhouette(drawseg_t& ds);
// The range keeps the columns of its side's middle texture for the masked pass.
void SetMaskedRange(const TRange& r);

// The view's offset along the seg and the centre angle of the columns.
void SetViewOffset();
// Whether any tier, masked columns or slab side columns are drawn.
bool AnyTier(const drawseg_t& ds);
void AddSideOffsets();
void SetupLight(const drawseg_t& ds);

void SetupPlanes(const TRange& r);
void CallSegLoop(const TRange& r);
// A copy of the range's part of the clip rows, indexed by view column.
const int16_t* SaveClips(const int16_t* clips, const TRange& r);

}  // namespace wallrange
