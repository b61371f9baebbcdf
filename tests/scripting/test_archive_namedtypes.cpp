// The engine archive defines every type the world finds by name, and the
// world finds game types only through that list, so a name added to the code
// without a definition fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "archive_types_fixture.h"
#include "world/info_namedtypes.h"

namespace {

using ArchiveNamedTypesTest = TArchiveTypesTest;

TEST_F(ArchiveNamedTypesTest, EveryTypeTheWorldFindsByNameIsDefined) {
  EXPECT_EQ(Info_MissingNamedTypes(), std::vector<std::string>{});
  for (int32_t i = 0; i < NUMNAMEDTYPES; i++)
    EXPECT_EQ(Info_NamedType(static_cast<namedtype_t>(i)), TypeNamed(Info_NamedTypeNames[i])) << Info_NamedTypeNames[i];
}

TEST(NamedTypeSources, TheEngineLooksUpNoTypeNameOutsideTheList) {
  // A literal name handed to a type lookup would escape the start-up check.
  const std::regex literal(R"(MobjNumForName\s*\(\s*")");
  std::vector<std::string> found;
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(MOX_TESTS_DIR) / ".." / "src")) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int32_t number = 1; std::getline(in, line); number++)
      if (std::regex_search(line, literal)) found.push_back(entry.path().filename().string() + ":" + std::to_string(number));
  }
  EXPECT_EQ(found, std::vector<std::string>{}) << "use Info_NamedType and list the name in world/info_namedtypes.h";
}

}  // namespace
