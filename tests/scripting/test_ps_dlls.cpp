// Script libraries out of the archives: one copy and one module per file
// name however many executors bind it, and nothing without -scriptlibraries.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Base/m_paths.h"
#include "resources/i_tmpfiles.h"
#include "script_run.h"
#include "scripting/ps_dlls.h"

namespace {

std::string LibraryBytes() {
  std::ifstream in(MOX_TEST_LIBRARY, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScriptLibraries : public ScriptRunTest {
 protected:
  void SetUp() override {
    ScriptRunTest::SetUp();
    I_SetWritableBaseFolder(base_.Path());
    ps_scriptlibraries = true;
    files_.Archive({{"DLL/tiny.so", LibraryBytes()}});
  }
  void TearDown() override {
    exec_.reset();
    ps_scriptlibraries = false;
    ScriptRunTest::TearDown();
    I_ShutDownTempFiles();
    I_ResetPathFolders();
  }
  // An executor holding a program that binds pl_add of the library.
  std::unique_ptr<TKurnExec> Bound(const std::string& library) {
    bool ok = false;
    auto code = Compile("function Add(a, b: Integer): Integer; external 'pl_add@" + library + "';\n"
                        "var R: Integer; begin R := Add(40, 2); end.", &ok);
    EXPECT_TRUE(ok) << Messages();
    auto exec = std::make_unique<TKurnExec>(Manager().ClassImporter);
    EXPECT_TRUE(exec->LoadData(code)) << exec->ErrorText();
    return exec;
  }
  size_t Copies() const {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(base_.Path() + "/DATA/TMP")) n += e.is_regular_file();
    return n;
  }

  TTempDir base_;
};

}  // namespace

TEST_F(ScriptLibraries, ExecutorsShareOneCopyOfAnArchiveLibrary) {
  auto first = Bound("tiny.so");
  auto second = Bound("plugins/TINY.SO");  // a folder in front and another case: the same entry
  ASSERT_NE(PS_FindDll("tiny.so"), nullptr);
  EXPECT_EQ(PS_FindDll("Tiny.So")->LoadCount, 2);
  EXPECT_EQ(Copies(), 1u);
  ASSERT_TRUE(second->Exec.RunMain()) << second->ErrorText();
  EXPECT_EQ(IntGlobal(second->Exec, "R"), 42);

  first.reset();
  ASSERT_NE(PS_FindDll("tiny.so"), nullptr);
  EXPECT_EQ(PS_FindDll("tiny.so")->LoadCount, 1);
  ASSERT_TRUE(second->Exec.RunMain());
  // The next program of an executor releases the libraries of the one before.
  ASSERT_TRUE(second->LoadData(Compile("begin end.")));
  EXPECT_EQ(PS_FindDll("tiny.so"), nullptr);
  EXPECT_EQ(Copies(), 1u);  // the copy stays until shut-down

  // Loaded again, the library is copied afresh, under a name of its own.
  auto third = Bound("tiny.so");
  EXPECT_EQ(PS_FindDll("tiny.so")->LoadCount, 1);
  EXPECT_EQ(Copies(), 2u);
  third.reset();
  I_ShutDownTempFiles();
  EXPECT_EQ(Copies(), 0u);
}

TEST_F(ScriptLibraries, TheRegistryAnswersOnlyForWhatItHolds) {
  EXPECT_EQ(PS_PAKLoadDll("missing.so"), nullptr);
  EXPECT_EQ(PS_FindDll("missing.so"), nullptr);
  EXPECT_FALSE(PS_PAKUnLoadDll("missing.so"));
  void* module = PS_PAKLoadDll("tiny.so");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(PS_PAKLoadDll("DLL/tiny.so"), module);
  EXPECT_TRUE(PS_PAKUnLoadDll("tiny.so"));
  EXPECT_TRUE(PS_PAKUnLoadDll("tiny.so"));
  EXPECT_FALSE(PS_PAKUnLoadDll("tiny.so"));
}

TEST_F(ScriptLibraries, OnlyTheSwitchLetsExecutorsBindLibraries) {
  ps_scriptlibraries = false;
  bool ok = false;
  auto code = Compile("function Add(a, b: Integer): Integer; external 'pl_add@tiny.so';\nbegin Add(1, 2); end.", &ok);
  ASSERT_TRUE(ok) << Messages();
  TKurnExec exec(Manager().ClassImporter);
  EXPECT_FALSE(exec.LoadData(code));
  EXPECT_EQ(exec.ErrorText(), "Script libraries are not supported: tiny.so");
  EXPECT_EQ(PS_FindDll("tiny.so"), nullptr);

  PS_ShutDown();
  M_ResetArgv();
  M_AddParam("mox");
  M_AddParam("-scriptlibraries");
  {
    TCapturePrint quiet;
    PS_Init();
  }
  M_ResetArgv();
  EXPECT_TRUE(ps_scriptlibraries);
  TKurnExec allowed(Manager().ClassImporter);
  EXPECT_TRUE(allowed.LoadData(code)) << allowed.ErrorText();
}
