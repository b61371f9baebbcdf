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
#include "game/d_renderer.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/g_save.h"
#include "game/g_texts.h"
#include "game/mn_thumbnail.h"
#include "render_soft/core/r_view.h"
#include "world/p_levelinfo.h"
#include "world/p_saveblocks.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"

namespace {

// Length of the compared text only; the header's version field is longer and padded with spaces.
constexpr int32_t VERSIONTEXTSIZE = 11;  // "version 205"
constexpr const char* OLDVERSIONTEXT = "version 204";

std::string VersionText(int32_t version) { return FormatText("version %d", version); }

// Appends the bytes; false when the file took fewer.
bool Append(const std::string& file, const std::vector<uint8_t>& bytes) {
  // A block may be empty, which counts as written.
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
    // Blocks go out one at a time in enum order, which is also the order the loader reads them in.
    // The first failed write ends the loop.
    for (int32_t b = 0; ok && b < NUMSAVEBLOCKS; b++) {
      // The same writer serves every block, so it must be emptied or the earlier bytes would be
      // written again.
      block.Clear();
      P_ArchiveBlock(static_cast<saveblock_t>(b), block);
      // The loader expects the end byte after the last block, so SB_OVERLAY has to stay last in
      // the enum.
      if (b == SB_OVERLAY) block.Put8(SAVEGAMEEND);
      ok = Append(tmp, block.Bytes());
    }
  } catch (const std::bad_alloc&) {
    DeleteFileIfExists(tmp);
    I_Error("G_DoSaveGame(): Savegame buffer overrun");
  }
  // The rename is tried only after every write succeeded; if it fails too, the temporary file is
  // removed below.
  if (ok) ok = std::rename(I_NativePath(tmp).c_str(), I_NativePath(file).c_str()) == 0;
  if (!ok) {
    DeleteFileIfExists(tmp);
    I_Warning("G_DoSaveGame(): Can not write %s\r\n", file);
  }
  return ok;
}

bool Damaged(const std::string& file) {
  I_Warning("G_DoLoadGame(): Saved game %s is damaged.\r\n", file);
  return false;
}

}  // namespace

// Lays out the fixed header: description, version, thumbnail, skill, episode, map, player flags
// and time. G_ParseSaveGameHeader reads by the same offsets, so the two must change together.
std::string G_SaveGameHeaderBytes(const savegameheader_t& h) {
  std::string out(SAVEHEADERSIZE, '\0');
  // A longer description is cut at 23 bytes. One that fills the field has no terminating zero,
  // which is why the parser limits its length search.
  std::memcpy(out.data(), h.description.data(), std::min<size_t>(h.description.size(), SAVESTRINGSIZE));
  std::string version = VersionText(h.version);
  version.resize(VERSIONSIZE, ' ');
  std::memcpy(out.data() + SAVESTRINGSIZE, version.data(), VERSIONSIZE);
  std::memcpy(out.data() + SAVESTRINGSIZE + VERSIONSIZE, menuthumbnail.data(), SAVETHUMBNAILSIZE);
  size_t pos = SAVESTRINGSIZE + VERSIONSIZE + SAVETHUMBNAILSIZE;
  out[pos++] = static_cast<char>(h.skill);
  out[pos++] = static_cast<char>(h.episode);
  out[pos++] = static_cast<char>(h.map);
  for (bool present : h.present) out[pos++] = present ? 1 : 0;
  // The time is stored in three bytes, highest first: 70000 tics become 1, 17 and 112. Bits above
  // the 24th are lost.
  out[pos++] = static_cast<char>(h.leveltime >> 16);
  out[pos++] = static_cast<char>(h.leveltime >> 8);
  out[pos++] = static_cast<char>(h.leveltime);
  return out;
}

saveparse_t G_ParseSaveGameHeader(const uint8_t* data, size_t size, savegameheader_t& h, std::string& versiontext) {
  h = savegameheader_t{};
  versiontext.clear();
  // The version text ends at byte 34, so this much is needed before it can be read. The full
  // header length is checked only once the version is known to be supported.
  if (size < SAVESTRINGSIZE + VERSIONTEXTSIZE) return SAVE_SHORT;
  versiontext.assign(reinterpret_cast<const char*>(data) + SAVESTRINGSIZE, VERSIONTEXTSIZE);
  if (versiontext == VersionText(SAVEGAMEVERSION)) h.version = SAVEGAMEVERSION;
  else if (versiontext == OLDVERSIONTEXT) h.version = 204;
  else return SAVE_BADVERSION;
  if (size < static_cast<size_t>(SAVEHEADERSIZE)) return SAVE_DAMAGED;
  const char* text = reinterpret_cast<const char*>(data);
  h.description.assign(text, strnlen(text, SAVESTRINGSIZE));
  // The thumbnail is skipped; loading doesn't need it.
  const uint8_t* p = data + SAVESTRINGSIZE + VERSIONSIZE + SAVETHUMBNAILSIZE;
  h.skill = *p++;
  h.episode = *p++;
  h.map = *p++;
  for (bool& present : h.present) present = *p++ != 0;
  h.leveltime = p[0] << 16 | p[1] << 8 | p[2];
  return SAVE_OK;
}

