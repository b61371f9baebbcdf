/*
 * Starts xdg-open with the text as one argument, so spaces need no quoting.
 */
#include "Base/i_shellopen.h"

#include "Base/platform/i_process.h"

bool I_ShellOpen(const std::string& text) { return I_StartProcess({"xdg-open", text}); }
