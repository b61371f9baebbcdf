// Scripts read the object-type table: the PS_GAME functions and the classes
// TMobjInfoItem (its value the type number + 1) and TMobjInfo. Nothing here
// writes to the table.
#pragma once

class TPLCompiler;
class TProcedureList;
class TPSKurnRuntimeClassImporter;

void PS_AddMobjInfoProcedures(TProcedureList& list);
// The members of "!TMobjInfoItem" and "!TMobjInfo", declared and bound.
void PS_DeclareMobjInfoMembers(TPLCompiler& compiler);
void PS_BindMobjInfoMembers(TPSKurnRuntimeClassImporter& importer);
