// The sector drawn in place of one with a height-transfer sector (deep water,
// fake floors): an adjusted copy for the view height. Both renderers use it.
#pragma once

#include <cstdint>

struct sector_t;

// The height-transfer sector of the view player's own sector (not the view
// point's: the chase camera may stand elsewhere), or none.
const sector_t* R_ViewerHeightTransfer();

// sec itself without a height-transfer sector, else copy filled for the view.
// The light outs (when given) get the floor and ceiling light levels.
sector_t* R_FakeFlat(sector_t* sec, sector_t* copy, int16_t* floorlight, bool back, int16_t* ceilinglight);
