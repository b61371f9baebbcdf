// The end screen shown in place of the canvas once the exit screen is up.
#pragma once

// Draws and swaps the end screen.
void GL_DrawEndScreen();
