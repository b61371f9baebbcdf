// Input events and their ring: the input layer queues, each tic dispatches
// to the console, the menus and then the game.
#pragma once

#include <cstdint>

enum evtype_t : int32_t { ev_keydown = 0, ev_keyup = 1, ev_mouse = 2, ev_joystick = 3 };

struct event_t {
  int32_t type;
  int32_t data1;
  int32_t data2;
  int32_t data3;
};

// Room for every key typed during a slow frame (the input layer posts at most
// two events a key change of a poll, and up to 384 changes).
constexpr int32_t MAXEVENTS = 1024;

// Copies the event into the slot at the head. There is no overflow test: a
// ring's worth of events before the next dispatch laps the reader and is lost.
void D_QueueEvent(const event_t& ev);
// Hands each queued event to the first of console, menus and game that takes
// it. Nothing while shutting down; a shut-down begun by an event drops the
// rest.
void D_DispatchEvents();
// The oldest queued event, taken off the ring; false when it is empty.
bool D_TakeEvent(event_t& ev);
// The takers in the order they see an event: C_HandleEvent, M_Responder,
// G_HandleEvent. Tests put their own in.
using TEventResponder = bool (*)(const event_t& ev);
constexpr int32_t NUMRESPONDERS = 3;
extern TEventResponder D_Responders[NUMRESPONDERS];

// Tests only: an empty ring and the game's own takers.
void D_ResetEvents();
