/*
 * Answers every query as unbound: no row, no name, no key taken.
 */
#include "game/m_keybindings.h"

const menubinding_t* M_FindBinding(const int32_t&) { return nullptr; }
std::string M_KeyName(int32_t) { return {}; }
bool M_KeyCaptureResponder(int32_t) { return false; }
