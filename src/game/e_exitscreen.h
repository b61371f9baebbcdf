// The exit screen: the text-mode end screen shown after a quit until a key is
// released or ten seconds pass.
#pragma once

#include <cstdint>

struct event_t;

constexpr int32_t E_SCREENBYTES = 4000;  // 80 x 25 cells of character, attribute
constexpr int32_t E_BUFFERWIDTH = 640, E_BUFFERHEIGHT = 200;

// Where the drawn cells go: the software build stretches them over the frame,
// the OpenGL build makes its end-screen texture image of them. release frees
// what show kept (shut-down).
struct TEndScreenOutput {
  void (*show)(const uint8_t* image);  // the 640 x 200 palette indices
  void (*release)();
};
extern TEndScreenOutput E_EndScreenOutput;

void E_Init();
void E_ShutDown();
// A key release after the first 17 tics quits.
bool E_HandleEvent(const event_t& ev);
// Each tic, whatever the screen; nothing while the exit screen is off.
void E_Ticker();
void E_DrawEndScreen();

// The quit's last step: the exit screen with displayendscreen on (never in a
// network game, where this node's world would stop and part from the
// others'), else the quit at once.
void G_StartEndScreen();

// The 640 x 200 picture of the cells (null before E_Init), for tests.
const uint8_t* E_RenderBuffer();
