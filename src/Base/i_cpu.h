// Operating-system and processor detection, and the "usemmx" console command.
#pragma once

#include <cstdint>
#include <string>

// True before I_DetectOS and after it on every Linux system; the MIDI player
// chooses its volume road by it.
extern bool WindowsVistaOrNewer;

// Prints the " OS: ..." line from the system's name (I_OSName).
void I_DetectOS();
// The instruction-set flags (MMXEnabled, AMD3DNowEnabled, only while the
// setting usemmx is on), the processor count (always) and the multithreading
// lines; without a loaded configuration file usemultithread follows the count.
void I_DetectCPU();
// 0 until I_DetectCPU runs.
int32_t I_GetNumCPUs();

// Handler of "usemmx, mmx".
void I_CmdUseMMX(const std::string& value, const std::string& unused);

// Tests only: count 0, both flags off, WindowsVistaOrNewer true.
void I_ResetCPUState();
// Tests only: the count I_GetNumCPUs reports, as if I_DetectCPU had found it.
void I_SetNumCPUsForTests(int32_t count);
