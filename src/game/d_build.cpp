// The build table each program installs.
#include "game/d_main.h"

namespace {

const TDBuild* installed = nullptr;

}  // namespace

const TDBuild& D_Build() { return *installed; }

void D_InstallBuild(const TDBuild& build) { installed = &build; }
