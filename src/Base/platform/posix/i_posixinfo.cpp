/*
 * Reports facts about the system and this process: the kernel's names, two x86 instruction set
 * flags and the size of the program's code.
 */
#include "Base/platform/i_osinfo.h"

#include <cpuid.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

bool I_OSName(osname_t& os) {
  utsname info;
  if (uname(&info) != 0) return false;
  os = {info.sysname, info.release, info.machine, info.version};
  return true;
}

void I_CPUInstructionSets(bool& mmx, bool& amd3dnow) {
  mmx = false;
  amd3dnow = false;
  unsigned eax, ebx, ecx, edx;
  // The first leaf returns the highest extended leaf in eax, so the second is asked for only when
  // it exists.
  if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) && eax > 0x80000000 &&
      __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx))
    amd3dnow = (edx & (1u << 31)) != 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) mmx = (edx & bit_MMX) != 0;
}

int64_t I_OSProgramImageSize() {
  // The code segment, the nearest Linux figure to the program image.
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0, shared = 0, text = 0;
  if (!(statm >> size >> resident >> shared >> text)) return 0;
  // statm counts in pages: 300 pages of 4096 bytes give 1228800.
  return text * sysconf(_SC_PAGESIZE);
}
