/*
 * Defines the recentre hook, nil until something above sets it.
 */
#include "world/r_viewrecentre.h"

void (*R_RequestViewRecentre)() = nullptr;
