#include "game/mn_glthumbnail.h"

#include "Base/i_video.h"
#include "Base/m_defaults.h"

namespace {

int32_t WindowWidth() { return gl_screenwidth; }
int32_t WindowHeight() { return gl_screenheight; }

}  // namespace

// The view window is in window pixels: the thumbnail samples the 3D view only.
const TThumbnailFrameSource MN_GLThumbnailFrame = {WindowWidth, WindowHeight, true, I_ReadScreen32};
