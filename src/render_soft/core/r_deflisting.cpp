/*
 * Splits a definition text into lines and prints them to the console between two rules, numbering
 * from 1 although the list counts from 0.
 */
#include "render_soft/core/r_deflisting.h"

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

void R_ListDefinitionText(std::string_view title, std::string_view text) {
  TDStringList lines;
  lines.SetTextStr(text);
  ConsolePrint("--------\r\n");
  ConsolePrint(std::string(title));
  for (int32_t i = 0; i < lines.Count(); i++)
    ConsolePrintf("%s: %s\r\n", FormatText("%.6d", i + 1), lines.Get(i));
  ConsolePrint("--------\r\n");
}
