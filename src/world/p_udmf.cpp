#include "world/p_udmf.h"

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "resources/m_crc32.h"
#include "resources/w_addfile.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"

void P_ConvertUDMFMap(std::string_view mapname) {
  const int32_t marker = W_GetNumForName(mapname);
  const int32_t textmap = marker + 1;
  if (textmap >= W_NumLumps() || UpperCaseAscii(char8tostring(W_GetNameForNum(textmap))) != "TEXTMAP") return;

  MakeDirs(M_CDROMPath("DATA/WADS"));
  const std::string wad =
      ExpandFullPath(M_CDROMPath("DATA/WADS/" + std::string(mapname) + "_" + M_CRC32Lump(textmap) + ".wad"));
  TUDMFManager udmf;
  udmf.LoadFromString(W_TextLumpNum(textmap));
  // Said here, or the first word about it would be the node builder's.
  if (udmf.vertexes.empty()) I_Warning("P_ConvertUDMFMap(): The TEXTMAP of %s has no vertices\r\n", mapname);
  if (udmf.sectors.empty()) I_Warning("P_ConvertUDMFMap(): The TEXTMAP of %s has no sectors\r\n", mapname);
  // A file of this name came from the same text; reading TEXTMAP as binary
  // lumps instead would only mislead.
  if (!udmf.SaveToWAD(mapname, wad)) {
    if (!IsFile(wad)) I_Error("P_ConvertUDMFMap(): Can not write %s", wad);
    I_Warning("P_ConvertUDMFMap(): Can not write %s, loading the one there\r\n", wad);
  }
  W_RuntimeLoad(wad, false);
}
