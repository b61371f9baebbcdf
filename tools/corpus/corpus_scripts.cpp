// Scripts: each hand-written script seed of the compiler's target, compiled
// as that target compiles it, is a seed of the bytecode loader; the script
// manager's target starts from those sources (scripts/fuzz-smoke.sh) and two
// of the game's scripts, which use its units, defines and archive includes.
#include <filesystem>
#include <set>

#include "corpus_out.h"
#include "scripting/lang/pl_compiler.h"

void CO_AddScripts(TCorpusOut& out) {
  const std::filesystem::path folder = std::filesystem::path(MOX_SOURCE_DIR) / "fuzz/corpus/fuzz_pascal_compile";
  std::error_code error;
  // In name order, so the seeds are written alike on every file system.
  std::set<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".pas") sources.insert(entry.path());
  if (sources.empty()) out.Put("fuzz_pascal_load", "(no scripts)", std::string_view());
  for (const std::filesystem::path& source : sources) {
    TPLCompiler compiler;
    compiler.Declare("procedure Writeln(const s: string);");
    compiler.options.include = [](const std::string& name) {
      return name == "a" ? std::string("begin end;") : std::string();
    };
    std::vector<uint8_t> code;
    if (!compiler.Compile(CO_ReadFile(source.string()), code)) code.clear();
    out.Put("fuzz_pascal_load", source.stem().string() + ".mxbc", code);
  }
  out.Put("fuzz_scriptsource", "game_units.pas",
          "uses all;\r\nvar count: integer;\r\nbegin\r\n  {$IFDEF TARNO}count := 1;{$ELSE}count := 2;{$ENDIF}\r\n"
          "  {$IFDEF DEVPARM}count := count + 1;{$ENDIF}\r\nend.\r\n");
  out.Put("fuzz_scriptsource", "includes.pas",
          "program includes;\r\n{$DEFINE ONCE}\r\n{$IFNDEF ONCE}{$I fuzz.inc}{$ENDIF}\r\nuses system;\r\n"
          "var s: string;\r\nbegin\r\n  s := 'x';\r\n  {$I half.inc}\r\nend.\r\n");
}
