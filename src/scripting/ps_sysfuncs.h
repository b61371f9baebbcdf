// The functions of the units SYSTEM, PS_FIXED and PS_OVERLAY: each filler
// adds its unit's declarations with their natives.
#pragma once

class TProcedureList;

void PS_AddSystemProcedures(TProcedureList& list);
void PS_AddFixedProcedures(TProcedureList& list);
void PS_AddOverlayProcedures(TProcedureList& list);
