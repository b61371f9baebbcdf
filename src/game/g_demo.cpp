#include "game/g_demo.h"

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "game/d_ticks.h"
#include "game/g_game.h"
#include "world/info.h"

std::string demoname;
bool singledemo = false;
bool timingdemo = false;
bool olddemomode = false;

// Nothing records yet, so there is no buffer to write; the flag still clears
// so the fatal-error road ends the recording once.
void G_CheckDemoStatus() { demorecording = false; }

void G_StartDemoRecording(std::string_view name) {
  usergame = false;
  demoname = std::string(name);
  if (demoname.find('.') == std::string::npos) demoname += ".lmp";
  demorecording = true;
  // Demos always run with the actions bound.
  I_InitInfo(true);
}

// The header's bytes come with the demo buffer.
void G_BeginDemoRecording() {}

// Finding the lump or file comes with playback itself.
bool G_DeferedPlayDemo(std::string_view name) {
  demoname = std::string(name);
  I_Warning("G_DeferedPlayDemo(): Can not find demo %s.\r\n", demoname);
  return false;
}

void G_DoPlayDemo() { gamerequest = ga_nothing; }

void G_ReadDemoTicCommand(ticcmd_t&) {}
void G_WriteDemoTicCommand(const ticcmd_t&) {}

void G_StartTimeDemo(std::string_view name) {
  timingdemo = true;
  singletics = true;
  demoname = std::string(name);
  gamerequest = ga_playdemo;
}

void G_ResetDemo() {
  demoname.clear();
  singledemo = false;
  timingdemo = false;
  demorecording = false;
  olddemomode = false;
}
