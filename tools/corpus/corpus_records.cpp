// Records and blocks of savegames and demos, written by the engine's own
// writers: a demo, a player, a map object with parameters, the overlay's
// block, the score table, and the structured inputs of the chat, lightmap,
// run-length and game-API targets.
#include <cstring>
#include <filesystem>

#include "Base/m_paths.h"
#include "corpus_out.h"
#include "game/g_demofile.h"
#include "game/ps_overlaydrawer.h"
#include "game/tz_scores.h"
#include "world/m_rle.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"
#include "world/p_player.h"
#include "world/p_playerbytes.h"
#include "world/p_saveblocks.h"

namespace {

// A header, 40 tics of flying, turning and firing, the end marker.
std::vector<uint8_t> Demo(uint8_t players) {
  demoheader_t header;
  header.skill = 2;
  header.seed = 7;
  for (int i = 0; i < 4; i++) header.present[i] = (players >> i) & 1;
  std::vector<uint8_t> out(DEMOHEADERSIZE);
  G_WriteDemoHeader(header, out.data());
  for (int tic = 0; tic < 40; tic++)
    for (int p = 0; p < 4; p++) {
      if (!header.present[p]) continue;
      ticcmd_t cmd{};
      cmd.forwardmove = static_cast<int8_t>(tic < 20 ? 25 : -10);
      cmd.sidemove = static_cast<int8_t>(p * 4);
      cmd.angleturn = static_cast<int16_t>(tic * 64);
      cmd.buttons = static_cast<uint8_t>(tic % 8 == 0 ? 1 : 0);
      uint8_t bytes[DEMOCMDSIZE];
      G_EncodeDemoCommand(cmd, bytes);
      out.insert(out.end(), bytes, bytes + DEMOCMDSIZE);
    }
  out.push_back(DEMOMARKER);
  return out;
}

std::vector<uint8_t> PlayerRecord() {
  player_t player{};
  player.playerstate = PST_LIVE;
  player.health = 100;
  player.readyweapon = static_cast<weapontype_t>(1);
  player.pendingweapon = wp_nochange;
  player.weaponowned[0] = player.weaponowned[1] = 1;
  player.ammo[0] = 50;
  player.maxammo[0] = 200;
  std::strcpy(player.message, "Shields up");
  std::strcpy(player.playername, "PILOT");
  std::vector<uint8_t> out(PLAYERRECORDBYTES);
  P_WritePlayerRecord(player, out.data());
  return out;
}

// A record whose parameters follow, and its two nodes.
std::vector<uint8_t> MobjRecord() {
  mobj_t mo{};
  mo.x = 128 << 16;
  mo.y = 64 << 16;
  mo.angle = 0x40000000;
  mo.type = 3;
  mo.tics = 5;
  mo.state = 100;
  mo.prevstate = 99;
  mo.health = 40;
  mobjcustomparam_t second{5, "SPEED", 12, nullptr};
  mobjcustomparam_t first{4, "MODE", 2, &second};
  mo.customparams = &first;
  std::vector<uint8_t> out(MOBJ_RECORD_SIZE + 2 * MOBJ_PARAM_NODE_SIZE);
  P_WriteMobjRecord(mo, out.data());
  P_WriteMobjParamNode(first, out.data() + MOBJ_RECORD_SIZE);
  P_WriteMobjParamNode(second, out.data() + MOBJ_RECORD_SIZE + MOBJ_PARAM_NODE_SIZE);
  return out;
}

// Text, pixel, rectangle and line items, then the glyph picture.
std::string OverlayBlock(const std::string& glyph) {
  TOverlayDrawer drawer;
  drawer.AddLeftText(70, "SCORE 100", 10, 10);
  drawer.AddCenterText(35, "WARNING", 160, 100);
  drawer.AddPixel(10, 255, 0, 0, 5, 5);
  drawer.AddRect(20, 0, 255, 0, 20, 20, 60, 40);
  drawer.AddLine(20, 0, 0, 255, 0, 199, 319, 0);
  TSaveWriter writer;
  drawer.SaveToBuffer(writer);
  return CO_Text(writer.Bytes()) + glyph;
}

// The table the game writes after one result has entered it.
std::string ScoreTable() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mox_corpus_scores";
  std::filesystem::create_directories(folder);
  I_SetWritableBaseFolder(folder.string());
  TZ_LoadScoreTable();
  player_t player{};
  std::strcpy(player.playername, "ACE");
  TZ_UpdateScoreTable(player, 1, 1, 2);
  TZ_SaveScoreTable();
  const std::string bytes = CO_ReadFile((folder / "Tarno.sco").string());
  std::filesystem::remove_all(folder);
  return bytes;
}

std::string Float32(float f) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &f, 4);
  return out;
}

// The camera, then a light, a shadow and a copy of the shadow.
std::string LightList() {
  std::string out = CO_Lengths({16 * 100, 16 * 50, 16 * 40, 0, 0});
  for (uint8_t kind : {0, 1, 3}) {
    out += static_cast<char>(kind);
    for (float f : {8.0f, -16.0f, 4.0f, 64.0f, 1.0f, 0.5f, 0.25f}) out += Float32(f);
  }
  return out;
}

std::string RunLengthCoded() {
  std::vector<uint8_t> plain(300, 7);
  for (size_t i = 100; i < 200; i++) plain[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> coded(static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(plain.size()))));
  coded.resize(static_cast<size_t>(M_RLECompress(plain.data(), coded.data(), static_cast<int32_t>(plain.size()))));
  // The room counts threes of bytes.
  return CO_Lengths({plain.size() / 3}) + CO_Text(coded);
}

// Chat: the talk key, a message typed, Enter; then the other players' bytes.
std::string HudChat() {
  std::string out = "\x80t";
  for (char c : std::string("HELLO")) out += std::string("\x80", 1) + c;
  out += "\x80\x0d";
  for (char c : std::string("HI\x0d")) out += std::string("\x01", 1) + c;
  for (char c : std::string("GG")) out += std::string("\x02", 1) + c;
  return out;
}

}  // namespace

void CO_AddRecords(TCorpusOut& out) {
  out.Put("fuzz_demo", "solo.lmp", Demo(1));
  out.Put("fuzz_demo", "two.lmp", Demo(5));
  out.Put("fuzz_demo", "demo1.lmp", CO_FreedoomLump("DEMO1", 1200));
  out.Put("fuzz_playerrecord", "player.bin", PlayerRecord());
  out.Put("fuzz_mobjrecord", "mobj.bin", MobjRecord());
  out.Put("fuzz_overlayblock", "items.bin", OverlayBlock(CO_FreedoomLump("STTNUM0")));
  out.Put("fuzz_scoretable", "tarno.sco", ScoreTable());
  out.Put("fuzz_hudchat", "chat.bin", HudChat());
  out.Put("fuzz_lightmap", "lights.bin", LightList());
  out.Put("fuzz_rle", "runs.bin", RunLengthCoded());
  std::string calls;
  for (int i = 0; i < 96; i++) calls += static_cast<char>(i * 37 + 11);
  out.Put("fuzz_gameapi", "calls.bin", calls);
  // Names in the first half; states patched by the second.
  const std::string names = "SHIP\nTNT1\nDrone\nHover\nZT00\nMissile\n";
  std::string patches;
  for (int i = 0; i < 4; i++) patches += std::string("\x02\x00\x00\x00\x01\x00\x00\x00", 8);
  patches.resize(names.size(), '\0');
  out.Put("fuzz_infotables", "names.bin", names + patches);
}
