// Full-screen pages replaced by true-colour picture files named after their
// lumps, cached by lump.
#pragma once

// Starts the picture cache empty.
void T_InitPictureCache();
// Destroys every cached picture.
void T_ShutDownPictureCache();
