/*
 * Keeps the table that leads from a patch mnemonic to the text it replaces, and moves rows from
 * spare texts to the real ones when their owners bind. DEH_InitStrings builds the table afresh and
 * then replays the remembered bindings; DEH_BindStrings remembers a binding and applies it at
 * once, so owners may bind before or after the build. Rows and spares are cleared together because
 * rows point into the spares. The remembered bindings survive a rebuild and are dropped by
 * DEH_ShutDownStrings.
 */
#include "scripting/deh_strings.h"

#include <deque>
#include <initializer_list>

#include "Base/m_numtext.h"
#include "scripting/deh_main.h"
#include "world/p_doors.h"
#include "world/p_texts.h"
#include "world/tz_helpers.h"

deh_strings_t deh_strings;

namespace {

// The texts whose owners have not bound yet; deque so rows keep pointing.
std::deque<std::string> spares;
// Kept in call order, so when two owners bind one mnemonic the later wins. The pointers are
// borrowed: an owner's text must outlive its entry here and the rows that point at it.
std::vector<std::pair<std::string, std::string*>> bound;

// Adds one row per mnemonic, all pointing at the same text.
void Add(std::string* variable, std::initializer_list<std::string> mnemonics) {
  for (const std::string& mnemonic : mnemonics) DEH_AddString(deh_strings, variable, mnemonic);
}

// One spare text under every mnemonic given.
void Spare(std::initializer_list<std::string> mnemonics) { Add(&spares.emplace_back(), mnemonics); }

// Gives every mnemonic a text of its own, where Spare makes its mnemonics share one.
void Spares(std::initializer_list<const char*> mnemonics) {
  for (const char* mnemonic : mnemonics) Spare({mnemonic});
}

// Does nothing when the table has no such row yet or the row is already bound to this owner, so
// binding twice is harmless.
void Rebind(std::string_view mnemonic, std::string* owner) {
  deh_string_t* row = DEH_FindString(mnemonic);
  if (row == nullptr || row->variable == owner) return;
  std::string* old = row->variable;
  // A patch read before the owner bound wins over the owner's default.
  if (!old->empty()) *owner = *old;
  // All rows on the old text move, not just the one found; otherwise aliases such as DETAILNORM
  // and DETAILNORMAL would end up on different texts.
  for (deh_string_t& other : deh_strings.list)
    if (other.variable == old) other.variable = owner;
}

// The rows of the world's texts first to last.
void WorldTexts(ptextnum_t first, ptextnum_t last) {
  for (int32_t i = first; i <= last; ++i) Add(&P_Texts[i].text, {P_Texts[i].mnemonic});
}

void ClearTable() {
  deh_strings = deh_strings_t{};
  spares.clear();
}

}  // namespace

// The capacity grows in steps: the first row reserves 64, the 65th raises it to 128. Growing moves
// the rows, so a pointer from DEH_FindString must not be kept across a call. A mnemonic over 24
// characters is cut and can then be found only in its cut form.
void DEH_AddString(deh_strings_t& table, std::string* variable, std::string_view mnemonic) {
  if (table.numstrings == table.realnumstrings) {
    table.realnumstrings += DEH_STRINGS_STEP;
    table.list.reserve(static_cast<size_t>(table.realnumstrings));
  }
  table.list.push_back({variable, std::string(mnemonic.substr(0, DEH_MNEMONIC_SIZE))});
  ++table.numstrings;
}

