// Converting a text map at level set-up: which maps are converted, the file
// under DATA/WADS/ and its loading, and a file that can not be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_files.h"
#include "Base/m_wholefile.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "udmf_text.h"
#include "world/p_udmf.h"
#include "world_fixture.h"

namespace {

// The tests that look for this file install kNamespace as the text, so the two constants have to
// change together.
const char kFile[] = "DATA/WADS/E1M1_ff8232f0.wad";  // of the TEXTMAP kNamespace
const char kNamespace[] = "namespace=\"tarno\";";

class UDMFConvert : public TWorldFolderTest {
 protected:
  // The names of the lumps from the map's marker to the end of the directory.
  static std::vector<std::string> MapLumps() {
    // The list runs to the end of the directory, so it shows the map's own lumps alone just when
    // the map was added last. A name that is not found gives a negative number and so an empty
    // list.
    std::vector<std::string> names;
    for (int32_t lump = W_CheckNumForName("E1M1"); lump >= 0 && lump < W_NumLumps(); lump++)
      names.push_back(char8tostring(W_GetNameForNum(lump)));
    return names;
  }

  // What converting E1M1 printed.
  static std::string Convert() {
    TCapturePrint capture;
    P_ConvertUDMFMap("E1M1");
    return capture.Text();
  }

