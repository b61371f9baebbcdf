// Opening a web page from the OpenGL build's screen.
#pragma once

#include <string>

// Leaves fullscreen first (a browser cannot show over it); false when the
// shell cannot open the address.
bool C_GoToWebPage(const std::string& address);
