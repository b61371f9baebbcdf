/*
 * Runs the steps in the order given and prints each name before its call, so the last name on the
 * console is the step that was reached.
 */
#include "render_soft/core/r_steps.h"

#include <string>

#include "Base/c_print.h"

void R_RunStartUpSteps(std::span<const TRendererStep> steps) {
  for (const TRendererStep& step : steps) {
    ConsolePrint(std::string(step.name) + "\r\n");
    if (step.run) step.run();
  }
}

void R_RunShutDownSteps(std::span<const TRendererStep> steps) {
  for (const TRendererStep& step : steps) {
    ConsolePrint("\r\n" + std::string(step.name));
    if (step.run) step.run();
  }
  ConsolePrint("\r\n");
}
