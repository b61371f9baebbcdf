// The OpenGL build's program entry: the same entry with the OpenGL build's table.
#include "game/d_glmain.h"
#include "../mox_entry.h"

int main(int argc, char** argv) {
  D_InstallBuild(D_OpenGLBuild);
  return MoxEntry(argc, argv);
}
