// The vertexes, sides and lines of the running level as scripts read and
// change them (the PS_GAME functions and the classes TVertex, TVertexes,
// TSide, TSides, TLine and TLines), and wall textures by name. The names and
// sizes come from the render core's texture catalogue.
#pragma once

#include <cstdint>
#include <string>

class TPLCompiler;
class TProcedureList;
class TPSKurnRuntimeClassImporter;

// The texture's name up to its first zero: a custom colormap's for a
// negative number; empty for 0 (no texture) and for 0x7FFFFFFF.
std::string PS_TextureNameForNum(int32_t num);
// 0 for "" and for names starting with "-"; 0x7FFFFFFF for an unknown name.
int32_t PS_TextureNumForName(const std::string& name);

// The functions in their registration order.
void PS_AddGeometryProcedures(TProcedureList& list);
void PS_DeclareGeometryMembers(TPLCompiler& compiler);
void PS_BindGeometryMembers(TPSKurnRuntimeClassImporter& importer);
