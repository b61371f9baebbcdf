// The named steps of a renderer's start-up and shut-down, each named on the
// console as it starts (shut-down: after a line break, and one at the end).
#pragma once

#include <span>

struct TRendererStep {
  const char* name;
  void (*run)();  // nil: the step has nothing to do
};

void R_RunStartUpSteps(std::span<const TRendererStep> steps);
void R_RunShutDownSteps(std::span<const TRendererStep> steps);
