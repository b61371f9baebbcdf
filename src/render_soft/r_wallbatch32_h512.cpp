// The 32-bit wall batch members for textures 512 texels high.
#include "render_soft/r_wallbatch32_body.h"

MOX_WALLBATCH32_MEMBERS(H512, 512)
