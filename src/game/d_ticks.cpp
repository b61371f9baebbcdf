/*
 * Runs the game's tics and draws its frames, one pass at a time. A normal pass works out how many
 * tics are due, waits for the nodes' commands while it may draw interpolated frames, runs the tics
 * through the D_TicCalls table and then draws. Positions moved by interpolation must be restored
 * before a tic runs, and RunTic stops with an error otherwise. The single-tic runner skips waiting
 * and pacing. gametic counts tics, but received commands are counted in groups of ticrepeat tics,
 * hence the divisions.
 */
#include "game/d_ticks.h"

#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_defaults.h"
#include "game/c_console.h"
#include "game/d_event.h"
#include "game/d_frame.h"
#include "game/d_net.h"
#include "game/d_title.h"
#include "game/e_exitscreen.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/i_main.h"
#include "game/d_renderer.h"

bool singletics = false;
int32_t lastticclock = 0;
bool interpolateonce = true;
bool NewTicFrame = true;

namespace {

// Positional, so the order must match the fields of TTicCalls.
constexpr TTicCalls DEFAULTTICCALLS = {D_DoDemoAdvance, D_RendererTicker, E_Ticker, C_Ticker, G_Ticker, D_DrawFrame};

constexpr int32_t STALLTICS = 10;

// Timing kept from pass to pass.
int32_t oldentertics = 0;
int32_t framecount = 0;
bool frameskip[4] = {};
int32_t oldnettics = 0;

// Interpolated frames of the current wait.
bool frameinterpolated = false;
bool interpolationstored = false;
// Set from an interpolated frame until the restore: no tic may run on it.
bool worldinterpolated = false;

int32_t LowTic() {
  int32_t low = INT32_MAX;
  const int32_t numnodes = kurncom ? kurncom->numnodes : 1;
  for (int32_t i = 0; i < numnodes && i < MAXNETNODES; i++)
    if (nodeingame[i] && receivedtics[i] < low) low = receivedtics[i];
  // No node in the game delivers nothing.
  return low == INT32_MAX ? gametic / ticrepeat : low;
}

// A node that is not the first player's follows that player's pace.
void AdaptPace() {
  if (demoplayback) return;
  int32_t first = 0;
  while (first < MAXPLAYERS && !playeringame[first]) first++;
  if (first == MAXPLAYERS || first == consoleplayer) return;
  const int32_t t = receivedtics[nodeforplayer[first]];
  if (t >= receivedtics[0]) lastclock--;
  // Remembers the last four passes in a ring; slowdown is set only when the first player's count
  // was behind in all four.
  frameskip[framecount & 3] = t < oldnettics;
  oldnettics = receivedtics[0];
  if (frameskip[0] && frameskip[1] && frameskip[2] && frameskip[3]) slowdown = 1;
}

void InterpolatedFrame() {
  // Stored once per wait, before the first interpolation, so that the restore brings back the real
  // positions and not interpolated ones.
  if (!interpolationstored) D_StoreInterpolationData();
  interpolationstored = true;
  if (!D_InterpolateFrame()) return;
  frameinterpolated = worldinterpolated = true;
  D_TicCalls.DrawFrame();
  interpolateonce = false;
  NewTicFrame = false;
}

// False when the pass gave up after a stall.
bool WaitForTics(int32_t enter, int32_t counts, int32_t& low) {
  frameinterpolated = false;
  interpolateonce = true;
  interpolationstored = false;
  for (;;) {
    NetUpdate();
    low = LowTic();
    if (low < gametic / ticrepeat) I_Error("D_RunMultipleTicks(): lowtic < gametic");
    // Not applied to demos. With ticrepeat 1 and a pass entered at tic 100, it gives up at tic
    // 110.
    if (!demoplayback && !demorecording && I_GetTics() / ticrepeat - enter >= STALLTICS) {
      D_TicCalls.ExitScreenTicker();
      return false;
    }
    const bool drawn = frameinterpolated;
    if (gamescreen == GS_LEVEL && lastframescreen == GS_LEVEL) {
      // interpolate draws on every round; interpolateoncapped draws one frame per wait, because
      // InterpolatedFrame clears interpolateonce.
      if (interpolate || (interpolateoncapped && interpolateonce)) InterpolatedFrame();
    }
    if (low >= gametic / ticrepeat + counts) return true;
    if (I_IsShuttingDown) return false;
    // frameinterpolated changes just once per wait, so the sleep is skipped only in the round that
    // draws the first interpolated frame.
    if (frameinterpolated == drawn) I_Sleep(1);
  }
}

void RunTic() {
  if (worldinterpolated) I_Error("D_RunMultipleTicks(): a tic would run on interpolated positions");
  if (advancetitle) D_TicCalls.DoDemoAdvance();
  D_TicCalls.RendererTicker();
  D_TicCalls.ExitScreenTicker();
  D_TicCalls.ConsoleTicker();
  // Shifted as unsigned so that large tic counts wrap without signed overflow; tic 3 becomes
  // 196608.
  lastticclock = static_cast<int32_t>(static_cast<uint32_t>(I_GetTics()) << 16);
  D_TicCalls.GameTicker();
  gametic++;
  NewTicFrame = true;
}

// A repeated command acts once: its chat, save and special buttons go.
void ClearRepeatedSpecials() {
  // RunTic has already raised gametic, but the caller leaves out the group's last tic, so this is
  // still the same group: with ticrepeat 2, after tic 6 it is 7 / 2 = 3.
  const int32_t buf = (gametic / ticrepeat) % BACKUPTICS;
  for (auto& ring : netcmds) {
    ticcmd_t& cmd = ring[buf];
    cmd.chatchar = 0;
    cmd.savegame = 0;
    if (cmd.buttons & BT_SPECIAL) cmd.buttons = 0;
  }
}

}  // namespace

