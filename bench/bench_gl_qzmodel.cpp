// Script-built models: compiling and running a model script that records
// 10,000 commands, against recording the same commands straight from C++;
// and replaying them into a display list on Mesa's software rasteriser,
// against issuing the same GL calls straight into a list.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/gl_mdlloader.h"
#include "OPENGL/gl_mdlrecord.h"
#include "OPENGL/i_glvideo.h"
#include "bench_glcontext.h"

namespace {

constexpr int32_t kVertices = 9998;  // with glBegin and glEnd: 10,000 commands

const char* const kScript =
    "model bench; var i: integer; begin glBegin(GL_TRIANGLES);"
    " for i := 1 to 9998 do glVertex3f(i, i * 0.5, 0); glEnd; end.";

void Quiet() { PrintHook = [](const std::string&) {}; }

void BM_ScriptCompileAndRun(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    TQZModelLoader loader;
    loader.RunScript(kScript);
    benchmark::DoNotOptimize(loader.CommandCount());
  }
  state.SetItemsProcessed(state.iterations() * (kVertices + 2));
}

// Baseline: the recording routines called by the program itself.
void BM_RecordDirect(benchmark::State& state) {
  for (auto _ : state) {
    TQZModelLoader loader;
    mdl_loader = &loader;
    MDLS_glBegin(GL_TRIANGLES);
    for (int32_t i = 1; i <= kVertices; i++) MDLS_glVertex3f(static_cast<float>(i), i * 0.5f, 0);
    MDLS_glEnd();
    loader.BuildFrameList();
    mdl_loader = nullptr;
    benchmark::DoNotOptimize(loader.CommandCount());
  }
  state.SetItemsProcessed(state.iterations() * (kVertices + 2));
}

// One context for the program, opened by the first GL benchmark and kept to
// the end (closing it unloads the driver, which hides its blocks from the
// leak checker).
void OpenGL() {
  static const bool opened = [] {
    B_OpenOffscreenGL(320, 200);
    return true;
  }();
  (void)opened;
}

void BM_ReplayIntoDisplayList(benchmark::State& state) {
  Quiet();
  OpenGL();
  TQZModelLoader loader;
  loader.RunScript(kScript);
  const GLuint list = glGenLists(1);
  for (auto _ : state) {
    glNewList(list, GL_COMPILE);
    loader.Replay(0);
    glEndList();
  }
  glDeleteLists(list, 1);
  state.SetItemsProcessed(state.iterations() * (kVertices + 2));
}

// Baseline: the same calls made straight into a list.
void BM_ImmediateIntoDisplayList(benchmark::State& state) {
  Quiet();
  OpenGL();
  const GLuint list = glGenLists(1);
  for (auto _ : state) {
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int32_t i = 1; i <= kVertices; i++) glVertex3f(static_cast<float>(i), i * 0.5f, 0);
    glEnd();
    glEndList();
  }
  glDeleteLists(list, 1);
  state.SetItemsProcessed(state.iterations() * (kVertices + 2));
}

}  // namespace

BENCHMARK(BM_ScriptCompileAndRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayIntoDisplayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmediateIntoDisplayList)->Unit(benchmark::kMillisecond);
