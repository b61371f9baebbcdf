/*
 * Turns level time into days at 35 tics a second: 126000 tics give 1/24, one hour.
 */
#include "scripting/ps_kurn.h"
#include "world/p_ticker.h"

namespace {
constexpr double kTicsPerDay = 35.0 * 86400.0;
}

double PS_ScriptClock() { return leveltime / kTicsPerDay; }
