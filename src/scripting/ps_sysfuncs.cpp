// No functions of SYSTEM, PS_FIXED or PS_OVERLAY yet.
#include "scripting/ps_sysfuncs.h"

void PS_AddSystemProcedures(TProcedureList&) {}
void PS_AddFixedProcedures(TProcedureList&) {}
void PS_AddOverlayProcedures(TProcedureList&) {}
