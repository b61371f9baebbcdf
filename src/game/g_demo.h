// Demo recording and playback: the buffer, the per-tic commands and the end
// of a demo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/d_ticcmd.h"
// demorecording and demoplayback are declared with the other game-flow flags
// the world reads.
#include "world/g_flowstate.h"

// The demo to play or being recorded.
extern std::string demoname;
// Play one demo and quit, in place of the title loop.
extern bool singledemo;
// A timed playback (-timedemo).
extern bool timingdemo;
// An old-format demo plays: no consistency check.
extern bool olddemomode;
// The demo has a second player: a network game without consistency checks.
extern bool netdemo;

// Ends playback or recording. A timed playback and a recording end the
// program through I_Error; a single demo quits; a title-loop demo frees its
// buffer, puts the game settings back and advances the title loop. True when
// a demo ended.
bool G_CheckDemoStatus();
// True from the end of a played demo until the next level starts.
bool G_PlaybackEnded();
void G_ClearPlaybackEnd();
// Writes what was recorded (with its end marker) and stops recording, without
// ending the program: the ordered quit and the fatal-error road call it.
// False when nothing was recording or the file could not be written.
bool G_FinishDemoRecording();
// Sets up recording into the name (".lmp" added when it has no '.'); the
// buffer starts at -maxdemo KB, else 512 KB.
void G_StartDemoRecording(std::string_view name);
// Writes the demo header; the main loop calls it once.
void G_BeginDemoRecording();
// Appends the command, then reads it back into cmd so that the recorded game
// and its playback see the same command. 'q' held ends the recording.
void G_WriteDemoTicCommand(ticcmd_t& cmd);
// The next recorded command; at the end of the demo G_CheckDemoStatus.
void G_ReadDemoTicCommand(ticcmd_t& cmd);
// Finds the demo as a lump or a file and requests its playback; false (and a
// warning) when there is none. "0".."9" name the lumps demo0..demo9.
bool G_DeferedPlayDemo(std::string_view name);
// The play-demo request's action.
void G_DoPlayDemo();
// The version of the demo played back; the engine's own (205) while none plays.
int32_t G_GetDemoVersion();
// Requests a timed playback, one tic per pass, of the lump named by the first
// 8 characters of G_DemoFileBase, else of the file of the whole name.
void G_StartTimeDemo(std::string_view name);
// The name part before its first '.': the lump name a demo file added as a
// resource file gets.
std::string G_DemoFileBase(std::string_view name);
// Played part of the commands, 16.16 (0..65536).
int32_t G_DemoProgress();
bool G_PlayingVanillaDemo();
// compatibilitymode, an old-format playback or -forcecompatibilitymode.
bool G_InCompatibilityMode();

// Console command "playdemo".
void G_CmdPlayDemo(const std::string& name, const std::string& unused);

// Tests and fuzzing: plays the bytes as a demo without starting its game.
bool G_PlayDemoBytes(const uint8_t* data, size_t size);
// Tests only: the buffer's size and the bytes recorded so far.
int32_t G_DemoBufferSize();
std::string G_RecordedDemoBytes();
// Tests only: nothing recorded or requested.
void G_ResetDemo();
