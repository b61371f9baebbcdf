// Models and scripts: MD2 files from the tests' writer, model scripts, voxel
// files of each format from the tests' voxel writers, and compiled scripts
// with a savegame block of their globals from the engine's own compiler.
#include "OPENGL/md2_writer.h"
#include "corpus_out.h"
#include "render_soft/voxel_writers.h"
#include "resources/pak_manager.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/ps_serializer.h"

namespace {

void AddMd2(TCorpusOut& out) {
  out.Put("fuzz_md2", "triangle.md2", OneTriangle({"fly1", "fly2"}).Bytes());
  out.Put("fuzz_md2", "ship.md2", Ship().Bytes());
}

void AddModelScripts(TCorpusOut& out) {
  // The first byte even: the rest is a model script.
  out.Put("fuzz_qzmodel", "frames.txt",
          std::string("\x00", 1) + "model m; begin glVertex3f(0, 0, 0); SetFrame(5); glVertex3f(5, 0, 0); SetFrame(10); "
          "glVertex3f(10, 0, 0); end.");
  out.Put("fuzz_qzmodel", "quad.txt",
          std::string("\x00", 1) +
              "model quad; begin glRotatef(20, 0, 0, 1); glBegin(GL_QUADS); glColor3f(1, 0.5, 0); "
              "glVertex3f(0, 0, 0); glVertex3f(8, 0, 0); glVertex3f(8, 8, 0); glVertex3f(0, 8, 0); glEnd; "
              "SetFrame(1); CallFrame(0); end.");
}

// The first byte picks the reader: 0 KVX, 1 VOX, 2 QZMESH, 3 QZVOX.
void AddVoxels(TCorpusOut& out) {
  using namespace voxelfix;
  const std::string files[4] = {
      KVXBytes(4, 2, 8, {{{1, 0}, {{3, {200, 100}}}}, {{2, 1}, {{0, {5, 6, 7}}}}}, FilePalette(), 512, 256, 2048),
      SolidVOX(3, 9), QZMESHBytes(1, 4, 2, {{0, 1, 2, 0x030201}, {3, 3, 3, 0xFF}}), TwoColourCube()};
  const char* const names[4] = {"model.kvx", "cube.vox", "mesh.qzmesh", "cube.qzvox"};
  for (int i = 0; i < 4; i++)
    for (const char* target : {"fuzz_voxels", "fuzz_glvoxels"})
      out.Put(target, names[i], static_cast<char>(i) + files[i]);
}

// Programs compiled as the game compiles its scripts; the globals' savegame
// block of the second.
void AddScripts(TCorpusOut& out) {
  PAK_InitFileSystem();
  PS_Init();
  const char* const programs[] = {
      "var i: Integer; s: string;\r\nbegin\r\n  for i := 1 to 10 do s := s + Chr(64 + i);\r\n"
      "  if Length(s) > 5 then i := i * 2 else i := 0;\r\nend.",
      "type TRec = record n: Integer; s: string; end;\r\n"
      "var b: Byte; i: Integer; f: Single; d: Double; s: string; r: TRec; a: array of Integer; c: Char; bo: Boolean;\r\n"
      "begin\r\n  b := 7; i := -40; f := 1.5; d := 2.25; s := 'text'; r.n := 3; r.s := 'rec';\r\n"
      "  SetLength(a, 3); a[1] := 9; c := 'x'; bo := True;\r\nend."};
  for (int n = 0; n < 2; n++) {
    std::vector<uint8_t> code;
    if (!psmanager->Compiler.Compile(programs[n], code)) {
      out.Put("fuzz_qzps", "refused", std::string());
      continue;
    }
    out.Put("fuzz_qzps", "program" + std::to_string(n + 1) + ".bin", code);
    if (n == 0) continue;
    TKurnExec exec(psmanager->ClassImporter);
    if (!exec.LoadData(code)) continue;
    exec.Exec.RunMain();
    std::vector<uint8_t> block;
    TScriptSerializer(exec.Exec).SaveToStream(block);
    out.Put("fuzz_scriptvars", "globals.bin", block);
    out.Put("fuzz_evaluator", "globals.bin", block);
  }
  PS_ShutDown();
  PAK_ShutDown();
}

}  // namespace

void CO_AddModels(TCorpusOut& out) {
  AddMd2(out);
  AddModelScripts(out);
  AddVoxels(out);
  AddScripts(out);
}
