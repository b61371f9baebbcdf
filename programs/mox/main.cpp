#include "Base/c_print.h"

int main() {
  ConsolePrint("MOX version 2.05\r\n");
  return 0;
}
