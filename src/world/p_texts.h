// The texts of the simulation that patch strings replace: pickup, secret
// and lock messages. Each owner reads its entry here; the patch string table
// points its rows at them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum ptextnum_t : int32_t {
  // Pickups, in the order of their patch rows.
  PT_GOTARMOR,
  PT_GOTMEGA,
  PT_GOTHTHBONUS,
  PT_GOTARMBONUS,
  PT_GOTSTIM,
  PT_GOTMEDINEED,
  PT_GOTMEDIKIT,
  PT_GOTSUPER,
  PT_GOTBLUECARD,
  PT_GOTYELWCARD,
  PT_GOTREDCARD,
  PT_GOTBLUESKUL,
  PT_GOTYELWSKUL,
  PT_GOTREDSKULL,
  PT_GOTINVUL,
  PT_GOTBERSERK,
  PT_GOTINVIS,
  PT_GOTSUIT,
  PT_GOTMAP,
  PT_GOTVISOR,
  PT_GOTMSPHERE,
  PT_GOTCLIP,
  PT_GOTCLIPBOX,
  PT_GOTROCKET,
  PT_GOTROCKBOX,
  PT_GOTCELL,
  PT_GOTCELLBOX,
  PT_GOTSHELLS,
  PT_GOTONESHELL,
  PT_GOTMANYSHELLS,  // "%d" is the number of shells
  PT_GOTSHELLBOX,
  PT_GOTBACKPACK,
  PT_GOTBFG9000,
  PT_GOTCHAINGUN,
  PT_GOTCHAINSAW,
  PT_GOTLAUNCHER,
  PT_GOTPLASMA,
  PT_GOTSHOTGUN,
  PT_GOTSHOTGUN2,
  PT_MSGSECRETSECTOR,
  // Locks that take one form of a key, any key, or all of them.
  PT_PD_BLUEC,
  PT_PD_REDC,
  PT_PD_YELLOWC,
  PT_PD_BLUES,
  PT_PD_REDS,
  PT_PD_YELLOWS,
  PT_PD_ANY,
  PT_PD_ALL3,
  PT_PD_ALL6,
  // Upgrades that ran out: night vision, rapid energy, rapid shield and
  // manoeuvre jets, then A.L.D.S. (the row between them, ultra shields, has
  // nothing that runs out).
  PT_S_NIGHTVISION_DEPLETED,
  PT_S_RAPID_ENERGY_DEPLETED,
  PT_S_RAPID_SHIELD_DEPLETED,
  PT_S_MANEUVER_JETS_DEPLETED,
  PT_S_ALDS_DEPLETED,
  NUMPTEXTS
};

struct ptext_t {
  const char* mnemonic;
  std::string text;
};

extern ptext_t P_Texts[NUMPTEXTS];

inline const std::string& P_Text(ptextnum_t n) { return P_Texts[n].text; }

// A patched text as a format: patch lines are read upper-cased, so the
// letter of each "%" directive ("%D", "%S") is lower-cased again.
std::string P_FormatOfText(std::string_view text);
