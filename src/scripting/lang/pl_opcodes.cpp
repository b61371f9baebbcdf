/*
 * Expands the opcode list into two tables indexed by opcode, operand kinds and names; values from
 * OP_COUNT up give nullptr or "?".
 */
#include "scripting/lang/pl_opcodes.h"

namespace {
const char* const kOperands[] = {
#define PL_KINDS(name, kinds) kinds,
    PL_OPCODES(PL_KINDS)
#undef PL_KINDS
};
const char* const kNames[] = {
#define PL_NAME(name, kinds) #name,
    PL_OPCODES(PL_NAME)
#undef PL_NAME
};
}  // namespace

const char* PL_OpOperands(uint32_t op) { return op < OP_COUNT ? kOperands[op] : nullptr; }
const char* PL_OpName(uint32_t op) { return op < OP_COUNT ? kNames[op] : "?"; }
