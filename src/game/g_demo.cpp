#include "game/g_demo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/g_vanilla.h"
#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_random.h"
#include "Base/m_wholefile.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/d_title.h"
#include "game/g_demofile.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/tz_actions.h"

std::string demoname;
bool singledemo = false;
bool timingdemo = false;
bool netdemo = false;
bool olddemomode = false;

namespace {

// The version byte of the demo played back.
int32_t playedversion = DEMOVERSION;

constexpr int32_t DEFAULTDEMOSIZE = 512 * 1024;
constexpr int32_t DEMOGROWTH = 512 * 1024;
// Room the recorder keeps before the buffer's end.
constexpr int32_t DEMOSLACK = 30;
constexpr int32_t QUITKEY = 'q';
// The old demos' cut after the console player's death.
constexpr int32_t VANILLACUT = 560;

// The recording buffer, or an owned copy of the demo being played.
std::vector<uint8_t> demobuffer;
size_t demopos = 0;
// Playback: where the commands start and end (the end marker or the data's end).
size_t democmdstart = 0;
size_t democmdend = 0;
bool vanillacut = false;
// -1: the demo is a file.
int32_t demolump = -1;
// A timed demo is looked up when its playback starts, after the start-up
// added its file.
bool timedlookup = false;
// singletics before a timed demo asked for one tic per pass.
bool singleticsbefore = false;
bool playbackended = false;

// The settings a demo's header overrides, given back when playback ends.
struct TKeptSettings {
  bool randommonsters;
  int32_t drones;
  int32_t dogjumping;
};
TKeptSettings kept;
bool settingskept = false;
// Demos found missing: the title loop asks for them on every cycle.
std::vector<std::string> missingdemos;

// Allocation is retried at three quarters until it succeeds.
void AllocateBuffer(int32_t size) {
  for (;;) {
    try {
      demobuffer.assign(static_cast<size_t>(size), 0);
      return;
    } catch (const std::bad_alloc&) {
      size = size / 4 * 3;
      if (size <= DEMOHEADERSIZE + DEMOSLACK) throw;
    }
  }
}

void RestoreSettings() {
  compatibilitymode = savedcompatibilitymode;
  if (!settingskept) return;
  spawnrandommonsters = kept.randommonsters;
  helperdrones = kept.drones;
  dog_jumping = kept.dogjumping;
  settingskept = false;
}

void ClearPlayback() {
  demobuffer.clear();
  demobuffer.shrink_to_fit();
  demopos = democmdstart = democmdend = 0;
  demoplayback = false;
  olddemomode = vanillacut = false;
  netdemo = false;
}

// Whether the file name (not its folders) has an extension.
bool HasDot(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return name.find('.', slash == std::string_view::npos ? 0 : slash + 1) != std::string_view::npos;
}

bool IsLumpName(std::string_view name) {
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? name.size() <= 8 : dot < 8;
}

std::vector<uint8_t> DemoBytes() {
  if (demolump < 0) return M_ReadFileBytes(demoname);
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(W_LumpLength(demolump), 0)));
  if (!bytes.empty()) W_ReadLump(demolump, bytes.data());
  return bytes;
}

// The lump of the name's first 8 characters, else the file of the whole name;
// with neither, the lump look-up's fatal error.
void FindTimedDemo() {
  timedlookup = false;
  const std::string lumpname = G_DemoFileBase(demoname).substr(0, 8);
  demolump = W_CheckNumForName(lumpname);
  if (demolump >= 0) return;
  const std::string file = HasDot(demoname) ? demoname : demoname + ".lmp";
  if (IsFile(file)) demoname = file;
  else demolump = W_GetNumForName(lumpname);
}

// The first command position holding the end marker, else the data's end.
size_t CommandEnd(size_t start, size_t step) {
  for (size_t p = start; p < demobuffer.size(); p += step)
    if (demobuffer[p] == DEMOMARKER) return p;
  return demobuffer.size();
}

