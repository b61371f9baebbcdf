/*
 * Starts up and frees the renderer's picture data by calling the modules that own the tables, and
 * holds the name provider through which names are looked up. The provider is installed once the
 * tables are built and withdrawn before they are freed, so it never answers from half-freed
 * tables. Level set-up only empties the per-frame pools and the tall-column cache.
 */
#include "render_soft/core/r_data.h"

#include "Base/i_error.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_hirestables.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_tallcolumns.h"

namespace {

TRendererTextureNames names;

}  // namespace

void R_InitData() {
  R_InitHiresTables();
  R_InitTextures();
  R_InitFlatTable();
  R_InitSpriteLumps();
  R_InitColormapData();
  R_InitFuzzOffsets();
  R_SetTextureNameProvider(&names);
}

void R_FreeMemory() {
  TTextureNameProvider* installed = R_SetTextureNameProvider(nullptr);
  // The setter hands back the provider it replaced, so one installed by other code is put back.
  if (installed != &names) R_SetTextureNameProvider(installed);
  R_ClearTallColumnCache();
  R_FreeTextures();
  R_FreeFlats();
  R_FreeSelectionData();
  R_FreeSpriteLumps();
  R_FreeColormapData();
  R_ForgetPatchChecks();
  if (!I_InFatalError()) R_FreeSpriteLumpCache();
}

void R_ResetLevelRenderData() {
  // The marks hold a highest index, so -1 stands for an empty pool.
  SlopePlaneHighWater = -1;
  FloorPlane3DHighWater = -1;
  VisSpriteHighWater = -1;
  R_ClearTallColumnCache();
}
