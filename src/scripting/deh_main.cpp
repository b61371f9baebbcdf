#include "scripting/deh_main.h"

std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

// The patch parser comes with its own unit; nothing is parsed yet.
void DEH_Init() {}
bool DEH_ParseLumpName(std::string_view) { return false; }
bool DEH_ParseFile(std::string_view) { return false; }
void DEH_ShutDown() {}
