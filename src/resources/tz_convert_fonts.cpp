// The converter's font steps: the data's small font and the built-in large
// and fixed-pitch fonts coloured with the game palette.
#include "resources/tz_converter.h"

// Not built yet: no font lumps are written.
bool TTarnoToWADConverter::ConvertSmallFont() { return false; }

bool TTarnoToWADConverter::ConvertBigFonts() { return false; }

bool TTarnoToWADConverter::ConvertDOSFonts() { return false; }
