/*
 * Holds the one shared record, with null tables and zero counts at first.
 */
#include "world/r_leveldata.h"

rendererleveldata_t RendererLevelData;
