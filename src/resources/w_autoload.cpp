/*
 * Does two start-up jobs once the lump directory is filled. One feeds the tokens of the AUTOLOAD
 * lumps to the archive file system. The other walks the archive entries, collects lump names for
 * sounds the directory lacks, and packs one silent placeholder per name into a WAD that is then
 * runtime-loaded. Archives have to be added before the sound job, since it works from the entries
 * known at that time.
 */
#include "resources/w_autoload.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_sha1.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "resources/i_tmpfiles.h"
#include "resources/m_lebytes.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

namespace {

bool IsSoundExtension(const std::string& ext) {
  static const char* const kSounds[] = {".WAV", ".OGG", ".FLAC", ".OGA", ".AU", ".VOC", ".SND"};
  for (const char* sound : kSounds)
    if (ext == sound) return true;
  return false;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

// The lump name a sound entry needs, or "" when it needs none. The duplicate
// test sees the name before "DS" is put in front.
std::string PlaceholderName(const std::string& fullname, const std::vector<std::string>& collected) {
  if (!IsSoundExtension(ExtractExt(fullname))) return "";
  std::string name = TextBeforeChar(FileNamePart(fullname), '.');
  // A "DS" in front is dropped here and put back below when it fits: SOUNDS/DSPISTOL.OGG gives
  // PISTOL, then DSPISTOL. A bare name of 7 or 8 characters stays as it is, as the prefix would
  // take it past the 8 characters of a lump name.
  if (name.size() > 2 && TextStartsWith("DS", name)) name.erase(0, 2);
  if (name.size() > 8 || Contains(collected, name)) return "";
  if (W_CheckNumForName(name) >= 0) return "";
  if (name.size() <= 6) {
    name = "DS" + name;
    if (W_CheckNumForName(name) >= 0) return "";
  }
  return name;
}

void AddPlaceholder(TWadWriter& wad, const std::string& name) {
  constexpr uint16_t kFormat = 3;
  constexpr uint16_t kRate = 11025;
  uint8_t lump[PK3SOUND_LUMPSIZE];
  // Low byte first whatever the host's byte order: the rate 11025 is stored as 17, 43.
  lump[0] = kFormat & 255;
  lump[1] = kFormat >> 8;
  lump[2] = kRate & 255;
  lump[3] = kRate >> 8;
  PutLE32(lump + 4, PK3SOUND_SAMPLES);
  std::memset(lump + 8, 128, PK3SOUND_SAMPLES);
  wad.AddData(name, lump, PK3SOUND_LUMPSIZE);
}

}  // namespace

void W_AutoLoadPakFiles() {
  const name8_t autoload = stringtochar8("AUTOLOAD");
  for (int32_t lump = 0; lump < numlumps; lump++)
    if (W_GetNameForNum(lump) == autoload) W_ParseAutoLoadText(W_TextLumpNum(lump));
}

void W_ParseAutoLoadText(std::string_view text) {
  TScriptEngine sc(text);
  while (sc.GetString()) {
    const std::string name = sc.CurrentToken();
    if (!PAK_RefusedDataName(name, "W_ParseAutoLoadText()")) PAK_AddFile(name);
  }
}

void W_InitPK3Sounds() {
  std::vector<std::string> names;
  PAK_ForEachEntryName([&names](const std::string& fullname) {
    // The extension test knows upper case only, so the entry name is folded first.
    const std::string name = PlaceholderName(UpperCaseAscii(fullname), names);
    if (!name.empty()) names.push_back(name);
  });
  if (names.empty()) return;

  TWadWriter wad;
  for (const std::string& name : names) AddPlaceholder(wad, name);
  TDMemoryStream bytes;
  wad.SaveToStream(bytes);

  std::string folder = M_CDROMPath("DATA\\");
  MakeDir(folder);
  folder += "TMP\\";
  MakeDir(folder);
  // The hash of the WAD's bytes names the file, so equal contents give the same path.
  const std::string path =
      folder + "pk3sounds_" + MakeIdentifier(SHA1BufferText(bytes.Data(), bytes.Size())) + ".wad";
  if (!SaveStreamToFile(bytes, path)) {
    I_Warning("W_InitPK3Sounds(): Can not write %s\r\n", path);
    return;
  }
  W_RuntimeLoad(path, false);
  I_DeclareTempFile(path);
}
