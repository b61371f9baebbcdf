// Calls the game-API functions and class members with arbitrary 32-bit
// arguments over the harness's game-API level: the bytes choose each call
// and its arguments. Nothing may crash or read outside a table. It stays
// below 100 inputs a second: each input starts on the level set up afresh,
// so that no input meets what an earlier one's calls changed, and its script
// declares the game unit again, as the compiler does for every compilation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Base/c_print.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/w_names.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/ps_units.h"
#include "fuzz_quiet.h"

namespace {

// One declaration's parameters: 'i' a number, 'b' a boolean, 's' a string,
// 'a' an actor array, 'n' an integer array; then its result ('v' none).
struct TCallShape {
  std::string name;
  std::string params;
  char result;
};

char Letter(const std::string& type) {
  if (type.find("string") != std::string::npos) return 's';
  if (type.find("boolean") != std::string::npos) return 'b';
  if (type.find("tactorarray") != std::string::npos) return 'a';
  if (type.find("tintegerarray") != std::string::npos) return 'n';
  if (type.find("!tactor") != std::string::npos) return 'o';
  return 'i';
}

TCallShape ShapeOf(const TProcedureItem& item) {
  std::string decl;
  for (char c : item.Decl) decl += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  TCallShape shape;
  const size_t start = decl.find(' ') + 1;
  const size_t open = decl.find('('), end = decl.find_first_of("(:;", start);
  shape.name = item.Decl.substr(start, end - start);
  const size_t close = open == std::string::npos ? open : decl.find(')', open);
  if (open != std::string::npos) {
    std::string list = decl.substr(open + 1, close - open - 1) + ";";
    for (size_t at = 0, semi; (semi = list.find(';', at)) != std::string::npos; at = semi + 1) {
      const std::string group = list.substr(at, semi - at);
      const size_t colon = group.find(':');
      if (colon == std::string::npos) continue;
      const char letter = Letter(group.substr(colon + 1));
      size_t names = 1;
      for (size_t i = 0; i < colon; i++) names += group[i] == ',';
      shape.params.append(names, letter);
    }
  }
  const size_t after = close == std::string::npos ? start : close;
  const size_t colon = decl.find(':', after);
  shape.result = item.Decl.rfind("procedure", 0) == 0 ? (item.ResultClass.empty() ? 'v' : 'o')
                 : colon == std::string::npos ? 'v'
                                              : Letter(decl.substr(colon));
  return shape;
}

struct TReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v = v << 8 | Byte();
    return v;
  }
};

// Sounds, type names, and texture and flat names: the level's own lump
// names are flats to the non-fatal look-up.
const char* const kTexts[] = {"''",      "'DS'",     "' dspistol '", "'Probe'", "'NOSUCH'",
                              "'rage'", "'-'",      "'STONE'",      "'F_SKY1'", "'SECTORS'"};
const char* const kMembers[] = {
    "vi := TActor(%u).Health;",   "TActor(%u).Flag[%u] := true;", "vs := MobjInfo[%d].Name;",
    "vb := MobjInfo[%d].Flag[%d];", "va := Actors.AllAtSector(%d);", "vi := MobjInfo[%d].Gravity;",
    "TActor(%u).SetPosition(%d, %d, %d);", "vi := Actors[%u].Target.key;", "vs := TActor(%u).DeathSound;",
    "vi := TActor(%u).Sector.Tag;", "vi := TLine(%d).BackSide.TextureOffset;", "vs := Sides[%d].MiddleTexture;",
    "TSector(%d).LightLevel := %d;", "vn := TSector(%d).Lines;", "TSector(%d).MoveZ(%d);",
    "vi := TLine(%d).FrontSector.MidSector.FloorHeight;", "TLine(%d).IsBlocking := true;",
    "TSector(%d).SetFloorSlope(%d, %d, %d, %d, %d, %d, %d, %d, %d);", "vi := Vertexes[%d].X;",
};

// The render core's wall textures as the level's names see them: none the
// level itself loads, so a small table stands for the catalogue.
void InstallTextures() {
  TextureTable.resize(3);
  const char* const names[] = {"NOTEX", "STONE", "WOOD"};
  for (size_t i = 0; i < 3; i++) {
    TextureTable[i].name = UpperName8(names[i]);
    TextureTable[i].width = static_cast<int16_t>(32 << i);
    TextureTable[i].height = static_cast<int16_t>(-64);
  }
  TextureCount = 3;
  R_IndexTextureNames();
}

std::string Number(TReader& in, bool asunsigned) {
  const uint32_t v = in.Word();
  return asunsigned ? std::to_string(v) : std::to_string(static_cast<int32_t>(v));
}

std::string Source(TReader& in, const std::vector<TCallShape>& shapes) {
  std::string body;
  for (int call = 0; call < 48 && in.at < in.size; call++) {
    const uint8_t pick = in.Byte();
    if (pick >= 240) {
      std::string text = kMembers[in.Byte() % std::size(kMembers)];
      for (size_t p; (p = text.find('%')) != std::string::npos;) text.replace(p, 2, Number(in, text[p + 1] == 'u'));
      body += text + "\n";
      continue;
    }
    const TCallShape& shape = shapes[(size_t{pick} << 8 | in.Byte()) % shapes.size()];
    std::string args;
    for (char p : shape.params) {
      if (!args.empty()) args += ", ";
      if (p == 's') args += kTexts[in.Byte() % std::size(kTexts)];
      else if (p == 'b') args += in.Byte() & 1 ? "true" : "false";
      else if (p == 'a') args += "Actors.AllActors";
      else if (p == 'n') args += "vn";
      else args += Number(in, false);
    }
    const std::string text = shape.name + (args.empty() ? "" : "(" + args + ")");
    // Scripts cannot name the game classes: an object is read as its value.
    if (shape.result == 'v') body += text + ";\n";
    else if (shape.result == 'o') body += "vi := LongWord(" + text + ");\n";
    else body += std::string("v") + shape.result + " := " + text + ";\n";
  }
  return "uses ps_game;\nvar vi: Int64; vb: Boolean; vs: string; va: TActorArray; vn: TIntegerArray;\nbegin\n" + body +
         "end.\n";
}

traceoptions_t options;
std::vector<TCallShape> shapes;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  std::string error;
  char folder[] = "/tmp/fuzz_gameapiXXXXXX";
  if (!mkdtemp(folder) || !WT_ScenarioOptions(*WT_FindScenario("gameapi"), folder, options, error)) __builtin_trap();
  options.tics = 0;
  traceresult_t result;
  if (!WT_RunTrace(options, result, error)) __builtin_trap();
  for (const TProcedureItem& item : PS_FindProcedureList("PS_GAME")->Items) shapes.push_back(ShapeOf(item));
  InstallTextures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 12)) return 0;
  traceresult_t result;
  std::string error;
  if (!WT_RunTrace(options, result, error)) __builtin_trap();
  TReader in{data, size};
  std::vector<uint8_t> compiled;
  const std::string source = Source(in, shapes);
  if (!psmanager->Compiler.Compile(source, compiled)) {
    // Every generated call must compile: a refusal is a fault of the target.
    for (const auto& m : psmanager->Compiler.Messages()) fprintf(stderr, "%s\n", m.message.ToString().c_str());
    fprintf(stderr, "%s", source.c_str());
    __builtin_trap();
  }
  TKurnExec exec(psmanager->ClassImporter);
  if (!exec.LoadData(compiled)) __builtin_trap();
  exec.Exec.RunMain();
  return 0;
}
