// Opening a document or address with the desktop's own handler.
#pragma once

#include <string>

// Starts the desktop's opener ("xdg-open") on the text as a child process,
// without a shell; false when it cannot be started.
bool I_ShellOpen(const std::string& text);
