// The converter's wall steps: wall patches with their texture and patch-name
// lumps, skies, and the flats made from the same bitmaps.
#include "resources/tz_converter.h"

// Not built yet: writes nothing, so levels name textures and flats that the
// converted WAD does not hold.
bool TTarnoToWADConverter::ConvertTextures(std::string_view, std::string_view) { return false; }

bool TTarnoToWADConverter::ConvertFlats() { return false; }
