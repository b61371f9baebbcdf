// The preprocessor over a source of included texts set through its hooks, the
// way the archive file system sets them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Base/g_vanilla.h"
#include "Base/sc_preprocess.h"
#include "support/test_support.h"

namespace {

// The includable texts by name. A name that is absent here does not exist for the preprocessor.
std::map<std::string, std::string> texts;
std::string refusedwhat;

// Keeps the caller's label for the tests to check, and refuses a single name.
bool Refused(std::string_view name, std::string_view what) {
  refusedwhat = std::string(what);
  return name == "bad.txt";
}
bool Exists(std::string_view name) { return texts.count(std::string(name)) > 0; }
// With all set the text is given twice, so that #include_all is told apart from #include. The at()
// throws for an unknown name, so a read that skipped the existence check would fail the test.
std::string Read(std::string_view name, bool all) {
  const std::string& text = texts.at(std::string(name));
  return all ? text + "\r\n" + text : text;
}

// The hooks and VanillaDemoDisabled are globals, so they are set before each test and cleared
// after it.
class PreprocessSource : public ::testing::Test {
 protected:
  void SetUp() override {
    texts = {{"a.txt", "A1\r\nA2"}, {"self.txt", "#include self.txt"}};
    refusedwhat.clear();
    SC_IncludeRefused = Refused;
    SC_IncludeExists = Exists;
    SC_ReadInclude = Read;
    VanillaDemoDisabled = false;
  }
  void TearDown() override {
    SC_IncludeRefused = nullptr;
    SC_IncludeExists = nullptr;
    SC_ReadInclude = nullptr;
    VanillaDemoDisabled = false;
  }
  // printed is replaced on each run, so it holds the messages of the latest one.
  std::string Run(const std::string& text) {
    std::string out;
    TCapturePrint capture;
    SC_Preprocess(text, false, out);
    printed = capture.Text();
    return out;
  }
  std::string printed;
};

TEST_F(PreprocessSource, IncludesComeFromTheHooks) {
  // The included text ends with a line break of its own and the directive's line adds another,
  // hence the empty line before y.
  EXPECT_EQ(Run("x\r\n#include a.txt\r\ny"), "x\r\nA1\r\nA2\r\n\r\ny\r\n");
  EXPECT_EQ(Run("#include_all a.txt"), "A1\r\nA2\r\nA1\r\nA2\r\n\r\n");
  EXPECT_EQ(refusedwhat, "SC_Preprocess()");
  EXPECT_EQ(printed, "");
}

TEST_F(PreprocessSource, RefusedMissingAndRecursiveIncludesAreDropped) {
  texts["bad.txt"] = "never read";
  EXPECT_EQ(Run("#include bad.txt\r\nz"), "z\r\n");
  EXPECT_EQ(printed, "");  // the refusal is the hook's to report
  EXPECT_EQ(Run("#include gone.txt"), "");
  EXPECT_EQ(printed, "I_Warning: SC_Preprocess(): Can not find include file gone.txt\r\n");
  // The outer include is accepted and the nested one dropped, so the line break of the outer
  // directive is what remains.
  EXPECT_EQ(Run("#include self.txt"), "\r\n");
  EXPECT_EQ(printed, "I_Warning: SC_Preprocess(): Invalid recoursive call of include file self.txt\r\n");
}

TEST_F(PreprocessSource, WithoutASourceNoIncludeExists) {
  SC_IncludeRefused = nullptr;
  SC_IncludeExists = nullptr;
  SC_ReadInclude = nullptr;
  EXPECT_EQ(Run("#include a.txt\r\nVANILLA_DEMO_OFF\r\nkept"), "kept\r\n");
  EXPECT_EQ(printed, "I_Warning: SC_Preprocess(): Can not find include file a.txt\r\n");
  EXPECT_TRUE(VanillaDemoDisabled);
}

}  // namespace
