// The 8-bit wall batch members for textures 512 texels high.
#include "render_soft/r_wallbatch8_body.h"

MOX_WALLBATCH8_MEMBERS(H512, 512)
