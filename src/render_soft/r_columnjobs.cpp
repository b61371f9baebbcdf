#include "render_soft/r_columnjobs.h"

bool R_NewColumnJob(const ColumnJob&) { return false; }
void R_ExecuteColumnJobs() {}
