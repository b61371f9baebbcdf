#include "game/g_patchtexts.h"

#include <string>
#include <utility>
#include <vector>

#include "Base/m_numtext.h"
#include "game/am_map.h"
#include "game/hu_levelnames.h"
#include "scripting/deh_strings.h"

void G_BindPatchTexts() {
  static const char* const kAutomapMnemonics[NUMAMTEXTS] = {
      "AMSTR_FOLLOWON", "AMSTR_FOLLOWOFF", "AMSTR_GRIDON",     "AMSTR_GRIDOFF",
      "AMSTR_ROTATEON", "AMSTR_ROTATEOFF", "AMSTR_MARKEDSPOT", "AMSTR_MARKSCLEARED"};
  std::vector<std::pair<std::string, std::string*>> texts;
  for (int32_t e = 1; e <= HU_PATCHEPISODES; e++)
    for (int32_t m = 1; m <= HU_PATCHMAPS; m++)
      texts.emplace_back("HUSTR_E" + IntToText(e) + "M" + IntToText(m),
                         &hu_levelnames[static_cast<size_t>((e - 1) * HU_PATCHMAPS + m - 1)]);
  for (int32_t i = 0; i < NUMAMTEXTS; i++) texts.emplace_back(kAutomapMnemonics[i], &am_texts[i]);
  DEH_BindStrings(texts);
}