void DEH_InitStrings() {
  ClearTable();
  for (int32_t e = 1; e <= 4; ++e)
    for (int32_t m = 1; m <= 9; ++m) Spare({"HUSTR_E" + IntToText(e) + "M" + IntToText(m)});
  for (int32_t i = 0; i < NUMTARNOMESSAGES; ++i) Add(&tarnomessages[i].text, {"S_TARNO_MESSAGE_" + IntToText(i)});
  Spares({"CC_ZOMBIE", "CC_SHOTGUN", "CC_HEAVY", "CC_IMP", "CC_DEMON", "CC_LOST", "CC_CACO",
          "CC_HELL", "CC_BARON", "CC_ARACH", "CC_PAIN", "CC_REVEN", "CC_MANCU", "CC_ARCH",
          "CC_SPIDER", "CC_CYBER", "CC_HERO", "PAGE_TITLE", "BGFLATE1", "BGFLATE2", "BGFLATE3",
          "BGFLATE4", "BGFLAT06", "BGFLAT11", "BGFLAT20", "BGFLAT30", "BGFLAT15", "BGFLAT31",
          "BGCASTCALL", "END_TEXT_LUMP"});
  // Both spellings reach one text: HUSTR_CHATMACR3 and HUSTR_CHATMACR03.
  for (int32_t i = 0; i <= 9; ++i)
    Spare({"HUSTR_CHATMACR" + IntToText(i), "HUSTR_CHATMACR" + IntToTextZeroPad(2, i)});
  Spares({"QUITMSG", "S_ERR_DIF_NET"});
  for (int32_t i = 0; i < NUMSTARTUPTEXTS; ++i)
    Add(&DEH_StartUpTexts[static_cast<size_t>(i)],
        {"STARTUP" + IntToText(i), "STARTUP" + IntToTextZeroPad(2, i)});
  Spares({"HUSTR_TALKTOSELF1", "HUSTR_TALKTOSELF2", "HUSTR_TALKTOSELF3", "HUSTR_TALKTOSELF4",
          "HUSTR_TALKTOSELF5", "HUSTR_MESSAGESENT", "HUSTR_MSGU", "HUSTR_PLRGREEN",
          "HUSTR_PLRINDIGO", "HUSTR_PLRBROWN", "HUSTR_PLRRED", "HUSTR_KEYGREEN", "HUSTR_KEYINDIGO",
          "HUSTR_KEYBROWN", "HUSTR_KEYRED", "AMSTR_FOLLOWON", "AMSTR_FOLLOWOFF", "AMSTR_GRIDON",
          "AMSTR_GRIDOFF", "AMSTR_ROTATEON", "AMSTR_ROTATEOFF", "AMSTR_MARKEDSPOT",
          "AMSTR_MARKSCLEARED", "STSTR_MUS", "STSTR_NOMUS", "STSTR_DQDON", "STSTR_DQDOFF",
          "STSTR_KEYSADDED", "STSTR_KFAADDED", "STSTR_FAADDED", "STSTR_NCON", "STSTR_NCOFF",
          "STSTR_BEHOLD", "STSTR_BEHOLDX", "STSTR_CHOPPERS", "STSTR_CLEV", "STSTR_LGON",
          "STSTR_LGOFF", "STSTR_MASSACRE"});
  Spares({"E1TEXT", "E2TEXT", "E3TEXT", "E4TEXT", "C1TEXT", "C2TEXT", "C3TEXT", "C4TEXT",
          "C5TEXT", "C6TEXT", "P1TEXT", "P2TEXT", "P3TEXT", "P4TEXT", "P5TEXT", "P6TEXT",
          "T1TEXT", "T2TEXT", "T3TEXT", "T4TEXT", "T5TEXT", "T6TEXT"});
  WorldTexts(PT_GOTARMOR, PT_MSGSECRETSECTOR);
  Spare({"DETAILNORM", "DETAILNORMAL"});
  Spare({"DETAILMED", "DETAILMEDIUM"});
  Spares({"GAMMALVL0", "GAMMALVL1", "GAMMALVL2", "GAMMALVL3", "GAMMALVL4", "EMPTYSTRING",
          "D_DEVSTR", "D_CDROM", "PRESSKEY", "PRESSYN", "LOADNET", "QLOADNET", "QSAVESPOT",
          "SAVEDEAD", "QSPROMPT", "QLPROMPT", "SNEWGAME", "SNIGHTMARE", "SWSTRING", "MSGOFF",
          "MSGON", "NETEND", "SENDGAME", "DOSY"});
  // In the index order of the key text arrays; the first colour yields PD_BLUEO and, below,
  // PD_BLUEK.
  static const char* const kDoorKeyColours[NUMDOORKEYS] = {"BLUE", "RED", "YELLOW"};
  for (int32_t i = 0; i < NUMDOORKEYS; ++i)
    Add(&p_keyactivatetexts[i], {std::string("PD_") + kDoorKeyColours[i] + "O"});
  for (int32_t i = 0; i < NUMDOORKEYS; ++i) Add(&p_keyopentexts[i], {std::string("PD_") + kDoorKeyColours[i] + "K"});
  WorldTexts(PT_PD_BLUEC, PT_PD_ALL6);
  Spares({"GGSAVED", "SAVEGAMENAME"});
  WorldTexts(PT_S_NIGHTVISION_DEPLETED, PT_S_MANEUVER_JETS_DEPLETED);
  // Ultra shields wear off without running out: nothing shows this one.
  Spare({"S_ULTRA_SHIELDS_DEPLETED"});
  WorldTexts(PT_S_ALDS_DEPLETED, PT_S_ALDS_DEPLETED);
  Spare({"S_PRESS_SPACE_RESTART"});
  // This must come last, since Rebind can only move rows that are already in the table.
  for (const auto& [mnemonic, owner] : bound) Rebind(mnemonic, owner);
}

void DEH_ShutDownStrings() {
  ClearTable();
  bound.clear();
}

// The comparison is exact, case included.
deh_string_t* DEH_FindString(std::string_view mnemonic) {
  for (deh_string_t& row : deh_strings.list)
    if (row.mnemonic == mnemonic) return &row;
  return nullptr;
}

// Compares addresses, not contents, so a spare text that a patch has filled still counts as spare.
bool DEH_StringIsSpare(const deh_string_t& row) {
  for (const std::string& spare : spares)
    if (&spare == row.variable) return true;
  return false;
}

void DEH_BindStrings(const std::vector<std::pair<std::string, std::string*>>& texts) {
  for (const auto& [mnemonic, owner] : texts) {
    bound.emplace_back(mnemonic, owner);
    Rebind(mnemonic, owner);
  }
}