void G_DoSaveSlot() {
  if (savegameslot == CONSOLESAVESLOT) {
    G_DoSaveGame(consolesavename);
    // An empty name makes G_TicCommandSave ignore a later console save that another node asked
    // for.
    consolesavename.clear();
  } else G_DoSaveGame(M_CDROMPath(G_SaveSlotPrefix() + FormatText("%d.sav", savegameslot)));
}

// Returns whether the file was written. The request and description are cleared either way, so a
// failed save isn't tried again by itself; only the message depends on success.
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
  if (saved) G_SetConsoleMessage(G_Text(GT_GGSAVED));
  // The menu and its messages were drawn over the border.
  D_RequestBorderRebuild();
  return saved;
}

// Goes from cheap checks to the full walk, and each step relies on the one before: the header
// gives the players and map, and the map gives the lumps the blocks are checked against.
bool G_CheckSaveGame(const std::string& file, const uint8_t* data, size_t size, savegameheader_t& header) {
  std::string versiontext;
  switch (G_ParseSaveGameHeader(data, size, header, versiontext)) {
    case SAVE_SHORT:
      I_Warning("G_DoLoadGame(): Saved game is from an unsupported version.\r\n");
      return false;
    case SAVE_BADVERSION:
      I_Warning("G_DoLoadGame(): Saved game is from an unsupported version: %s!\r\n", versiontext);
      return false;
    case SAVE_DAMAGED:
      return Damaged(file);
    case SAVE_OK:
      break;
  }
  // A file without this machine's player would leave the console with nobody to control.
  if (!header.present[consoleplayer]) {
    I_Warning("G_DoLoadGame(): Saved game %s has no console player.\r\n", file);
    return false;
  }
  const gamemap_t played = G_NewGameMap(header.episode, header.map);
  const std::string map = P_GetMapName(played.episode, played.map);
  // The blocks are checked against the map's lumps: without them nothing is.
  if (!G_NewGameMapLoadable(header.episode, header.map)) {
    I_Warning("G_DoLoadGame(): Can not load map %s of %s.\r\n", map, file);
    return false;
  }
  // Set before the walk, so the block checks know which players the file holds.
  P_SetSaveGamePlayers(header.present);
  // One reader passes through all the blocks, each starting where the one before it ended.
  TSaveReader in(data, size, SAVEHEADERSIZE);
  bool whole = true;
  for (int32_t b = 0; whole && b < NUMSAVEBLOCKS; b++)
    whole = P_CheckBlock(static_cast<saveblock_t>(b), in, header.version, map);
  // Get8 runs only if every block passed. Overrun is asked after it, because the end byte itself
  // may lie past the end of the file.
  if (!whole || in.Get8() != SAVEGAMEEND || in.Overrun()) return Damaged(file);
  return true;
}

void G_DoLoadGame() {
  // Cleared before anything can fail, so a bad file isn't tried again.
  gamerequest = ga_nothing;
  const std::string file = G_SaveFileName(savename);
  if (!IsFile(file)) {
    I_Warning("Can not open %s\r\n", file);
    return;
  }
  const std::vector<uint8_t> buffer = M_ReadFileBytes(file);
  savegameheader_t header;
  // Everything up to here only reads and checks, so a failure returns with the running game
  // intact.
  if (!G_CheckSaveGame(file, buffer.data(), buffer.size(), header)) return;
  // From here on the file is known whole: the running game gives way to it.
  for (int32_t i = 0; i < MAXPLAYERS; i++) playeringame[i] = header.present[i];
  // Set only around the new game: it keeps the seed in force and makes the level open without a
  // briefing.
  loadinggame = true;
  G_StartNewGame(header.skill, header.episode, header.map);
  loadinggame = false;
  // Restored after the level has been set up, so the start of the level can't overwrite the saved
  // time.
  leveltime = header.leveltime;
  // A second reader starts again behind the header, since the checker's own reader has been used
  // up. The blocks are applied to the freshly loaded level in the order they were saved.
  TSaveReader in(buffer.data(), buffer.size(), SAVEHEADERSIZE);
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) P_UnArchiveBlock(static_cast<saveblock_t>(b), in, header.version);
  // A reader that strays from its checker's walk.
  if (in.Get8() != SAVEGAMEEND || in.Overrun()) I_Error("G_DoLoadGame(): Bad savegame");
  // A pending view size change is carried out now, before the border is rebuilt.
  if (viewsizepending) D_ExecuteViewSizeChange();
  P_LevelInfoChangeMusic();
  D_RequestBorderRebuild();
}
