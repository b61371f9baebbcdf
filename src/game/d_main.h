// The driver: the start-up sequence, the main loop, the version texts and the
// engine's shut-down.
#pragma once

#include <cstdint>
#include <string>

#include "Base/platform/i_window.h"
#include "game/d_net.h"
#include "game/d_renderer.h"
#include "game/i_input.h"
#include "world/g_flowstate.h"

// Start values of the first game: skill index (0-based), episode and map.
extern uint8_t startskill;
extern int32_t startepisode;
extern int32_t startmap;
// A new game starts at the start values in place of the title loop.
extern bool autostart;

// nomonsters (-nomonsters) lives with the flags the world reads (g_flowstate.h).
extern bool respawnparm;
extern bool fastparm;
extern bool debugmode;
// Frame-drawing switches and the screenshot after every frame.
extern bool nodrawers;
extern bool noblit;
extern bool norender;
extern bool blancbeforerender;
extern bool autoscreenshot;
// The spawn mask map loading uses (-spawnmask).
extern int32_t spawnmask;
// The external statistics target -statcopy names (0 none); kept only, since
// no statistics reader is attached in this port.
extern int32_t statcopy;
// Toggled by "tnthom, hom".
extern bool homdetection;
// The command file the console runs at its start-up.
extern std::string autoexecfile;

// What differs between the two programs built from these sources, installed
// by each program's main before I_Main.
struct TDBuild {
  // Run by I_Main once the system hooks are set; ends in D_KurnMain and
  // never returns.
  void (*mainroutine)();
  // The video start-up of the machine step (it prints its own line, if any)
  // and the video shut-down step.
  void (*videostartup)();
  void (*videoshutdown)();
  // Every window event of a frame goes here.
  TWindowEventHandler windowproc;
  // The settings the screen-size switches write, and the fullscreen switches.
  int32_t* screenwidth;
  int32_t* screenheight;
  void (*readfullscreen)();
  // Of the fixed-size switches, the last on the command line wins; else the
  // last of their list.
  bool lastsizeswitchwins;
  // Deferred display changes, once per main-loop pass after the sounds.
  void (*applydisplaychanges)();
  // Where the options' display-mode request goes when the build has its own
  // deferred change; nil: the frame-sized parts are rebuilt by D_ProcessNotifications.
  void (*requestdisplaymode)(int32_t width, int32_t height) = nullptr;
  // Progress after -record, after the video start-up and after I_Init; 0 sets none.
  int32_t recordprogress;
  int32_t videoprogress;
  int32_t machineprogress;
  // A WAD added brings its GL-nodes file (found or built) into the loaded files.
  bool gwafiles;
  // "tnthom, hom", -fake3d, -nofake3d and -blancbeforerender.
  bool softwareswitches;
  // -nodraw drops only the 2D drawing: the 3D view is rendered and presented.
  bool nodrawkeepsview = false;
  // -statcopy is read at the end of the play start-up.
  bool statcopy = false;
  // The renderer, the frame's presentation and the menus' window-mode switch.
  TDRenderer renderer;
  void (*present)();
  void (*changefullscreen)(int32_t mode);
  // The build's own menu pages, filled after the shared ones; nil: none.
  void (*fillmenupages)() = nullptr;
};
extern const TDBuild D_SoftwareBuild;
const TDBuild& D_Build();
void D_InstallBuild(const TDBuild& build);

// The program entry hands over its arguments; D_KurnMain builds the command
// line from them as its first step.
void D_SetProgramArguments(int argc, const char* const* argv);

// The start-up sequence; called by I_Main once the main window exists: every
// part up in order, the first action, then the main loop. Never returns.
[[noreturn]] void D_KurnMain();
// Steps 1 to 35 of the start-up: from the banner to the load time.
void D_StartUp();
// A demo, a timed demo, a saved game, a new game or the title loop.
void D_FirstAction();
// Forever: a frame's input, the tics, sounds, deferred requests.
[[noreturn]] void D_MainLoop();
// One pass of the main loop.
void D_MainLoopPass();

// The game switches read at start-up, each a step of its own.
void D_ReadGameSwitches();
void D_ReadTurboSwitch();
void D_ReadWartSwitch();
void D_ReadDemoSwitches();
void D_ReadStartSwitches();
void D_ReadDisplaySwitches();
// The zone's size in MB: at least what the screens need; -zone replaces it.
int32_t D_ZoneSize();
void D_ReadWarpSwitch();
void D_ReadKeyboardModeSwitch();

// "MOX version 2.05", the main window's title and the start-up caption.
std::string D_VersionString();
// " built " and the program's version text.
std::string D_BuildString();

// The console commands of the driver: "tnthom, hom", "ver, version",
// "addpakfile, ...", "startthinkers" and "stopthinkers".
void D_AddCommands();

// Shuts the engine's parts down in order, each announced.
void D_ShutDown();

// The start-up window's progress value.
void D_SetProgress(int32_t value);
// Test seam: every start-up progress value in order, while set.
class TDNumberList;
extern TDNumberList* D_ProgressTrace;

// Tests only: every start value and switch flag as before start-up.
void D_ResetStartUpState();
