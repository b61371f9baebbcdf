// Patch files: the dehacked subsystem. A text is cut into lines, each line
// upper-cased; section headers open blocks of "key = value" lines that change
// the tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/info_records.h"

class TDStringList;

// The five start-up texts patch files may set; printed at start-up.
constexpr int32_t NUMSTARTUPTEXTS = 5;
extern std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

// Builds the name tables and the string table once.
void DEH_Init();
// Parses the lump of that name as a patch; false when there is none.
bool DEH_ParseLumpName(std::string_view name);
// Parses the file as a patch; false when it cannot be read.
bool DEH_ParseFile(std::string_view name);
void DEH_ShutDown();

// The next line that is no comment (and, skipping blanks, not empty),
// upper-cased; false at the end of the list.
bool DEH_NextLine(const TDStringList& lines, std::string& line, int32_t& index, bool skipblank);
void DEH_Parse(const TDStringList& lines);
// Lines end at CR, LF, CR LF or NUL.
void DEH_ParseText(std::string_view text);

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

// The sections of object types and states.
void DEH_ParseThing(TDehParse& parse, std::string_view word, std::string_view rest);
void DEH_ParseFrame(TDehParse& parse, std::string_view word, std::string_view rest);
void DEH_ParsePointer(TDehParse& parse, std::string_view rest);
void DEH_ParseCodePtr(TDehParse& parse);
// State fields naming no state become 0, with a warning.
void DEH_CheckStateFields();