  const std::vector<std::string> converted_ = {"E1M1", "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                               "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
};

TEST_F(UDMFConvert, ATextMapBecomesTheConvertedBinaryMap) {
  ASSERT_GE(InstallTextMap("E1M1", kNamespace, dir.File("text.wad")), 0);
  const int32_t before = W_NumLumps();
  Convert();
  EXPECT_TRUE(IsFile(dir.File(kFile)));
  // The lumps of the text map stay in the directory and the eleven converted ones go behind them.
  // The name E1M1 must then find the later marker, or MapLumps() would start at the text map and
  // list TEXTMAP too.
  EXPECT_EQ(W_NumLumps(), before + 11);
  EXPECT_EQ(MapLumps(), converted_);
  // The text has a namespace but no blocks, so the lumps are empty and the file is a 12 byte
  // header plus 11 directory entries of 16 bytes, 188 bytes in all.
  EXPECT_EQ(FileSizeByName(dir.File(kFile)), 12 + 11 * 16);

  // Once loaded, the map's name finds the converted map, which is no text map.
  EXPECT_EQ(Convert(), "");
  EXPECT_EQ(W_NumLumps(), before + 11);

  // A new lump directory converts again, over whatever the file holds.
  const std::vector<uint8_t> first = M_ReadFileBytes(dir.File(kFile));
  W_ShutDown();
  // Four bytes take the place of the file made before, so the comparison with first below can hold
  // only if the second conversion wrote the file anew.
  ASSERT_TRUE(M_WriteFile(dir.File(kFile), "PWAD", 4));
  ASSERT_GE(InstallTextMap("E1M1", kNamespace, dir.File("text.wad")), 0);
  Convert();
  EXPECT_EQ(M_ReadFileBytes(dir.File(kFile)), first);
  EXPECT_EQ(MapLumps(), converted_);
  EXPECT_FALSE(IsFile(dir.File(std::string(kFile) + ".tmp")));
}

TEST_F(UDMFConvert, ATextMapWithoutVerticesOrSectorsSaysSo) {
  struct {
    const char* what;
    std::string text;
    bool vertices, sectors;  // warned about
  } rows[] = {
      {"nothing", kNamespace, true, true},
      {"no sector", "vertex { x = 1; }", false, true},
      {"no vertex", "sector { lightlevel = 9; }", true, false},
      {"both", "vertex { x = 1; } sector { lightlevel = 9; }", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_GE(InstallTextMap("E1M1", row.text, dir.File("text.wad")), 0);
    const std::string printed = Convert();
    // Comparing the search result with the row's flag tests both ways: the warning has to be there
    // when the flag is true and absent when it is false.
    EXPECT_EQ(printed.find("I_Warning: P_ConvertUDMFMap(): The TEXTMAP of E1M1 has no vertices\r\n") !=
                  std::string::npos,
              row.vertices)
        << printed;
    EXPECT_EQ(printed.find("I_Warning: P_ConvertUDMFMap(): The TEXTMAP of E1M1 has no sectors\r\n") !=
                  std::string::npos,
              row.sectors)
        << printed;
    W_ShutDown();
  }
}

TEST_F(UDMFConvert, TheTextIsReadWithZeroBytesAsBlanks) {
  // The zeros are added as single characters, because one inside a literal would end the string
  // there. The first lies between two blocks, the second between a block's name and its brace.
  const std::string text = std::string("vertex{x=1;}") + '\0' + "vertex{x=2;}vertex" + '\0' + "{y=3;}";
  ASSERT_GE(InstallTextMap("E1M1", text, dir.File("text.wad")), 0);
  Convert();
  const int32_t vertexes = W_CheckNumForName("VERTEXES");
  ASSERT_GE(vertexes, 0);
  EXPECT_EQ(W_LumpLength(vertexes), 12);
  const auto* v = static_cast<const uint8_t*>(W_CacheLumpNum(vertexes, ZONE_CACHE));
  // Three records of x and y, two bytes each with the low byte first: (1, 0), (2, 0) and (0, 3).
  // Stopping at the first zero byte would leave one record of 4 bytes.
  EXPECT_EQ(std::vector<uint8_t>(v, v + 12), std::vector<uint8_t>({1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0}));
}

TEST_F(UDMFConvert, OtherMapsAreLeftAlone) {
  struct {
    const char* what;
    std::vector<std::string> after;  // the lumps after the marker
  } rows[] = {
      {"the marker is the last lump", {}},
      {"a binary map", {"THINGS", "LINEDEFS"}},
      {"TEXTMAP further on", {"THINGS", "TEXTMAP"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TWadWriter wad;
    // This TEXTMAP stands before the marker, where a search for the name over the whole directory
    // would find it. A map counts as text when TEXTMAP comes right behind its marker.
    wad.AddString("TEXTMAP", kNamespace);
    wad.AddSeparator("E1M1");
    for (const std::string& name : row.after) wad.AddString(name, kNamespace);
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.File("other.wad")));
    const int32_t before = W_NumLumps();
    EXPECT_EQ(Convert(), "");
    EXPECT_EQ(W_NumLumps(), before);
    EXPECT_FALSE(IsDirectory(dir.File("DATA/WADS")));
    W_ShutDown();
  }
}

TEST_F(UDMFConvert, AMissingMapIsFatal) {
  ASSERT_GE(InstallTextMap("E1M1", kNamespace, dir.File("text.wad")), 0);
  TCapturePrint quiet;
  EXPECT_EQ(FatalText([] { P_ConvertUDMFMap("E1M2"); }), "W_GetNumForName(): E1M2 not found!\r\n");
}

TEST_F(UDMFConvert, AFileThatCanNotBeWrittenStopsUnlessOneIsThere) {
  ASSERT_GE(InstallTextMap("E1M1", kNamespace, dir.File("text.wad")), 0);
  MakeDirs(dir.File("DATA/WADS"));
  // A folder where the temporary file would go.
  ASSERT_TRUE(MakeDir(dir.File(std::string(kFile) + ".tmp")));
  {
    TCapturePrint quiet;
    const std::string fatal = FatalText([] { P_ConvertUDMFMap("E1M1"); });
    EXPECT_EQ(fatal.rfind("P_ConvertUDMFMap(): Can not write ", 0), 0u) << fatal;
    EXPECT_NE(fatal.find(kFile), std::string::npos) << fatal;
  }
  EXPECT_EQ(MapLumps(), std::vector<std::string>({"E1M1", "TEXTMAP"}));

  // The file of an earlier set-up came from the same text.
  TUDMFManager earlier;
  earlier.LoadFromString(kNamespace);
  // Saved under another name and then renamed, since saving to kFile itself would need the
  // temporary name that the folder blocks.
  ASSERT_TRUE(earlier.SaveToWAD("E1M1", dir.File("earlier.wad")));
  ASSERT_EQ(std::rename(dir.File("earlier.wad").c_str(), dir.File(kFile).c_str()), 0);
  const std::string printed = Convert();
  EXPECT_NE(printed.find("I_Warning: P_ConvertUDMFMap(): Can not write "), std::string::npos) << printed;
  EXPECT_NE(printed.find(", loading the one there\r\n"), std::string::npos) << printed;
  EXPECT_EQ(MapLumps(), converted_);
}

}  // namespace
