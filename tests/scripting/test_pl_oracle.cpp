// The oracle programs: our executor's output against the stored one, and
// against standard Pascal (fpc -Mdelphi) where that compiler is present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pl_host.h"
#include "support/test_support.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Compiles and runs a program with fpc; empty when fpc is missing or fails.
std::string RunFpc(const std::filesystem::path& source, const TTempDir& dir) {
  if (std::system("command -v fpc >/dev/null 2>&1") != 0) return {};
  std::string exe = dir.File("prog");
  std::string cmd = "fpc -Mdelphi -O1 -FE" + dir.Path() + " -o" + exe + " " + source.string() + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  std::string out = dir.File("out.txt");
  if (std::system((exe + " > " + out).c_str()) != 0) return {};
  return ReadFile(out);
}

}  // namespace

TEST(PLOracle, ProgramsPrintWhatStandardPascalPrints) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(MOX_ORACLE_DIR))
    if (e.path().extension() == ".pas") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 4u);
  for (const auto& f : files) {
    TTestHost host;
    std::string ours = host.Run(ReadFile(f));
    std::filesystem::path expected = f;
    expected.replace_extension(".out");
    EXPECT_EQ(ours, ReadFile(expected)) << f;
    TTempDir dir;
    std::string theirs = RunFpc(f, dir);
    if (!theirs.empty()) EXPECT_EQ(ours, theirs) << f << " against fpc";
  }
}
