// The sectors of the running level as scripts read and change them: the
// PS_GAME functions and the classes TSector and TSectors. Flat names come
// from the render core's flat table.
#pragma once

#include <cstdint>
#include <string>

class TPLCompiler;
class TProcedureList;
class TPSKurnRuntimeClassImporter;

// The flat's name up to its first zero; empty for a number outside the table.
std::string PS_FlatNameForNum(int32_t num);

// The functions in their registration order.
void PS_AddSectorProcedures(TProcedureList& list);
void PS_DeclareSectorMembers(TPLCompiler& compiler);
void PS_BindSectorMembers(TPSKurnRuntimeClassImporter& importer);
