// Runs a helper program (the node builder) and echoes what it writes.
#pragma once

#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH, no shell) with its input from /dev/null,
// its output and error on one pipe; unless quiet, every block it writes (at
// most 1024 bytes) is printed as it stands. True when the program started and
// its output ended; the exit code is not looked at: callers check the files
// it should have written. The body for POSIX systems is in platform/posix/.
bool I_ExecProgram(const std::vector<std::string>& argv, bool quiet);
