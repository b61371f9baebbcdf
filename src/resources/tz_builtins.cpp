#include "resources/tz_builtins.h"

// Header, then the sixteen column offsets 72 to 87, then the sixteen ends.
const uint8_t TZ_EmptySprite[TZ_EMPTYSPRITESIZE] = {
    16, 0, 16, 0, 8, 0, 8, 0,                                                        //
    72, 0, 0, 0, 73, 0, 0, 0, 74, 0, 0, 0, 75, 0, 0, 0, 76, 0, 0, 0, 77, 0, 0, 0,   //
    78, 0, 0, 0, 79, 0, 0, 0, 80, 0, 0, 0, 81, 0, 0, 0, 82, 0, 0, 0, 83, 0, 0, 0,   //
    84, 0, 0, 0, 85, 0, 0, 0, 86, 0, 0, 0, 87, 0, 0, 0,                             //
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