// Old demos give up on a dead console player: the rest, up to the marker and
// at most 560 bytes, is cleared, and a longer rest ends at 560.
void CutAfterDeath() {
  vanillacut = true;
  const size_t limit = std::min(demobuffer.size(), demopos + VANILLACUT);
  size_t p = demopos;
  for (; p < limit; p += VANILLACMDSIZE) {
    if (demobuffer[p] == DEMOMARKER) return;
    std::fill(demobuffer.begin() + p, demobuffer.begin() + std::min(p + VANILLACMDSIZE, limit), 0);
  }
  if (p < demobuffer.size()) {
    demobuffer[p] = DEMOMARKER;
    democmdend = std::min(democmdend, p);
  }
}

}  // namespace

bool G_FinishDemoRecording() {
  if (!demorecording) return false;
  demorecording = false;
  // A flag set without a recording begun has nothing to keep.
  if (demobuffer.empty()) return false;
  if (demopos >= demobuffer.size()) demobuffer.resize(demopos + 1);
  demobuffer[demopos++] = DEMOMARKER;
  const bool written = M_WriteFile(demoname, demobuffer.data(), static_cast<int32_t>(demopos));
  if (!written) I_Warning("G_CheckDemoStatus(): Can not write demo %s\r\n", demoname);
  return written;
}

bool G_CheckDemoStatus() {
  if (timingdemo) {
    timingdemo = false;
    singletics = false;
    ClearPlayback();
    RestoreSettings();
    const int32_t realtics = I_GetTics() - levelstarttime;
    if (realtics <= 0) I_Error("G_CheckDemoStatus(): timed %d gametics in %d realtics", gametic, realtics);
    I_Error("G_CheckDemoStatus(): timed %d gametics in %d realtics\r\n(%3.2ffps)", gametic, realtics,
            static_cast<double>(gametic) / realtics * 35.0);
  }
  if (demorecording) {
    G_FinishDemoRecording();
    I_Error("G_CheckDemoStatus(): Demo %s recorded", demoname);
  }
  if (demoplayback) {
    ClearPlayback();
    RestoreSettings();
    playbackended = true;
    if (singledemo) {
      I_PostQuit();
      return true;
    }
    G_ResetToSinglePlayer();
    advancetitle = true;
    return true;
  }
  return false;
}

bool G_PlaybackEnded() { return playbackended; }

void G_ClearPlaybackEnd() { playbackended = false; }

void G_StartDemoRecording(std::string_view name) {
  usergame = false;
  demoname = std::string(name);
  if (!HasDot(demoname)) demoname += ".lmp";
  int32_t size = DEFAULTDEMOSIZE;
  if (const int i = M_FindParam("-maxdemo"); M_HasParamValue(i))
    size = std::clamp(std::atoi(ArgList[i + 1].c_str()), 1, 1 << 20) * 1024;
  AllocateBuffer(size);
  demopos = 0;
  demorecording = true;
  // Demos always run with the actions bound.
  I_InitInfo(true);
}

void G_BeginDemoRecording() {
  demoheader_t header;
  header.skill = static_cast<uint8_t>(gameskill);
  header.episode = static_cast<uint8_t>(gameepisode);
  header.map = static_cast<uint8_t>(gamemap);
  header.deathmatch = static_cast<uint8_t>(deathmatch);
  header.respawn = respawnparm;
  header.fast = fastparm;
  header.nomonsters = nomonsters;
  header.compatibility = compatibilitymode;
  header.randommonsters = spawnrandommonsters;
  header.seed = static_cast<uint8_t>(RandomSeed);
  header.helperdrones = static_cast<uint8_t>(helperdrones);
  header.dogjumping = static_cast<uint8_t>(dog_jumping);
  header.consoleplayer = static_cast<uint8_t>(consoleplayer);
  for (int32_t i = 0; i < MAXPLAYERS; i++) header.present[i] = playeringame[i];
  if (demobuffer.size() < static_cast<size_t>(DEMOHEADERSIZE + DEMOSLACK)) AllocateBuffer(DEFAULTDEMOSIZE);
  G_WriteDemoHeader(header, demobuffer.data());
  demopos = DEMOHEADERSIZE;
}

