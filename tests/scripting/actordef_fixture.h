// Fresh tables, lump directory, archive file system and definition units for
// every case, and the two types the label cases use: DRONE, derived from HOVER.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Base/m_argv.h"
#include "Base/z_zone.h"
#include "resources/pak_manager.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "scripting/sc_actordef.h"
#include "sound/s_sfx.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/tz_weapons.h"
#include "text_files.h"

// SetUp shuts each unit down before starting it, so a case does not depend on how an earlier one
// ended. The object tables are filled before the patch and definition units start, and TearDown
// takes those units down before the tables.
class ActordefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devparm = false;
    weaponstatecount = 0;
    S_InitSfxTable();
    Z_Init();
    W_ShutDown();
    PAK_ShutDown();
    PAK_InitFileSystem();
    Info_ShutDown();
    I_InitInfo(true);
    Info_InitEditorNumberCache();
    DEH_ShutDown();
    DEH_Init();
    SC_Init();
    // Hover gets parent -1, meaning none. It has to exist first, because Drone stores Hover's type
    // number as its parent.
    hover_ = NewType("Hover", -1);
    drone_ = NewType("Drone", hover_);
  }
  void TearDown() override {
    SC_ShutDown();
    DEH_ShutDown();
    Info_ShutDown();
    S_InitSfxTable();
    W_ShutDown();
    PAK_ShutDown();
    devparm = false;
    weaponstatecount = 0;
  }

  // Adds an entry to the object table and returns its index, which serves as the type number in
  // mobjinfo.
  static int32_t NewType(const char* name, int32_t parent) {
    const int32_t type = Info_GetNewMobjInfo();
    Info_SetMobjName(type, name);
    mobjinfo[type].InheritsFrom = parent;
    return type;
  }
  void Lumps(const std::vector<std::pair<std::string, std::string>>& lumps) { files_.Lumps(lumps); }
  void Archive(const std::vector<pakfix::TItem>& items) { files_.Archive(items); }
  // What parsing the text printed.
  static std::string Parse(const std::string& text) {
    TCapturePrint print;
    SC_ParseActordefLump(text);
    return print.Text();
  }
  static std::string Warned(const std::string& message) { return "I_Warning: " + message + "\r\n"; }

 public:
  // The patch texts the actors of the text became, in order.
  static std::vector<std::string> PatchTexts(const std::string& text) {
    static const std::string kBegin = "SC_SubmitParsedData(): Submiting actordef lump to DEH subsystem:\r\n";
    // Puts devparm back on return, so the extra printing does not reach later calls in the same
    // case.
    TKeep<bool> keep(devparm);
    devparm = true;
    const std::string printed = Parse(text);
    std::vector<std::string> texts;
    for (size_t at = printed.find(kBegin); at != std::string::npos; at = printed.find(kBegin, at)) {
      at += kBegin.size();
      texts.push_back(printed.substr(at, printed.find("--------\r\n", at) - at));
    }
    return texts;
  }
  // The lines of the text's only patch text.
  static std::vector<std::string> PatchLines(const std::string& text) {
    const std::vector<std::string> texts = PatchTexts(text);
    // A wrong count is reported without stopping, so the empty case has to return before the first
    // text is used.
    EXPECT_EQ(texts.size(), 1u) << text;
    std::vector<std::string> lines;
    if (texts.empty()) return lines;
    const std::string& t = texts[0];
    for (size_t at = 0; at < t.size();) {
      const size_t end = t.find("\r\n", at);
      lines.push_back(t.substr(at, end - at));
      // Steps over the two-character line end. A closing line end adds no empty line, so
      // "a\r\nb\r\n" gives a and b, and an unfinished last line is still kept.
      at = end == std::string::npos ? t.size() : end + 2;
    }
    return lines;
  }
  // Compares whole lines; a line that merely contains the text does not count.
  static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 protected:

  TTextFiles files_;
  int32_t hover_ = -1;
  int32_t drone_ = -1;
};
