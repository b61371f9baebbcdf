// Child processes started without a shell: the arguments go to the program
// as they are. The body for POSIX systems is posix/i_posixprocess.cpp.
#pragma once

#include <string>
#include <vector>

// The program's full name when it is an executable on PATH (or the name
// itself holds a '/' and is executable), else empty.
std::string I_FindProgram(const std::string& name);

// Starts argv[0] (looked up on PATH) without waiting; it is reaped when it
// ends. False when it cannot be started.
bool I_StartProcess(const std::vector<std::string>& argv);

// Runs argv[0] (looked up on PATH) with its input from /dev/null and waits for
// it; its standard output lands in `output`. The exit code, or -1 when it
// could not be started or did not exit by itself.
int I_RunProcess(const std::vector<std::string>& argv, std::string& output);
