// Switch pictures and the buttons that turn them back.
#pragma once

#include <cstdint>

struct line_t;
struct soundorigin_t;

// Which texture of the line's front side a button turns back.
enum bwhere_e : uint8_t { top = 0, middle = 1, bottom = 2 };

constexpr int32_t MAXBUTTONS = 16;
// Tics until a repeatable switch turns back.
constexpr int32_t BUTTONTIME = 28;

struct button_t {
  line_t* line;
  bwhere_e where;
  int32_t btexture;
  int32_t btimer;  // 0: free
  soundorigin_t* soundorg;
};
extern button_t buttonlist[MAXBUTTONS];

// Start-up: the switch picture pairs from the SWITCHES lump or the built-in
// list.
void P_InitSwitchList();
// The texture numbers of the pairs (off, on), in order.
int32_t P_NumSwitchPairs();
int32_t P_SwitchTexture(int32_t index);

// A switch line acts: its front texture flips to its twin with a sound; with
// useAgain a button turns it back, else the line's special is spent.
void P_ChangeSwitchTexture(line_t* line, bool useAgain);
// Turns the texture back after tics, unless the line has a running button.
void P_StartButton(line_t* line, bwhere_e where, int32_t texture, int32_t tics);

// Level start: frees every button.
void P_ClearButtons();
// Once per tic: runs the button timers.
void P_UpdateButtons();
