/*
 * Holds the default message texts in a table that can be rewritten, and readies a patched text for
 * use as a printf format. Readers index the table through P_Text. P_FormatOfText works on a copy,
 * so the stored text keeps the case the patch gave it.
 */
#include "world/p_texts.h"

// The rows must stand in the order of ptextnum_t, because P_Text uses the enum value as the index.
// A row or enum value added in the middle without its partner shifts the messages after it.
ptext_t P_Texts[NUMPTEXTS] = {
    {"GOTARMOR", "Picked up the armor."},
    {"GOTMEGA", "Picked up the MegaArmor!"},
    {"GOTHTHBONUS", "Picked up a health bonus."},
    {"GOTARMBONUS", "Picked up an armor bonus."},
    {"GOTSTIM", "Picked up a stimpack."},
    {"GOTMEDINEED", "Picked up a medikit that you REALLY need!"},
    {"GOTMEDIKIT", "Picked up a medikit."},
    {"GOTSUPER", "Supercharge!"},
    {"GOTBLUECARD", "Picked up a blue keycard."},
    {"GOTYELWCARD", "Picked up a yellow keycard."},
    {"GOTREDCARD", "Picked up a red keycard."},
    {"GOTBLUESKUL", "Picked up a blue skull key."},
    {"GOTYELWSKUL", "Picked up a yellow skull key."},
    {"GOTREDSKULL", "Picked up a red skull key."},
    {"GOTINVUL", "Invulnerability!"},
    {"GOTBERSERK", "Berserk!"},
    {"GOTINVIS", "Partial Invisibility"},
    {"GOTSUIT", "Radiation Shielding Suit"},
    {"GOTMAP", "Computer Area Map"},
    {"GOTVISOR", "Light Amplification Visor"},
    {"GOTMSPHERE", "MegaSphere!"},
    {"GOTCLIP", "Picked up a clip."},
    {"GOTCLIPBOX", "Picked up a box of bullets."},
    {"GOTROCKET", "Picked up a rocket."},
    {"GOTROCKBOX", "Picked up a box of rockets."},
    {"GOTCELL", "Picked up an energy cell."},
    {"GOTCELLBOX", "Picked up an energy cell pack."},
    {"GOTSHELLS", "Picked up 4 shotgun shells."},
    {"GOTONESHELL", "Picked up a shotgun shell."},
    {"GOTMANYSHELLS", "Picked up %d shotgun shells."},
    {"GOTSHELLBOX", "Picked up a box of shotgun shells."},
    {"GOTBACKPACK", "Picked up a backpack full of ammo!"},
    {"GOTBFG9000", "You got the BFG9000!  Oh, yes."},
    {"GOTCHAINGUN", "You got the chaingun!"},
    {"GOTCHAINSAW", "A chainsaw!  Find some meat!"},
    {"GOTLAUNCHER", "You got the rocket launcher!"},
    {"GOTPLASMA", "You got the plasma gun!"},
    {"GOTSHOTGUN", "You got the shotgun!"},
    {"GOTSHOTGUN2", "You got the super shotgun!"},
    {"MSGSECRETSECTOR", "Found a secret area!!"},
    {"PD_BLUEC", "You need a blue card to open this door"},
    {"PD_REDC", "You need a red card to open this door"},
    {"PD_YELLOWC", "You need a yellow card to open this door"},
    {"PD_BLUES", "You need a blue skull to open this door"},
    {"PD_REDS", "You need a red skull to open this door"},
    {"PD_YELLOWS", "You need a yellow skull to open this door"},
    {"PD_ANY", "Any key will open this door"},
    {"PD_ALL3", "You need all three keys to open this door"},
    {"PD_ALL6", "You need all six keys to open this door"},
    {"S_NIGHTVISION_DEPLETED", "Night Vision Depleted"},
    {"S_RAPID_ENERGY_DEPLETED", "Rapid Energy Depleted"},
    {"S_RAPID_SHIELD_DEPLETED", "Rapid Shield Depleted"},
    {"S_MANEUVER_JETS_DEPLETED", "Maneuver Jets Depleted"},
    {"S_ALDS_DEPLETED", "A.L.D.S. Depleted"},
};

std::string P_FormatOfText(std::string_view text) {
  std::string out(text);
  // Stops one short of the end, so a lone final "%" stays as it is; written with i + 1 because
  // size() - 1 would wrap on an empty text.
  for (size_t i = 0; i + 1 < out.size(); i++) {
    if (out[i] != '%') continue;
    size_t j = i + 1;
    // A "%%" is jumped over as a pair. Otherwise its second sign would open a directive, and in
    // "100%% DONE" the blank would pass as a flag and "D" become "d".
    if (out[j] == '%') {
      i = j;
      continue;
    }
    // Flags, width, precision and length letters come before the conversion.
    while (j < out.size() && std::string_view("-+ #0123456789.*hlLqjzt").find(out[j]) != std::string_view::npos) j++;
    // X, E and G are valid conversions in upper case and stay: "%5D" becomes "%5d", "%X" is kept.
    if (j < out.size() && out[j] >= 'A' && out[j] <= 'Z' && out[j] != 'X' && out[j] != 'E' && out[j] != 'G')
      out[j] = static_cast<char>(out[j] - 'A' + 'a');
    i = j;
  }
  return out;
}
