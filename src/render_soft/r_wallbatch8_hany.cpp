// The 8-bit wall batch members for every other texture height, wrapping at the batch's own.
#include "render_soft/r_wallbatch8_body.h"

MOX_WALLBATCH8_MEMBERS(HAny, 0)
