/*
 * Detects the operating system and the processor, prints the findings and sets global flags for
 * other code. I_DetectCPU works in order: instruction-set flags, processor count, then the
 * multithreading setting, which may depend on the count. The usemmx command changes its setting
 * and reruns that detection when switching on.
 */
#include "Base/i_cpu.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_mem.h"
#include "Base/platform/i_cpucount.h"
#include "Base/platform/i_osinfo.h"

bool WindowsVistaOrNewer = true;

namespace {

int32_t numcpus = 0;

void DetectInstructionSets() {
  // Both start false, so a probe that leaves them untouched counts as not supported.
  bool mmx = false, amd3dnow = false;
  I_CPUInstructionSets(mmx, amd3dnow);
  MMXEnabled = mmx;
  AMD3DNowEnabled = amd3dnow;
}

}  // namespace

void I_DetectOS() {
  osname_t os;
  if (!I_OSName(os)) {
    ConsolePrint(" OS: Unknown OS\r\n");
  } else {
    ConsolePrintf(" OS: %s %s (%s)\r\n", os.name, os.release, os.machine);
    if (!os.version.empty()) ConsolePrintf("     %s\r\n", os.version);
  }
  WindowsVistaOrNewer = true;
}

void I_DetectCPU() {
  // Only the instruction-set flags follow usemmx; the processor count sizes
  // the thread pools and is needed either way.
  if (usemmx) {
    DetectInstructionSets();
  } else {
    MMXEnabled = false;
    AMD3DNowEnabled = false;
  }
  if (MMXEnabled) ConsolePrint(" MMX extentions detected\r\n");
  if (AMD3DNowEnabled) ConsolePrint(" AMD 3D Now! extentions detected\r\n");

  numcpus = I_ProcessorCount();
  if (numcpus > 1) ConsolePrintf(" Multi-core system detected (%d CPUs)\r\n", numcpus);

  // Needs the count taken above: without a configuration file, 4 processors switch multithreading
  // on and 1 switches it off. Otherwise the configured value stays.
  if (noconfigfile) usemultithread = numcpus > 1;
  if (usemultithread)
    ConsolePrint(" Multithreading mode ON\r\n");
  else if (numcpus > 1)
    ConsolePrint(" Multithreading mode OFF (will not use all cores)\r\n");
  else
    ConsolePrint(" Multithreading mode OFF\r\n");
}

int32_t I_GetNumCPUs() { return numcpus; }

void I_CmdUseMMX(const std::string& value, const std::string&) {
  if (!value.empty()) {
    bool newvalue = C_ParseBool(value, usemmx);
    // An unchanged value skips detection, so its lines are not printed again.
    if (newvalue != usemmx) {
      usemmx = newvalue;
      if (usemmx) {
        // This is the whole detection, so the processor count is taken anew as well.
        I_DetectCPU();
      } else {
        MMXEnabled = false;
        AMD3DNowEnabled = false;
      }
    }
  }
  ConsolePrintf("Current setting: usemmx = %s.\r\n", usemmx ? "TRUE" : "FALSE");
}

void I_SetNumCPUsForTests(int32_t count) { numcpus = count; }

void I_ResetCPUState() {
  numcpus = 0;
  MMXEnabled = false;
  AMD3DNowEnabled = false;
  WindowsVistaOrNewer = true;
}
