// Text maps read into binary map records: the preparing of the text, the
// keys of each block with their defaults, the warnings of bad text, and the
// PWAD the records are written as.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "Base/m_wholefile.h"
#include "resources/m_lebytes.h"
#include "support/test_support.h"
#include "world/p_udmf.h"

namespace {

// The records of a text, and what reading it printed.
struct TParsed {
  TUDMFManager map;
  std::string printed;

  // The capture spans the load and nothing else, so a test that expects printed to be empty speaks
  // of LoadFromString() alone. The records stay in map for the checks that follow.
  explicit TParsed(const std::string& text) {
    TCapturePrint capture;
    map.LoadFromString(text);
    printed = capture.Text();
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    // The search goes on one character after the last match, and a text that does not occur gives
    // 0, which the tests use to show that a warning was not printed.
    for (size_t at = printed.find(what); at != std::string::npos; at = printed.find(what, at + 1)) n++;
    return n;
  }
};

// A name of 8 characters fills its field and has no closing zero, so the length is given outright.
// The zeros behind a shorter name become part of the string, which lets a comparison check the
// padding as well.
std::string Name(const char (&name)[8]) { return std::string(name, 8); }
// The name must have at most 8 characters: the subtraction is unsigned and would wrap to a huge
// count for a longer one.
std::string Padded(const std::string& name) { return name + std::string(8 - name.size(), '\0'); }

const std::string kWarn = "I_Warning: TUDMFManager.LoadFromString(): ";

// The equals sign and the semicolon become one blank each, and a brace becomes a word with a blank
// on both sides, so a{b} splits into four tokens. A CR closes the prepared text, except where a
// block comment is still open at the end. Line breaks inside a block comment survive as a bare LF,
// which keeps later line numbers right.
TEST(UDMFPreprocess, ReplacesOutsideStringsAndDropsComments) {
  struct {
    const char* what;
    std::string text, prepared;
  } rows[] = {
      {"equals sign", "x=1", "x 1\r"},
      {"braces", "a{b}", "a _BEGINBLOCK b _ENDBLOCK \r"},
      {"semicolon", "x;y", "x y\r"},
      {"line comment keeps the break", "a // c = {\nb", "a \nb\r"},
      {"line comment at the end", "a // c", "a \r"},
      {"line comment before a CR", "a//c\r\nb", "a\r\nb\r"},
      {"block comment goes with its markers", "a /* = { ; */b", "a b\r"},
      {"block comment keeps its line breaks", "a/*\n}\r\n*/b", "a\n\nb\r"},
      {"open block comment to the end", "a /* b", "a "},
      {"a quote in a comment toggles nothing", "// \"\n{ /* \" */ }",
       "\n _BEGINBLOCK    _ENDBLOCK \r"},
      {"string keeps its characters", "t = \"a{=;}b\";", "t   \"a{=;}b\" \r"},
      {"comment markers inside a string", "\"// /* x\" = 1", "\"// /* x\"   1\r"},
      {"after a string the replacing goes on", "\"s\"=;", "\"s\"  \r"},
      {"open string to the end", "\"a=;", "\"a=;\r"},
      {"empty", "", "\r"},
  };
  for (const auto& row : rows) EXPECT_EQ(TUDMFManager::Preprocess(row.text), row.prepared) << row.what;
}

TEST(UDMFParse, NamespaceTable) {
  struct {
    const char* what;
    std::string line;
    size_t vertexes;
    std::string warning;  // "" for none
  } rows[] = {
      {"no namespace line", "", 2, ""},
      {"tarno", "namespace = \"tarno\";", 2, ""},
      {"TARNO", "namespace = \"TARNO\";", 2, ""},
      {"WennicTarno", "namespace = \"WennicTarno\";", 2, ""},
      {"ZKurnTranslated", "namespace = \"ZKurnTranslated\";", 2, ""},
      {"unquoted", "Namespace = zkurntranslated;", 2, ""},
      {"other", "namespace = \"other\";", 0, "Unknown namespace \"other\"\r\n"},
      {"two words", "namespace = Wennic Tarno;", 0, "Unknown namespace \"Wennic\"\r\n"},
  };
  // Both vertexes follow the namespace line, so a refused namespace shows as a count of 0. The
  // names match in any case and with or without quotes, while the warning repeats the value as
  // written. Of an unquoted value with two words, the first token alone is the name.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TParsed parsed(row.line + "\nvertex { x = 1; }\nvertex { x = 2; }\n");
    EXPECT_EQ(parsed.map.vertexes.size(), row.vertexes);
    if (row.warning.empty()) EXPECT_EQ(parsed.printed, "");
    else EXPECT_EQ(parsed.printed, kWarn + row.warning);
  }

