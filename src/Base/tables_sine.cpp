// The cosine views of the sine tables: a quarter turn further on, no copy.
#include "Base/tables.h"

const fixed_t* const FineCosineTable = FineSineTable + 2048;
const fixed_t* const FineCosineTable65536 = FineSineTable65536 + 16384;
