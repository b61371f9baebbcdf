// Arbitrary bytes as a material file, its pictures looked up in an archive
// of small pictures (on disk, names are refused or looked for from the
// working folder, which is left as it is so that a relative corpus folder
// still names the corpus).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../tests/resources/pak_fixtures.h"
#include "fuzz_picture.h"
#include "resources/pak_manager.h"
#include "resources/t_material.h"

namespace {

// A 2 x 2 24-bit TGA.
std::string Tga() {
  std::string t(2, '\0');
  t += '\2';
  t += std::string(9, '\0');
  pakfix::LE16(t, 2);
  pakfix::LE16(t, 2);
  t += '\x18';
  t += '\0';
  return t + std::string(12, '\x55');
}

// A PACK archive of a picture and two materials that name each other.
void MakeArchive(const std::string& path) {
  pakfix::WriteFile(path, pakfix::PackBytes({{"A.TGA", Tga()},
                                             {"M.MATERIAL", "texture=n\r\nalpha=a\r\n"},
                                             {"N.MATERIAL", "texture=m\r\n"}}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TTextureManager* reader = [] {
    PrintHook = fuzzpic::Discard;
    char folder[] = "/tmp/fuzz_material.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    const std::string archive = std::string(folder) + "/pictures.pak";
    MakeArchive(archive);
    PAK_InitFileSystem();
    pakmanager->AddFile(archive);
    T_Init();
    return T_FindTextureManager(".MATERIAL");
  }();
  fuzzpic::Run(*reader, data, size);
  return 0;
}
