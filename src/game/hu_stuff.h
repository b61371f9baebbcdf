// The heads-up text display.
#pragma once

void HU_Init();

struct event_t;
// Takes the chat keys; declines while there is no chat.
bool HU_Responder(const event_t& ev);
// The next outgoing chat character, 0 when none waits.
char HU_DequeueChatChar();
