// The software build's program entry: the shared entry with its table.
#include "game/d_main.h"
#include "../mox_entry.h"

int main(int argc, char** argv) {
  D_InstallBuild(D_SoftwareBuild);
  return MoxEntry(argc, argv);
}