TTicCalls D_TicCalls = DEFAULTTICCALLS;

// With 5 available, 2 real tics give 3, 4 give 4 and 9 give 5. With none available the result is
// 1, so the pass waits for a tic.
int32_t D_CountTics(int32_t real, int32_t avail) {
  int32_t counts = avail;
  if (real < avail - 1) counts = real + 1;
  else if (real < avail) counts = real;
  return counts < 1 ? 1 : counts;
}

void D_RunMultipleTicks() {
  const int32_t enter = I_GetTics() / ticrepeat;
  const int32_t real = enter - oldentertics;
  oldentertics = enter;

  NetUpdate();
  if (I_IsShuttingDown) return;

  int32_t low = LowTic();
  const int32_t counts = D_CountTics(real, low - gametic / ticrepeat);
  framecount++;
  AdaptPace();

  const bool complete = WaitForTics(enter, counts, low);
  // Comes before the early return, so a pass that gave up does not leave interpolated positions in
  // the world either.
  if (frameinterpolated) D_RestoreInterpolationData();
  worldinterpolated = false;
  D_ResetInterpolation();
  if (!complete) return;

  for (int32_t group = 0; group < counts; group++) {
    for (int32_t i = 0; i < ticrepeat; i++) {
      if (gametic / ticrepeat > low) I_Error("D_RunMultipleTicks(): gametic > lowtic");
      RunTic();
      if (i != ticrepeat - 1) ClearRepeatedSpecials();
    }
    NetUpdate();
  }

  // The wait has already shown a frame, so another is drawn only when the tics changed the screen.
  if (frameinterpolated && lastframescreen == gamescreen) return;
  interpolateonce = true;
  D_TicCalls.DrawFrame();
}

void D_RunSingleTick() {
  I_StartTick();
  D_DispatchEvents();
  // The command goes into the slot at maketic; gametic and maketic then rise together, keeping
  // their distance.
  G_MakeTicCommand(netcmds[consoleplayer][maketic % BACKUPTICS]);
  if (advancetitle) D_TicCalls.DoDemoAdvance();
  D_TicCalls.RendererTicker();
  D_TicCalls.ExitScreenTicker();
  D_TicCalls.ConsoleTicker();
  D_TicCalls.GameTicker();
  gametic++;
  maketic++;
  NewTicFrame = true;
  interpolateonce = true;
  D_TicCalls.DrawFrame();
}

void D_ResetTicRunners() {
  D_TicCalls = DEFAULTTICCALLS;
  lastticclock = 0;
  oldentertics = 0;
  framecount = 0;
  for (bool& skip : frameskip) skip = false;
  oldnettics = 0;
  frameinterpolated = interpolateonce = interpolationstored = worldinterpolated = false;
  NewTicFrame = true;
}
