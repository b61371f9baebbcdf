#include "game/g_patchtexts.h"

#include <string>
#include <utility>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "game/am_map.h"
#include "game/g_texts.h"
#include "game/hu_levelnames.h"
#include "scripting/deh_strings.h"

void G_BindPatchTexts() {
  static const char* const kAutomapMnemonics[NUMAMTEXTS] = {
      "AMSTR_FOLLOWON", "AMSTR_FOLLOWOFF", "AMSTR_GRIDON",     "AMSTR_GRIDOFF",
      "AMSTR_ROTATEON", "AMSTR_ROTATEOFF", "AMSTR_MARKEDSPOT", "AMSTR_MARKSCLEARED"};
  // The chat macros are the configuration's own: a patch's
  // macro is the one sent, and the configuration file keeps it.
  std::string* const kChatMacros[10] = {&chatmacro0, &chatmacro1, &chatmacro2, &chatmacro3, &chatmacro4,
                                        &chatmacro5, &chatmacro6, &chatmacro7, &chatmacro8, &chatmacro9};
  std::vector<std::pair<std::string, std::string*>> texts;
  for (int32_t e = 1; e <= HU_PATCHEPISODES; e++)
    for (int32_t m = 1; m <= HU_PATCHMAPS; m++)
      texts.emplace_back("HUSTR_E" + IntToText(e) + "M" + IntToText(m),
                         &hu_levelnames[static_cast<size_t>((e - 1) * HU_PATCHMAPS + m - 1)]);
  for (int32_t i = 0; i < NUMAMTEXTS; i++) texts.emplace_back(kAutomapMnemonics[i], &am_texts[i]);
  // One mnemonic of a text binds every row that names it (HUSTR_CHATMACR03 too).
  for (int32_t i = 0; i < 10; i++) texts.emplace_back("HUSTR_CHATMACR" + IntToText(i), kChatMacros[i]);
  for (gtext_t& text : G_Texts) texts.emplace_back(text.mnemonic, &text.text);
  DEH_BindStrings(texts);
}
