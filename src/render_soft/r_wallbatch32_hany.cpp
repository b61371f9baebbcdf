// The 32-bit wall batch members for every other texture height, wrapping at the batch's own.
#include "render_soft/r_wallbatch32_body.h"

MOX_WALLBATCH32_MEMBERS(HAny, 0)
