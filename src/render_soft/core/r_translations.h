// The player-colour translations: three tables that move the green ramp
// (112..127) to another ramp, and the extension tables read from the data.
#pragma once

#include <cstdint>

constexpr int32_t NUMTRANSLATIONEXTENSIONS = 11;

// Three 256-entry tables, starting on a multiple of 256.
extern uint8_t* translationtables;
// NUMTRANSLATIONEXTENSIONS tables of 256 entries.
extern uint8_t* translationextensions;

// Builds the three tables; the extensions are the lumps after "CR_START",
// identity where the data gives none.
void R_InitTranslationsTables();