  SCOPED_TRACE("records before the namespace line stay, later ones are not read");
  const TParsed parsed("vertex { x = 5; }\nnamespace = \"other\";\nvertex { x = 6; }\n");
  ASSERT_EQ(parsed.map.vertexes.size(), 1u);
  EXPECT_EQ(parsed.map.vertexes[0].x, 5);
}

TEST(UDMFParse, ABlockWithoutItsBraceWarnsAndReadsOn) {
  struct {
    std::string block, what;
  } rows[] = {{"thing", "thing"}, {"LineDef", "linedef"}, {"sidedef", "sidedef"}, {"vertex", "vertex"},
              {"sector", "sector"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The token after the block's name is taken in place of the brace, so x is used up and named
    // in the warning in upper case. The rest is read as the block's content up to the closing
    // brace. The vertex row gives two records, which is why the last one is checked.
    const TParsed parsed(row.block + " x = 5; }\nvertex { y = 7; }\n");
    EXPECT_EQ(parsed.Count(kWarn + "Unexpected token \"X\" in " + row.what + " definition\r\n"), 1u)
        << parsed.printed;
    // The block ends at its closing brace, and the next one is read.
    ASSERT_FALSE(parsed.map.vertexes.empty());
    EXPECT_EQ(parsed.map.vertexes.back().y, 7);
  }
  // With no closing brace the end of the text ends the block, and its record is kept. The x is
  // lost as the missing brace and the 5 is skipped, then y is read as a key and gets 6.
  const TParsed parsed("thing x = 5; y = 6;");
  ASSERT_EQ(parsed.map.things.size(), 1u);
  EXPECT_EQ(parsed.map.things[0].x, 0);
  EXPECT_EQ(parsed.map.things[0].y, 6);
}

TEST(UDMFParse, UnknownKeysAndOtherTokensAreSkippedOneTokenAtATime) {
  const TParsed parsed(
      "version = 2;\nmapinfo { y = 9; }\nthing { height = 16; arg0 = 3; x = 3; }\n"
      // The unknown key's value is a key itself and takes the next token.
      "thing { user_axis = x; y = 7; }\n");
  // The y of mapinfo makes no record, as that block is unknown. In the second thing user_axis is
  // skipped alone, x takes the word y as its number and reads 0, and the 7 left over is skipped,
  // so y keeps its default.
  ASSERT_EQ(parsed.map.things.size(), 2u);
  EXPECT_EQ(parsed.map.things[0].x, 3);
  EXPECT_EQ(parsed.map.things[0].y, 0);
  EXPECT_EQ(parsed.map.things[1].x, 0);
  EXPECT_EQ(parsed.map.things[1].y, 0);
  EXPECT_TRUE(parsed.map.vertexes.empty());
}

TEST(UDMFParse, FloatsRoundHalvesToEven) {
  struct {
    const char* value;
    int16_t rounded;
  } rows[] = {{"12.5", 12}, {"13.5", 14}, {"-12.5", -12}, {"-13.5", -14}, {"12.4", 12},
              {"12.6", 13}, {"-0.5", 0},  {"0.5", 0},     {"1.5", 2},     {"7", 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    // One value goes through a vertex coordinate and a thing's angle, so both are shown to round
    // alike. A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding
    // away from zero would give 13 and 14.
    const TParsed parsed(std::string("vertex { x = ") + row.value + "; }\nthing { angle = " + row.value + "; }");
    EXPECT_EQ(parsed.map.vertexes.at(0).x, row.rounded);
    EXPECT_EQ(parsed.map.things.at(0).angle, row.rounded);
    EXPECT_EQ(parsed.printed, "");
  }
}

TEST(UDMFParse, AMissingNumberWarnsThroughTheTokenizerAndReadsZero) {
  struct {
    const char* what;
    std::string text, warning;
  } rows[] = {
      {"float", "vertex { y = 3; x = abc; }", "I_Warning: TScriptEngine.MustGetFloat(): Missing float at Line "},
      {"float at the end", "vertex { y = 3; x =", "I_Warning: TScriptEngine.MustGetFloat(): Missing float at Line "},
      {"integer", "thing { type = 5; type = q; }",
       "I_Warning: TScriptEngine.MustGetInteger(): Missing integer at Line "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TParsed parsed(row.text);
    EXPECT_NE(parsed.printed.find(row.warning), std::string::npos) << parsed.printed;
  }
  // A key read before the bad one keeps its value, and a block cut off by the end of the text
  // still gives a record. The thing has type 5 first, so the 0 shows that a failed read overwrites
  // the field instead of leaving it.
  EXPECT_EQ(TParsed(rows[0].text).map.vertexes.at(0).x, 0);
  EXPECT_EQ(TParsed(rows[0].text).map.vertexes.at(0).y, 3);
  EXPECT_EQ(TParsed(rows[1].text).map.vertexes.at(0).x, 0);
  EXPECT_EQ(TParsed(rows[2].text).map.things.at(0).type, 0);
}

// Braces, semicolons and comments over several lines leave the line count
// of the text as written, and a value is told as it was written.
TEST(UDMFParse, WarningsNameTheLineAndTheValueAsWritten) {
  const TParsed parsed(
      "namespace = \"tarno\";\n"
      "vertex\n{\n  x = 1; /* a\n comment */\n"
      "  y = 1e30;\n"
      "}\nsector { lightlevel = 9;\n heightfloor = bad; }\n");
  EXPECT_EQ(parsed.Count(kWarn + "Value 1e30 does not fit in 16 bits\r\n"), 1u) << parsed.printed;
  EXPECT_EQ(parsed.Count("I_Warning: TScriptEngine.MustGetFloat(): Missing float at Line 9\r\n"), 1u)
      << parsed.printed;
  // The listing counts from zero, so the line that the warning calls 9 appears there as 00008.
  EXPECT_GE(parsed.Count("00008 ***  heightfloor "), 1u) << "the listing marks that line";
}

TEST(UDMFParse, ValuesOutsideSixteenBitsWarnOncePerRecordKeyAndKeepTheirLowBits) {
  const TParsed parsed(
      "vertex { x = 70000; x = 70001; y = -40000; }\n"
      "vertex { x = 70000; y = 65535; }\n"
      "sidedef { sector = 40000; offsetx = -32768; }\n"
      "thing { type = 100000; }\n");
  // The limit is met by two vertexes, so the warning comes twice. In the first one 70001 is a
  // second value for the same key and gets no warning, yet it is the value stored. With -40000 and
  // 100000 that makes the four warnings counted below.
  EXPECT_EQ(parsed.Count(kWarn + "Value 70000 does not fit in 16 bits\r\n"), 2u) << parsed.printed;
  EXPECT_EQ(parsed.Count(kWarn + "Value 70001 does not fit in 16 bits\r\n"), 0u);
  EXPECT_EQ(parsed.Count(kWarn + "Value -40000 does not fit in 16 bits\r\n"), 1u);
  EXPECT_EQ(parsed.Count(kWarn + "Value 100000 does not fit in 16 bits\r\n"), 1u);
  EXPECT_EQ(parsed.Count("does not fit"), 4u);
  ASSERT_EQ(parsed.map.vertexes.size(), 2u);
  // The stored value is the low 16 bits read as a signed number: 70001 becomes 4465 and -40000
  // becomes 25536. Values from 32768 to 65535 wrap without a warning, as they fit an unsigned
  // field, so 65535 is stored as -1.
  EXPECT_EQ(parsed.map.vertexes[0].x, 70001 - 65536);
  EXPECT_EQ(parsed.map.vertexes[0].y, -40000 + 65536);
  EXPECT_EQ(parsed.map.vertexes[1].y, -1);
  EXPECT_EQ(static_cast<uint16_t>(parsed.map.sidedefs.at(0).sector), 40000);
  EXPECT_EQ(parsed.map.sidedefs.at(0).xoffset, -32768);
  EXPECT_EQ(parsed.map.things.at(0).type, static_cast<int16_t>(100000 & 0xFFFF));
}

TEST(UDMFParse, ThingKeysAndFlags) {
  struct {
    std::string keys;
    int16_t flags;
  } rows[] = {
      {"", 0x0010},
      {"skill1 = true;", 0x0011},
      {"skill2 = TRUE;", 0x0011},
      {"skill3 = True;", 0x0012},
      {"skill4 = true;", 0x0014},
      {"skill5 = true;", 0x0014},
      {"ambush = true;", 0x0018},
      {"single = true;", 0x0000},
      {"single = false;", 0x0010},
      {"coop = true;", 0x0030},
      {"dm = true;", 0x0050},
      {"onmiddlefloor = true;", 0x0090},
      {"friend = true;", 0x0210},
      {"triggerscripts = false;", 0x0110},
      {"triggerscripts = FALSE;", 0x0110},
      {"triggerscripts = true;", 0x0010},
      {"skill1 = yes; ambush = 1;", 0x0010},
      {"skill1 = true; skill2 = true; skill3 = true; single = true; dm = true;", 0x0043},
      {"comment = ambush true;", 0x0010},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    // A thing starts with 0x0010, and single = true clears that bit while the other keys set
    // theirs. Skills 1 and 2 share a bit, as do 4 and 5. The bit 0x0100 is turned round:
    // triggerscripts = false sets it. The row with five keys gives 0x0001, 0x0002 and 0x0040
    // without 0x0010, which is 0x0043.
    const TParsed parsed("thing { " + row.keys + " }");
    ASSERT_EQ(parsed.map.things.size(), 1u);
    EXPECT_EQ(parsed.map.things[0].flags, row.flags);
  }
  // The key is matched in any case, and 10.5 rounds to the even 10.
  const TParsed parsed("thing { X = 10.5; y = -3; angle = 270; type = 3004; comment = \"x\"; }");
  const TUDMFManager::TThing& t = parsed.map.things.at(0);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, -3);
  EXPECT_EQ(t.angle, 270);
  EXPECT_EQ(t.type, 3004);
}

TEST(UDMFParse, LinedefKeysAndSides) {
  const TParsed defaults("linedef { }");
  const TUDMFManager::TLinedef& d = defaults.map.linedefs.at(0);
  // The tag and both sides start at -1, not 0, because 0 is a valid number for a side. The key id
  // fills the tag, as the next text shows with 7.
  EXPECT_EQ(std::vector<int16_t>({d.v1, d.v2, d.flags, d.special, d.tag, d.front, d.back}),
            std::vector<int16_t>({0, 0, 0, 0, -1, -1, -1}));

  const TParsed parsed("linedef { id = 7; v1 = 1; v2 = 2; special = 9; comment = \"v1\"; }");
  const TUDMFManager::TLinedef& l = parsed.map.linedefs.at(0);
  EXPECT_EQ(std::vector<int16_t>({l.v1, l.v2, l.special, l.tag}), std::vector<int16_t>({1, 2, 9, 7}));

  // The order of the names is the order of the bits, so the index gives the expected flag:
  // blocking is 1 and triggerscripts, at index 10, is 1024. Here true sets the bit, the reverse of
  // the thing key with the same name.
  const char* const flagkeys[] = {"blocking", "blockmonsters", "twosided", "dontpegtop", "dontpegbottom", "secret",
                                  "blocksound", "dontdraw", "mapped", "passuse", "triggerscripts"};
  for (int bit = 0; bit < 11; bit++) {
    SCOPED_TRACE(flagkeys[bit]);
    EXPECT_EQ(TParsed(std::string("linedef { ") + flagkeys[bit] + " = true; }").map.linedefs.at(0).flags, 1 << bit);
    EXPECT_EQ(TParsed(std::string("linedef { ") + flagkeys[bit] + " = false; }").map.linedefs.at(0).flags, 0);
  }

  struct {
    const char* value;
    uint16_t side;
  } sides[] = {{"0", 0}, {"5", 5}, {"32767", 0x7FFF}, {"32768", 0x8000}, {"32769", 0xFFFF}, {"40000", 0xFFFF},
               {"-1", 0xFFFF}};
  for (const auto& row : sides) {
    SCOPED_TRACE(row.value);
    const TParsed side(std::string("linedef { sidefront = ") + row.value + "; sideback = " + row.value + "; }");
    // Sides are compared without a sign because numbers from 32768 up are negative in the 16 bit
    // field. 32768 is still kept as it is, while 32769 and above, like -1, become 0xFFFF, the
    // value of a side that is not given. None of these values brings the 16 bit warning.
    EXPECT_EQ(static_cast<uint16_t>(side.map.linedefs.at(0).front), row.side);
    EXPECT_EQ(static_cast<uint16_t>(side.map.linedefs.at(0).back), row.side);
    EXPECT_EQ(side.printed, "");
  }
}

TEST(UDMFParse, SidedefVertexAndSectorKeys) {
  const TParsed defaults("sidedef { } sector { } vertex { }");
  const TUDMFManager::TSidedef& ds = defaults.map.sidedefs.at(0);
  EXPECT_EQ(std::vector<int16_t>({ds.xoffset, ds.yoffset, ds.sector}), std::vector<int16_t>({0, 0, 0}));
  // Pointers to the arrays keep their length of 8 in the type, which Name() needs. A texture that
  // is not given is a dash, whereas the two flats of a sector below stay 8 zero bytes.
  for (const auto* name : {&ds.top, &ds.bottom, &ds.middle}) EXPECT_EQ(Name(*name), Padded("-"));
  const TUDMFManager::TSector& dz = defaults.map.sectors.at(0);
  EXPECT_EQ(std::vector<int16_t>({dz.floorheight, dz.ceilingheight, dz.lightlevel, dz.special, dz.tag}),
            std::vector<int16_t>({0, 0, 160, 0, 0}));
  EXPECT_EQ(Name(dz.floorpic), std::string(8, '\0'));
  EXPECT_EQ(Name(dz.ceilingpic), std::string(8, '\0'));

  const TParsed parsed(
      "sidedef { offsetx = 1.5; offsety = -3; texturetop = \"stone\"; texturebottom = Wood2;"
      " texturemiddle = \"a{=;}b\"; sector = 3; comment = \"sector\"; }\n"
      "vertex { x = -64; y = 2.5; comment = \"x\"; }\n"
      "sector { heightfloor = -8.5; heightceiling = 127.5; texturefloor = \"floor4_8\";"
      " textureceiling = \"ceil\"; lightlevel = 200; special = 9; id = 12; comment = \"id\"; }\n");
  const TUDMFManager::TSidedef& s = parsed.map.sidedefs.at(0);
  EXPECT_EQ(std::vector<int16_t>({s.xoffset, s.yoffset, s.sector}), std::vector<int16_t>({2, -3, 3}));
  EXPECT_EQ(Name(s.top), Padded("STONE"));
  EXPECT_EQ(Name(s.bottom), Padded("WOOD2"));
  // The characters that Preprocess() replaces elsewhere come through a quoted name unharmed, and
  // the name is then put in upper case like the others.
  EXPECT_EQ(Name(s.middle), Padded("A{=;}B"));
  const TUDMFManager::TVertex& v = parsed.map.vertexes.at(0);
  EXPECT_EQ(std::vector<int16_t>({v.x, v.y}), std::vector<int16_t>({-64, 2}));
  const TUDMFManager::TSector& z = parsed.map.sectors.at(0);
  EXPECT_EQ(std::vector<int16_t>({z.floorheight, z.ceilingheight, z.lightlevel, z.special, z.tag}),
            std::vector<int16_t>({-8, 128, 200, 9, 12}));
  // This name takes up the whole field, so no padding is expected.
  EXPECT_EQ(Name(z.floorpic), "FLOOR4_8");
  EXPECT_EQ(Name(z.ceilingpic), Padded("CEIL"));
  EXPECT_EQ(parsed.printed, "");
}

TEST(UDMFParse, ALongNameIsReportedAndCut) {
  const TParsed parsed("sidedef { texturemiddle = \"verylongname\"; }\nsector { texturefloor = flat_number_9; }");
  // The warnings follow the order of the text and quote the full name as written. The record gets
  // the first 8 characters in upper case.
  EXPECT_EQ(parsed.printed, kWarn + "Name \"verylongname\" is longer than 8 characters\r\n" + kWarn +
                                "Name \"flat_number_9\" is longer than 8 characters\r\n");
  EXPECT_EQ(Name(parsed.map.sidedefs.at(0).middle), "VERYLONG");
  EXPECT_EQ(Name(parsed.map.sectors.at(0).floorpic), "FLAT_NUM");
}

TEST(UDMFParse, LoadingAgainStartsFromNothing) {
  TParsed parsed("thing { } vertex { } linedef { } sidedef { } sector { }");
  // The second load runs on the same object, so a list that was not emptied would still hold its
  // record from the first text.
  parsed.map.LoadFromString("vertex { x = 4; }");
  EXPECT_TRUE(parsed.map.things.empty());
  EXPECT_TRUE(parsed.map.linedefs.empty());
  EXPECT_TRUE(parsed.map.sidedefs.empty());
  EXPECT_TRUE(parsed.map.sectors.empty());
  ASSERT_EQ(parsed.map.vertexes.size(), 1u);
  EXPECT_EQ(parsed.map.vertexes[0].x, 4);
}

// 1 thing, 2 linedefs, 2 sidedefs, 3 vertexes and 1 sector.
const char kSmallMap[] =
    "namespace = \"tarno\";\n"
    "thing { x = 1; y = 2; angle = 90; type = 1; }\n"
    "linedef { v1 = 0; v2 = 1; sidefront = 0; blocking = true; }\n"
    "linedef { v1 = 1; v2 = 2; sidefront = 1; id = 4; }\n"
    "sidedef { sector = 0; texturemiddle = \"stone\"; }\n"
    "sidedef { sector = 0; }\n"
    "vertex { x = 0; y = 0; } vertex { x = 64; y = 0; } vertex { x = 0; y = 64; }\n"
    "sector { heightceiling = 128; texturefloor = \"floor\"; texturefloor = \"floor\"; }\n";

TEST(UDMFWad, LumpLayout) {
  TUDMFManager map;
  map.LoadFromString(kSmallMap);
  TDMemoryStream stream;
  map.SaveToStream("e1m1", stream);
  // The header takes 12 bytes, the records 10 + 28 + 60 + 12 + 26 = 136, which puts the directory
  // at 148. Its 11 entries of 16 bytes bring the total to 324.
  ASSERT_EQ(stream.Size(), 324);
  const uint8_t* b = stream.Data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 4), "PWAD");
  EXPECT_EQ(GetLE32(b + 4), 11);
  EXPECT_EQ(GetLE32(b + 8), 148);
  struct {
    std::string name;
    int32_t position, size;
  } entries[] = {{"E1M1", 12, 0},     {"THINGS", 12, 10},  {"LINEDEFS", 22, 28}, {"SIDEDEFS", 50, 60},
                 {"VERTEXES", 110, 12}, {"SEGS", 122, 0},  {"SSECTORS", 122, 0}, {"NODES", 122, 0},
                 {"SECTORS", 122, 26},  {"REJECT", 148, 0}, {"BLOCKMAP", 148, 0}};
  for (int i = 0; i < 11; i++) {
    SCOPED_TRACE(entries[i].name);
    const uint8_t* entry = b + 148 + 16 * i;
    // A lump without data has size 0 and the position where the next data starts, so SEGS,
    // SSECTORS, NODES and SECTORS all stand at 122. The marker was passed in lower case and is
    // stored in upper case.
    EXPECT_EQ(GetLE32(entry), entries[i].position);
    EXPECT_EQ(GetLE32(entry + 4), entries[i].size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 8), 8), Padded(entries[i].name));
  }
  // The length is passed along because the records are full of zero bytes, at which a plain C
  // string would end.
  const auto bytes = [&](int32_t at, int32_t n) { return std::string(reinterpret_cast<const char*>(b + at), n); };
  // In order x 1, y 2, angle 90 (0x5A), type 1 and the default flags 0x0010, each in two bytes
  // with the low byte first.
  EXPECT_EQ(bytes(12, 10), std::string("\x01\0\x02\0\x5A\0\x01\0\x10\0", 10));
  // The fields are v1, v2, flags, special, tag, front and back. Here blocking gives flags 1, and
  // the tag and back side that are not given are written as 0xFFFF.
  EXPECT_EQ(bytes(22, 14), std::string("\0\0\x01\0\x01\0\0\0\xFF\xFF\0\0\xFF\xFF", 14));
  EXPECT_EQ(bytes(36, 14), std::string("\x01\0\x02\0\0\0\0\0\x04\0\x01\0\xFF\xFF", 14));
  // Two offsets, then the top, bottom and middle names of 8 bytes each, then the sector: 4 + 24 +
  // 2 = 30 bytes.
  EXPECT_EQ(bytes(50, 30), std::string("\0\0\0\0-\0\0\0\0\0\0\0-\0\0\0\0\0\0\0STONE\0\0\0\0\0", 30));
  EXPECT_EQ(bytes(110, 12), std::string("\0\0\0\0\x40\0\0\0\0\0\x40\0", 12));
  // Floor height 0 and ceiling height 128 (0x80), the two flats, then light level 160 (0xA0),
  // special and tag. The ceiling flat is not given, so its 8 zeros follow the 3 that pad FLOOR.
  EXPECT_EQ(bytes(122, 26), std::string("\0\0\x80\0FLOOR\0\0\0\0\0\0\0\0\0\0\0\xA0\0\0\0\0\0", 26));
}

TEST(UDMFWad, TheFileHoldsTheStreamsBytesAndNoTemporaryFile) {
  TTempDir dir;
  TUDMFManager map;
  map.LoadFromString(kSmallMap);
  TDMemoryStream stream;
  map.SaveToStream("E1M1", stream);
  const std::string file = dir.File("map.wad");
  // An older file of the name is replaced.
  ASSERT_TRUE(M_WriteFile(file, "old", 3));
  ASSERT_TRUE(map.SaveToWAD("E1M1", file));
  const std::vector<uint8_t> written = M_ReadFileBytes(file);
  EXPECT_EQ(written, std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size()));
  EXPECT_FALSE(IsFile(file + ".tmp"));

  // Where the temporary file can not be made, the old file stays whole.
  ASSERT_TRUE(MakeDir(file + ".tmp"));
  TUDMFManager empty;
  // An empty map would make a file of 188 bytes, so the size of 324 below shows that the failed
  // save did not touch the old one.
  EXPECT_FALSE(empty.SaveToWAD("E1M1", file));
  EXPECT_EQ(FileSizeByName(file), 324);
}

}  // namespace
