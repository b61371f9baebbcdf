// The software build's program entry.
#include "../mox_entry.h"

int main(int argc, char** argv) { return MoxEntry(argc, argv); }
