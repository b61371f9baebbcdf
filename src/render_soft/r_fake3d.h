// Fake look up and down: with usefake3d and zaxisshift on, a look up or down
// renders the scene at a look-dependent zoom, then re-samples every view row
// from a source row and stretches it by a per-row range, so that vertical
// lines converge. The per-look tables are cached and built on demand.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct player_t;

// Looks the tables cover.
constexpr int32_t FAKE3DMINLOOK = -1760;
constexpr int32_t FAKE3DMAXLOOK = 1440;
constexpr int32_t FAKE3DLOOKS = FAKE3DMAXLOOK - FAKE3DMINLOOK + 1;

// The tables of one look for one view size; the arrays are sized for the
// view they were built for.
struct fake3dslot_t {
  std::vector<int32_t> sourcerow;    // per screen row
  std::vector<uint8_t> rowused;      // 1: some screen row takes this row
  std::vector<int32_t> leftcolumn;   // per source row
  std::vector<int32_t> rightcolumn;
  std::vector<fixed_t> step;         // 16.16 source columns per screen column
  std::vector<int16_t> cliprow;      // per column
  double zoom = 1.0;
  int32_t leftmargin = 0;
  int32_t rightmargin = 0;
  int32_t toplimit = -1;
  int32_t bottomlimit = 0;
  bool valid = false;
};

// The zoom the player's look adds to the projection: 2 - the pitch cosine
// with fake look on and a look, else 1.0 (also for no player).
double R_Fake3DZoomFactor(const player_t* player);
// The cosine of the pitch a look stands for (1.0 outside the covered looks).
double R_Fake3DPitchCosine(int32_t look);
// Builds the pitch cosines, clears the cached tables, starts the helpers.
void R_InitFake3D();
// Stops the helpers and frees the cached tables.
void R_ShutDownFake3D();
// Asks for the row table of the player's look; built on the builder thread
// with usemultithread on.
void R_Fake3DRequestTable(const player_t* player);
// Waits until the row table asked for is built (threaded frames).
void R_Fake3DWaitTable();
// The view player's clip rows of the frame, and the rows stretched at its end.
void R_Fake3DSetupClip();
void R_Fake3DStretchRows();
// False for a row that no screen row takes as its source: nothing need be
// drawn there.
bool R_Fake3DRowShown(int32_t y);

// The tables of look (not 0) for a width x height view.
void R_Fake3DBuildSlot(fake3dslot_t& slot, int32_t look, int32_t width, int32_t height);
// The cached slot of a look; nil before its first build.
const fake3dslot_t* R_Fake3DSlot(int32_t look);
// Where the stretch splits the view: the left half is [0, half].
int32_t R_Fake3DHalf(int32_t width);
// Re-samples columns x1..x2 of rows[0 .. height - 1] in place by the slot.
void R_Fake3DStretchHalf(uint8_t* const* rows, const fake3dslot_t& slot, int32_t height, int32_t x1, int32_t x2,
                         std::vector<uint8_t>& rowbuffer);
void R_Fake3DStretchHalf(uint32_t* const* rows, const fake3dslot_t& slot, int32_t height, int32_t x1, int32_t x2,
                         std::vector<uint32_t>& rowbuffer);
