// Patch files: the dehacked subsystem. A text is cut into lines, each line
// upper-cased; section headers open blocks of "key = value" lines that change
// the tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/i_error.h"
#include "world/info_records.h"

class TDStringList;

// The five start-up texts patch files may set; printed at start-up.
constexpr int32_t NUMSTARTUPTEXTS = 5;
extern std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

// Builds the name tables and the string table once, and registers the
// patch console commands.
void DEH_Init();
// Parses the lump as a patch; nothing for a negative number.
void DEH_ParseLumpNum(int32_t lump);
// Parses the lump of that name as a patch; false when there is none.
bool DEH_ParseLumpName(std::string_view name);
// Finds the file (name.deh, then name.bex without a dot; on disk or in an
// archive, in the folder DEHACKED first) and parses it; warns when none is.
void DEH_ParseFile(std::string_view name);
void DEH_ShutDown();
// The patch console commands.
void DEH_RegisterCommands();

// The next line that is no comment (and, skipping blanks, not empty),
// upper-cased; false at the end of the list.
bool DEH_NextLine(const TDStringList& lines, std::string& line, int32_t& index, bool skipblank);
// Where a text comes from, for its warnings: a file or lump whose line
// numbers count, or a place told once (an actor's generated patch).
struct TDehSource {
  std::string name;
  bool numbered = true;
};
void DEH_Parse(const TDStringList& lines, const TDehSource& source = {});
// Lines end at CR, LF, CR LF or NUL.
void DEH_ParseText(std::string_view text, const TDehSource& source = {});
// The message with the place of the parse running, if it has one, before its
// line end: " (NAME line N)", or " NAME" for an unnumbered source.
std::string DEH_Located(std::string message);
// A warning of the patch being read, with its place.
template <class... A>
void DEH_Warning(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) I_WarningText(DEH_Located(std::string(fmt)));
  else I_WarningText(DEH_Located(FormatText(fmt, args...)));
}

// What one parse carries between its sections.
struct TDehParse {
  const TDStringList& lines;
  int32_t index = 0;
  std::string line;
  bool reexamine = false;
  // NEW state numbers count from here; POINTER reads the actions kept here.
  int32_t statebase = 0;
  std::vector<actionf_t> savedactions;

  explicit TDehParse(const TDStringList& l) : lines(l) {}
  // Both taken again from the state table.
  void Submit();
  // The next key line split at its '='; false at the end, or (flag set) at a
  // line without '=', which is then read as a header.
  bool NextKey(std::string& key, std::string& value);
  // Ends a block at an unknown key: the line is read again as a header.
  void Reexamine() { reexamine = true; }
};

// The comparison key of a text: upper-cased, letters and digits only.
std::string DEH_TextKey(std::string_view text);
// Patch text to a shown text: "\N" a line break, "\R" nothing, LF CR LF.
std::string DEH_UnescapeText(std::string_view text);
// The inverse: CR dropped, LF written as "\n".
std::string DEH_EscapeText(std::string_view text);
// A packed sprite word as its four characters.
std::string DEH_SpriteText(uint32_t word);

// A [PLAYER] key and its setting, in the order the writer writes them.
struct TDehSetting {
  const char* name;
  int32_t* value;
};
constexpr int32_t DEH_NUMPLAYERSETTINGS = 10;
extern const std::array<TDehSetting, DEH_NUMPLAYERSETTINGS> deh_playersettings;
// The MISC setting of a deh_miscfields index; nil outside the list.
int32_t* DEH_MiscSetting(int32_t index);

// The sections of sounds, ammunition, weapons, sprites, texts and settings.
void DEH_ParseSound(TDehParse& parse, std::string_view rest);
void DEH_ParseAmmo(TDehParse& parse, std::string_view rest);
void DEH_ParseWeapon(TDehParse& parse, std::string_view rest);
void DEH_ParseSprite(TDehParse& parse);
void DEH_ParseTextBlock(TDehParse& parse, std::string_view rest);
void DEH_ParseMisc(TDehParse& parse);
void DEH_ParsePars(TDehParse& parse);
void DEH_ParseStrings(TDehParse& parse);
void DEH_ParsePlayer(TDehParse& parse);
void DEH_ParseMusic(TDehParse& parse);
void DEH_ParseSoundNames(TDehParse& parse);

// The sections of object types and states.
void DEH_ParseThing(TDehParse& parse, std::string_view word, std::string_view rest);
void DEH_ParseFrame(TDehParse& parse, std::string_view word, std::string_view rest);
void DEH_ParsePointer(TDehParse& parse, std::string_view rest);
void DEH_ParseCodePtr(TDehParse& parse);
// State fields naming no state become 0, with a warning.
void DEH_CheckStateFields();
