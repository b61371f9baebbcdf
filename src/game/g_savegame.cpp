// The savegame file: header, blocks in their order, end byte.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_format.h"
#include "Base/m_paths.h"
#include "Base/m_wholefile.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/g_save.h"
#include "world/p_levelinfo.h"
#include "world/p_saveblocks.h"
#include "world/p_ticker.h"

namespace {

constexpr int32_t VERSIONTEXTSIZE = 11;  // "version 205"
constexpr const char* OLDVERSIONTEXT = "version 204";

std::string VersionText(int32_t version) { return FormatText("version %d", version); }

// Appends the bytes; false when the file took fewer.
bool Append(const std::string& file, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return true;
  const auto size = static_cast<int32_t>(bytes.size());
  return M_AppendFile(file, bytes.data(), size) == size;
}

// The whole save goes to "<file>.tmp" and replaces the slot only once every
// write worked, so a failed save never destroys the old one.
bool WriteSaveFile(const std::string& file, const std::string& header) {
  const std::string tmp = file + ".tmp";
  bool ok = M_WriteFile(tmp, header.data(), static_cast<int32_t>(header.size()));
  TSaveWriter block;
  try {
    for (int32_t b = 0; ok && b < NUMSAVEBLOCKS; b++) {
      block.Clear();
      P_ArchiveBlock(static_cast<saveblock_t>(b), block);
      if (b == SB_OVERLAY) block.Put8(SAVEGAMEEND);
      ok = Append(tmp, block.Bytes());
    }
  } catch (const std::bad_alloc&) {
    DeleteFileIfExists(tmp);
    I_Error("G_DoSaveGame(): Savegame buffer overrun");
  }
  if (ok) ok = std::rename(I_NativePath(tmp).c_str(), I_NativePath(file).c_str()) == 0;
  if (!ok) {
    DeleteFileIfExists(tmp);
    I_Warning("G_DoSaveGame(): Can not write %s\r\n", file);
  }
  return ok;
}

}  // namespace

std::string G_SaveGameHeaderBytes(const savegameheader_t& h) {
  std::string out(SAVEHEADERSIZE, '\0');
  std::memcpy(out.data(), h.description.data(), std::min<size_t>(h.description.size(), SAVESTRINGSIZE));
  std::string version = VersionText(h.version);
  version.resize(VERSIONSIZE, ' ');
  std::memcpy(out.data() + SAVESTRINGSIZE, version.data(), VERSIONSIZE);
  // The thumbnail stays zero until the menus make one.
  size_t pos = SAVESTRINGSIZE + VERSIONSIZE + SAVETHUMBNAILSIZE;
  out[pos++] = static_cast<char>(h.skill);
  out[pos++] = static_cast<char>(h.episode);
  out[pos++] = static_cast<char>(h.map);
  for (bool present : h.present) out[pos++] = present ? 1 : 0;
  out[pos++] = static_cast<char>(h.leveltime >> 16);
  out[pos++] = static_cast<char>(h.leveltime >> 8);
  out[pos++] = static_cast<char>(h.leveltime);
  return out;
}

saveparse_t G_ParseSaveGameHeader(const uint8_t* data, size_t size, savegameheader_t& h, std::string& versiontext) {
  h = savegameheader_t{};
  versiontext.clear();
  if (size < SAVESTRINGSIZE + VERSIONTEXTSIZE) return SAVE_SHORT;
  versiontext.assign(reinterpret_cast<const char*>(data) + SAVESTRINGSIZE, VERSIONTEXTSIZE);
  if (versiontext == VersionText(SAVEGAMEVERSION)) h.version = SAVEGAMEVERSION;
  else if (versiontext == OLDVERSIONTEXT) h.version = 204;
  else return SAVE_BADVERSION;
  // The header and at least the end byte.
  if (size < static_cast<size_t>(SAVEHEADERSIZE) + 1) return SAVE_SHORT;
  const char* text = reinterpret_cast<const char*>(data);
  h.description.assign(text, strnlen(text, SAVESTRINGSIZE));
  const uint8_t* p = data + SAVESTRINGSIZE + VERSIONSIZE + SAVETHUMBNAILSIZE;
  h.skill = *p++;
  h.episode = *p++;
  h.map = *p++;
  for (bool& present : h.present) present = *p++ != 0;
  h.leveltime = p[0] << 16 | p[1] << 8 | p[2];
  return SAVE_OK;
}

void G_DoSaveSlot() {
  if (savegameslot == CONSOLESAVESLOT) G_DoSaveGame(consolesavename);
  else G_DoSaveGame(M_CDROMPath(FormatText("gamesav%d.sav", savegameslot)));
}

bool G_DoSaveGame(std::string_view name) {
  const std::string file = G_SaveFileName(name);
  savegameheader_t header;
  header.description = savedescription;
  header.skill = static_cast<uint8_t>(gameskill);
  header.episode = static_cast<uint8_t>(gameepisode);
  header.map = static_cast<uint8_t>(gamemap);
  for (int32_t i = 0; i < MAXPLAYERS; i++) header.present[i] = playeringame[i];
  header.leveltime = leveltime;
  const bool saved = WriteSaveFile(file, G_SaveGameHeaderBytes(header));
  gamerequest = ga_nothing;
  savedescription.clear();
  if (saved) G_SetConsoleMessage("game saved.");
  return saved;
}

void G_DoLoadGame() {
  gamerequest = ga_nothing;
  const std::string file = G_SaveFileName(savename);
  if (!IsFile(file)) {
    I_Warning("Can not open %s\r\n", file);
    return;
  }
  const std::vector<uint8_t> buffer = M_ReadFileBytes(file);
  savegameheader_t header;
  std::string versiontext;
  switch (G_ParseSaveGameHeader(buffer.data(), buffer.size(), header, versiontext)) {
    case SAVE_SHORT:
      I_Warning("G_DoLoadGame(): Saved game is from an unsupported version.\r\n");
      return;
    case SAVE_BADVERSION:
      I_Warning("G_DoLoadGame(): Saved game is from an unsupported version: %s!\r\n", versiontext);
      return;
    case SAVE_OK:
      break;
  }
  for (int32_t i = 0; i < MAXPLAYERS; i++) playeringame[i] = header.present[i];
  loadinggame = true;
  G_StartNewGame(header.skill, header.episode, header.map);
  loadinggame = false;
  leveltime = header.leveltime;
  TSaveReader in(buffer.data(), buffer.size(), SAVEHEADERSIZE);
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) P_UnArchiveBlock(static_cast<saveblock_t>(b), in, header.version);
  if (in.Get8() != SAVEGAMEEND || in.Overrun()) I_Error("G_DoLoadGame(): Bad savegame");
  P_LevelInfoChangeMusic();
}