void G_WriteDemoTicCommand(ticcmd_t& cmd) {
  if (G_KeyDown(QUITKEY)) {
    G_CheckDemoStatus();
    return;
  }
  if (!demorecording) return;
  uint8_t* record = demobuffer.data() + demopos;
  G_EncodeDemoCommand(cmd, record);
  // Within the slack of the end the buffer grows, so the next record and
  // the end marker always fit.
  if (demopos + DEMOCMDSIZE + DEMOSLACK > demobuffer.size()) {
    try {
      demobuffer.resize(demobuffer.size() + DEMOGROWTH);
    } catch (const std::bad_alloc&) {
      G_CheckDemoStatus();
      return;
    }
    record = demobuffer.data() + demopos;
  }
  cmd = G_DecodeDemoCommand(record);
  demopos += DEMOCMDSIZE;
}

void G_ReadDemoTicCommand(ticcmd_t& cmd) {
  cmd = ticcmd_t{};
  if (!demoplayback) return;
  if (olddemomode && !vanillacut && players[consoleplayer].playerstate == PST_DEAD) CutAfterDeath();
  const size_t size = olddemomode ? VANILLACMDSIZE : DEMOCMDSIZE;
  if (demopos >= democmdend || democmdend - demopos < size) {
    G_CheckDemoStatus();
    return;
  }
  const uint8_t* record = demobuffer.data() + demopos;
  cmd = olddemomode ? G_DecodeVanillaDemoCommand(record) : G_DecodeDemoCommand(record);
  demopos += size;
}

bool G_DeferedPlayDemo(std::string_view name) {
  std::string wanted(name);
  if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '9') wanted = "demo" + wanted;
  std::string found;
  demolump = -1;
  timedlookup = false;
  if (IsLumpName(wanted)) {
    const int32_t lump = W_CheckNumForName(wanted);
    if (lump >= 0) {
      demolump = lump;
      found = wanted;
    }
  }
  if (found.empty()) {
    const bool dotted = HasDot(wanted);
    std::vector<std::string> candidates = {dotted ? wanted : wanted + ".lmp"};
    if (!dotted) candidates.push_back(wanted + ".dem");
    for (const std::string& candidate : candidates) {
      if (IsFile(candidate)) found = candidate;
      else if (M_IsCDROMMode() && IsFile("c:\\kurndata\\" + candidate)) found = "c:\\kurndata\\" + candidate;
      if (!found.empty()) break;
    }
  }
  if (found.empty()) {
    if (std::find(missingdemos.begin(), missingdemos.end(), wanted) == missingdemos.end()) {
      I_Warning("G_DeferedPlayDemo(): Can not find demo %s.\r\n", wanted.c_str());
      missingdemos.push_back(wanted);
    }
    return false;
  }
  demoname = found;
  ConsolePrintf("Playing demo %s\r\n", found);
  gamerequest = ga_playdemo;
  return true;
}

namespace {

// Reads the header; false (with the reason told) when the demo does not play.
bool DemoPlays(const std::vector<uint8_t>& bytes, demoheader_t& header) {
  const demoparse_t parsed = G_ParseDemoHeader(bytes.data(), bytes.size(), header);
  if (parsed == DEMO_UNSUPPORTED) {
    I_Warning("G_DoPlayDemo(): Demo is from an unsupported game version = %d.%d\r\n", header.version / 100,
              header.version % 100);
  } else if (parsed != DEMO_OK) {
    I_Warning("G_DoPlayDemo(): Demo %s is damaged\r\n", demoname);
  } else if (header.vanilla) {
    if (!allowvanillademos) return false;
    if (VanillaDemoDisabled) {
      ConsolePrint("  vanilla demo playback has been disabled\r\n");
      return false;
    }
    I_Warning("G_DoPlayDemo(): Playing demo from partial compatible version = %d.%d\r\n", header.version / 100,
              header.version % 100);
  }
  return parsed == DEMO_OK;
}

// The demo's game would stop the program on a map that is not there.
bool MapLoadable(const demoheader_t& header) {
  if (G_NewGameMapLoadable(header.episode, header.map)) return true;
  const gamemap_t played = G_NewGameMap(header.episode, header.map);
  I_Warning("G_DoPlayDemo(): Demo %s needs map %s, which is not loaded\r\n", demoname,
            P_GetMapName(played.episode, played.map));
  return false;
}

// The bytes become the demo played; its commands end at the first marker.
void StartCommands(std::vector<uint8_t>&& bytes, const demoheader_t& header) {
  ClearPlayback();
  demobuffer = std::move(bytes);
  olddemomode = header.vanilla;
  playedversion = header.version;
  democmdstart = demopos = static_cast<size_t>(header.length);
  democmdend = CommandEnd(democmdstart, olddemomode ? VANILLACMDSIZE : DEMOCMDSIZE);
}

// A demo that does not play leaves what runs: a game or a demo goes on; else
// the title loop moves on, in place of the single or timed demo too.
void RefuseDemo() {
  if (demoplayback || usergame) return;
  singledemo = false;
  if (timingdemo) {
    timingdemo = false;
    singletics = singleticsbefore;
  }
  D_SkipTitleDemo();
}

}  // namespace

