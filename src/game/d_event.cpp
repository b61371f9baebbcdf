/*
 * Events pass through a fixed ring: D_QueueEvent writes at the head, D_DispatchEvents and
 * D_TakeEvent read at the tail, and equal indexes mean empty.
 */
#include "game/d_event.h"

#include "Base/i_system.h"
#include "game/c_console.h"
#include "game/g_game.h"
#include "game/m_menu.h"

TEventResponder D_Responders[NUMRESPONDERS] = {C_HandleEvent, M_Responder, G_HandleEvent};

namespace {

event_t events[MAXEVENTS];
int32_t eventhead = 0;
int32_t eventtail = 0;

}  // namespace

void D_QueueEvent(const event_t& ev) {
  events[eventhead] = ev;
  eventhead = (eventhead + 1) % MAXEVENTS;
}

void D_DispatchEvents() {
  if (I_IsShuttingDown) return;
  while (eventtail != eventhead) {
    const event_t& ev = events[eventtail];
    for (TEventResponder responder : D_Responders)
      if (responder && responder(ev)) break;
    // Moved on only after the takers have run, since ev refers to this slot. Events a taker queues
    // are still handed out in the same pass.
    eventtail = (eventtail + 1) % MAXEVENTS;
    if (I_IsShuttingDown) {
      eventtail = eventhead;
      return;
    }
  }
}

bool D_TakeEvent(event_t& ev) {
  if (eventtail == eventhead) return false;
  ev = events[eventtail];
  eventtail = (eventtail + 1) % MAXEVENTS;
  return true;
}

void D_ResetEvents() {
  eventhead = 0;
  eventtail = 0;
  D_Responders[0] = C_HandleEvent;
  D_Responders[1] = M_Responder;
  D_Responders[2] = G_HandleEvent;
}
