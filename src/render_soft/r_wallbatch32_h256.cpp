// The 32-bit wall batch members for textures 256 texels high.
#include "render_soft/r_wallbatch32_body.h"

MOX_WALLBATCH32_MEMBERS(H256, 256)
