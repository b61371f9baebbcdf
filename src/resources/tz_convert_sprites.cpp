// The converter's sprite step: object bitmaps as sprite lumps.
#include "resources/tz_converter.h"

// Not built yet: no sprite lumps and no "S_START"/"S_END" pair are written.
bool TTarnoToWADConverter::GenerateSprites() { return false; }
