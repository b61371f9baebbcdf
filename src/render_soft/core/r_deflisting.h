// The -devparm listing of a definition text before it is parsed.
#pragma once

#include <string_view>

// "--------", the title line, every line numbered from 000001, "--------".
void R_ListDefinitionText(std::string_view title, std::string_view text);
