// Feeds arbitrary bytes to the tokenizer through every kind of read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/sc_engine.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // the warnings and listings are expected, not wanted
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TScriptEngine sc(text);
  sc.AddIgnoreToken("optional");
  sc.AddAlias("size", "10");
  TDStringList keywords;
  keywords.Add("actor");
  keywords.Add("10");
  // A line read right after a line break gives its token back and stands still,
  // so the number of steps is bounded.
  for (size_t step = 0; step < 4 * size + 16 && !sc.AtEnd(); ++step) {
    const uint8_t choice = size > 0 ? data[step % size] : 0;
    switch (choice % 9) {
      case 0: sc.GetInteger(); break;
      case 1: sc.GetLongWord(); break;
      case 2: sc.GetFloat(); break;
      case 3: sc.GetStringEOL(); break;
      case 4: sc.GetTokensEOL(); break;
      case 5: sc.GetRawLine(); break;
      case 6: sc.MustGetString(); sc.UnGet(); break;
      case 7: sc.MatchString("size"); sc.IndexInList(keywords); sc.GetString(); break;
      default:
        if (!sc.GetString()) return 0;
        break;
    }
  }
  return 0;
}
