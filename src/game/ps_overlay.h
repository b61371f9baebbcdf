// The script overlay's drawer as the game flow reaches it.
#pragma once

// Makes the overlay's screen map again for the current frame size; nothing
// until the overlay drawer exists.
void PS_ResizeOverlayScreenBuffer();
