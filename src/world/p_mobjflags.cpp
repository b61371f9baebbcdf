/*
 * Builds the printable names of the five flag words by expanding each flag list with a macro that
 * turns an entry into its text. The names therefore follow the order of the lists, and a flag
 * added there appears here too.
 */
#include "world/p_mobjflags.h"

namespace {

#define MOBJ_FLAG_NAME(name) #name,
const char* const flagnames[] = {MOBJ_FLAGS(MOBJ_FLAG_NAME)};
const char* const flagexnames[] = {MOBJ_FLAGS_EX(MOBJ_FLAG_NAME)};
const char* const flag2exnames[] = {MOBJ_FLAGS2_EX(MOBJ_FLAG_NAME)};
const char* const flag3exnames[] = {MOBJ_FLAGS3_EX(MOBJ_FLAG_NAME)};
const char* const flag4exnames[] = {MOBJ_FLAGS4_EX(MOBJ_FLAG_NAME)};
#undef MOBJ_FLAG_NAME

}  // namespace

const std::span<const char* const> MobjFlagNames(flagnames);
const std::span<const char* const> MobjFlagExNames(flagexnames);
const std::span<const char* const> MobjFlag2ExNames(flag2exnames);
const std::span<const char* const> MobjFlag3ExNames(flag3exnames);
const std::span<const char* const> MobjFlag4ExNames(flag4exnames);