int32_t G_GetDemoVersion() { return demoplayback ? playedversion : DEMOVERSION; }

void G_DoPlayDemo() {
  gamerequest = ga_nothing;
  if (timedlookup) FindTimedDemo();
  std::vector<uint8_t> bytes = DemoBytes();
  demoheader_t header;
  if (!DemoPlays(bytes, header) || !MapLoadable(header)) {
    RefuseDemo();
    return;
  }
  // A demo started over another gives that one's settings back first.
  if (demoplayback) {
    RestoreSettings();
    G_ResetToSinglePlayer();
  }
  StartCommands(std::move(bytes), header);
  I_InitInfo(true);
  savedcompatibilitymode = compatibilitymode;
  kept = {spawnrandommonsters, helperdrones, dog_jumping};
  settingskept = true;
  deathmatch = header.deathmatch;
  respawnparm = header.respawn;
  fastparm = header.fast;
  nomonsters = header.nomonsters;
  compatibilitymode = header.compatibility || header.vanilla;
  spawnrandommonsters = header.randommonsters;
  helperdrones = header.helperdrones;
  dog_jumping = header.dogjumping;
  if (!header.vanilla && header.version >= 120) RandomSeed = header.seed;
  consoleplayer = header.consoleplayer;
  int32_t present = 0;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    playeringame[i] = header.present[i];
    present += header.present[i];
  }
  if (present > 1) {
    config_netgame = true;
    netdemo = true;
  }
  const bool precached = precache;
  demostarting = true;
  precache = singledemo;
  G_StartNewGame(header.skill, header.episode, header.map);
  demostarting = false;
  precache = precached;
  actionticbase = gametic;
  usergame = false;
  demoplayback = true;
}

bool G_PlayDemoBytes(const uint8_t* data, size_t size) {
  ClearPlayback();
  std::vector<uint8_t> bytes(data, data + size);
  demoheader_t header;
  if (!DemoPlays(bytes, header)) return false;
  StartCommands(std::move(bytes), header);
  consoleplayer = header.consoleplayer;
  demoplayback = true;
  return true;
}

void G_StartTimeDemo(std::string_view name) {
  timingdemo = true;
  singleticsbefore = singletics;
  singletics = true;
  demoname = std::string(name);
  timedlookup = true;
  gamerequest = ga_playdemo;
}

int32_t G_DemoProgress() {
  if (!demoplayback || democmdend <= democmdstart) return 0;
  const size_t done = std::min(demopos, democmdend) - std::min(demopos, democmdstart);
  return static_cast<int32_t>(static_cast<int64_t>(done) * 65536 / static_cast<int64_t>(democmdend - democmdstart));
}

bool G_PlayingVanillaDemo() { return demoplayback && olddemomode; }

bool G_InCompatibilityMode() { return compatibilitymode || G_PlayingVanillaDemo() || forcecompatibilitymode; }

void G_CmdPlayDemo(const std::string& name, const std::string&) {
  if (G_DeferedPlayDemo(name)) C_ExecuteCmdParams("closeconsole", "1", "");
}

int32_t G_DemoBufferSize() { return static_cast<int32_t>(demobuffer.size()); }

std::string G_RecordedDemoBytes() {
  return std::string(reinterpret_cast<const char*>(demobuffer.data()), std::min(demopos, demobuffer.size()));
}

void G_ResetDemo() {
  playbackended = false;
  demoname.clear();
  singledemo = false;
  timingdemo = false;
  demorecording = false;
  ClearPlayback();
  settingskept = false;
  demolump = -1;
  timedlookup = false;
  missingdemos.clear();
}

std::string G_DemoFileBase(std::string_view name) {
  const std::string part = FileNamePart(name);
  return part.substr(0, part.find('.'));
}
