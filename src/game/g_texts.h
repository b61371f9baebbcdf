// The texts of the game layer that patch strings replace: menu messages and
// their prompts, HUD chat texts, cheat messages, the gamma, detail and
// message toggles, the savegame message and file name, the title page and
// exit-screen lumps, the finale's episode texts and the network refusal.
// Each owner reads its entry here; G_BindPatchTexts points the rows of the
// patch string table at them.
#pragma once

#include <cstdint>
#include <string>

#include "world/p_texts.h"

enum gtextnum_t : int32_t {
  GT_PAGE_TITLE,     // the title page's picture
  GT_END_TEXT_LUMP,  // the exit screen's text-screen lump
  GT_QUITMSG,
  GT_S_ERR_DIF_NET,
  // HUD chat, in the order of their patch rows.
  GT_HUSTR_TALKTOSELF1,
  GT_HUSTR_TALKTOSELF2,
  GT_HUSTR_TALKTOSELF3,
  GT_HUSTR_TALKTOSELF4,
  GT_HUSTR_TALKTOSELF5,
  GT_HUSTR_MSGU,
  GT_HUSTR_PLRGREEN,  // the prefixes of received chat, players 1 to 4
  GT_HUSTR_PLRINDIGO,
  GT_HUSTR_PLRBROWN,
  GT_HUSTR_PLRRED,
  GT_HUSTR_KEYGREEN,  // the chat destination keys, players 1 to 4: the first character
  GT_HUSTR_KEYINDIGO,
  GT_HUSTR_KEYBROWN,
  GT_HUSTR_KEYRED,
  // Cheats.
  GT_STSTR_MUS,
  GT_STSTR_NOMUS,
  GT_STSTR_DQDON,
  GT_STSTR_DQDOFF,
  GT_STSTR_KEYSADDED,
  GT_STSTR_KFAADDED,
  GT_STSTR_FAADDED,
  GT_STSTR_NCON,
  GT_STSTR_NCOFF,
  GT_STSTR_BEHOLD,
  GT_STSTR_BEHOLDX,
  GT_STSTR_CHOPPERS,
  GT_STSTR_CLEV,
  GT_STSTR_LGON,
  GT_STSTR_LGOFF,
  GT_STSTR_MASSACRE,
  // The finale's text of episodes 1 to 3; empty: the episode's text lump.
  GT_E1TEXT,
  GT_E2TEXT,
  GT_E3TEXT,
  // Menus.
  GT_DETAILNORM,
  GT_DETAILMED,
  GT_GAMMALVL0,
  GT_GAMMALVL1,
  GT_GAMMALVL2,
  GT_GAMMALVL3,
  GT_GAMMALVL4,
  GT_EMPTYSTRING,  // the description of a slot without a file
  GT_D_DEVSTR,
  GT_D_CDROM,
  GT_PRESSKEY,  // after a message that any key closes
  GT_PRESSYN,   // after a question
  GT_LOADNET,
  GT_QLOADNET,
  GT_QSAVESPOT,
  GT_SAVEDEAD,
  GT_QSPROMPT,  // "%s" is the slot's description
  GT_QLPROMPT,
  GT_SNEWGAME,
  GT_MSGOFF,
  GT_MSGON,
  GT_NETEND,
  GT_SENDGAME,
  GT_DOSY,  // after the quit question
  GT_GGSAVED,
  GT_SAVEGAMENAME,  // slot n's file is this, n and ".sav"
  NUMGTEXTS
};

// Rows as the world's texts have them: the mnemonic and the shown text.
using gtext_t = ptext_t;

extern gtext_t G_Texts[NUMGTEXTS];

inline const std::string& G_Text(gtextnum_t n) { return G_Texts[n].text; }
// A message the menu shows with its prompt below it: the text, a line
// break and the prompt (PRESSKEY or PRESSYN).
std::string G_PromptText(gtextnum_t text, gtextnum_t prompt);
