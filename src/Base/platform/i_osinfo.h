// What the machine and the operating system are, and the process's memory
// figures; the body for POSIX systems on x86 is posix/i_posixinfo.cpp.
#pragma once

#include <cstdint>
#include <string>

struct osname_t {
  std::string name, release, machine, version;
};
// False when the system does not tell.
bool I_OSName(osname_t& os);

// The processor's instruction sets the MMX paths care about.
void I_CPUInstructionSets(bool& mmx, bool& amd3dnow);

// The bytes of the program's code segment; 0 when unknown.
int64_t I_OSProgramImageSize();
