// Any bytes as both a "TARNOINF" alias lump and an "AUTOLOAD" archive list
// in a lump directory of three other lumps: the alias table is built and
// asked for every word of the text, and each listed archive is added, named
// relative to a folder holding a small WAD "extra.wad" and a folder
// "folder" with one file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "Base/sc_engine.h"
#include "fuzz_folder.h"
#include "fuzz_lumps.h"
#include "resources/pak_manager.h"
#include "resources/w_aliases.h"
#include "resources/w_autoload.h"
#include "resources/w_wadwriter.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  fuzzfolder::Make("fuzz_lumplists");
  std::filesystem::create_directories(fuzzfolder::Folder() / "folder");
  TWadWriter wad;
  wad.AddString("EXTRA", "extra lump");
  wad.AddString("DSEXTRA", "sound");
  TDMemoryStream stream;
  wad.SaveToStream(stream);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.Seek(0, 0);
  stream.Read(bytes.data(), stream.Size());
  fuzzfolder::Write("extra.wad", bytes);
  fuzzfolder::Write("folder/inside.txt", "inside");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  W_ShutDown();
  for (const char* name : {"MAP01", "PALETTE", "TITLEPIC"}) fuzzlumps::AddLump(name, name, 4);
  fuzzlumps::AddLump("TARNOINF", data, size);
  fuzzlumps::AddLump("AUTOLOAD", data, size);
  W_InitLumpHash();
  try {
    fuzzfolder::TInFolder in;
    TZ_InitTarnoAlias();
    TScriptEngine words(text);
    while (words.GetString()) {
      const std::string word = words.CurrentToken();
      const int32_t lump = W_CheckNumForName(word);
      if (lump < -1 || lump >= numlumps || TZ_FindTarnoAlias(word) >= numlumps) __builtin_trap();
    }
    PAK_InitFileSystem();
    W_AutoLoadPakFiles();
    PAK_AddPendingFiles();
  } catch (const TFuzzFatal&) {
  }
  PAK_ShutDown();
  TZ_ShutDownTarnoAlias();
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
