// The functions of the units SYSTEM, PS_FIXED and PS_OVERLAY: each filler
// adds its unit's declarations with their natives.
#pragma once

#include <cstdint>
#include <string>

class TProcedureList;

void PS_AddSystemProcedures(TProcedureList& list);
void PS_AddFixedProcedures(TProcedureList& list);
void PS_AddOverlayProcedures(TProcedureList& list);

// A setting of this machine by its key (any letter case): its text, its
// number or its truth; "", 0 and false for a name that is no setting.
std::string PS_GetConsoleStr(const std::string& name);
int32_t PS_GetConsoleInt(const std::string& name);
bool PS_GetConsoleBool(const std::string& name);
// Each trial division of a prime test takes one step from `steps`; false
// when they run out (the answer is then unknown).
bool PS_IsPrime(int64_t n, uint64_t& steps, bool& prime);
// Between x1 (a draw of 255) and x2 (a draw of 0); one step of P_Random.
int32_t PS_RandomRange(int32_t x1, int32_t x2);
