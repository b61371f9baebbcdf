/*
 * Finds the picture's lump on the first draw, remembers the number and draws it near the right
 * edge.
 */
#include "render_soft/r_diskicon.h"

#include <cstdint>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "resources/v_patch.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t NOTLOOKEDUP = -2;
int32_t disklump = NOTLOOKEDUP;

int32_t LookUpDiskLump() {
  int32_t lump = M_IsCDROMMode() ? W_CheckNumForName("STCDROM") : -1;
  // Also the fallback when CD-ROM mode finds no STCDROM.
  if (lump < 0) lump = W_CheckNumForName("STDISK");
  if (lump < 0) I_Warning("Disk busy lump not found!\r\n");
  return lump;
}

}  // namespace

void R_DrawDiskBusyIcon() {
  if (!displaydiskbusyicon) return;
  // A failed search is remembered too, so neither it nor its warning repeats each frame.
  if (disklump == NOTLOOKEDUP) disklump = LookUpDiskLump();
  if (disklump < 0) return;
  const TPatchRef picture(W_CacheLumpNum(disklump, ZONE_CACHE), W_LumpLength(disklump));
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height)) return;
  // A picture 16 wide starts at 302.
  V_DrawPatch(318 - width, 2, 0, picture, true);
}

void R_ResetDiskBusyIcon() { disklump = NOTLOOKEDUP; }
