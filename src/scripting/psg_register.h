// The game classes, the six global objects and the game constants that every
// script gets with SYSTEM (declared in ps_game.h); what the constants text
// holds is kept here for those who read it whole.
#pragma once

#include <string>

// The constant declarations in their order: flag numbers, state names, the
// built-in types, then the fixed values. A name met twice keeps its first
// value; a name that is no identifier is left out.
std::string PS_GameConstantsText();
