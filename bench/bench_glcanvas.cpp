// The OpenGL build's canvas at 1920 x 1080 (1024 x 576): one new-tic level
// frame's upload by bands (top rows and status bar) against uploading the
// whole 1024 x 1024 texture (4 MiB), on Mesa's software rasteriser headless;
// and a 320 x 200 work screen copied scaled into the canvas alone and over
// the execute workers.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_window.h"
#include "OPENGL/gl_overlay.h"
#include "OPENGL/gl_screentexture.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/v_canvas.h"
#include "resources/v_copyrect.h"
#include "resources/v_video.h"

namespace {

void Quiet(const std::string&) {}

// The canvas of a 1920 x 1080 window with its GL context open.
struct TGLCanvas {
  TGLCanvas() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    I_ResetWindowLayer();
    gl_screenwidth = 1920;
    gl_screenheight = 1080;
    gl_fullscreen = false;
    V_InstallCanvas();
    V_InitScaleTables();
    GL_InitGraphics();
    for (int64_t i = 0; i < int64_t(CanvasTextureWidth) * CanvasTextureHeight; ++i) Canvas32[i] = uint32_t(i);
    GL_ResetOverlayState();
  }
  ~TGLCanvas() {
    I_ShutDownGraphics();
    GL_ResetVideoState();
    V_CanvasSizeHook = nullptr;
  }
};

// A level frame with the status bar and 40 rows of text at the top, after
// the full refreshes that follow the first upload.
TGLOverlayFrame LevelFrame() {
  TGLOverlayFrame frame;
  frame.plainlevel = true;
  frame.topbandrows = 40;
  return frame;
}

void Upload(int32_t row, int32_t rows) {
  if (rows > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, CanvasWidth, rows, GL_BGRA, GL_UNSIGNED_BYTE,
                    Canvas32 + int64_t(row) * CanvasWidth);
}

void BM_BandUpload(benchmark::State& state) {
  TGLCanvas canvas;
  glBindTexture(GL_TEXTURE_2D, gl_screentexture);
  const TGLOverlayFrame frame = LevelFrame();
  TGLUploadState steady;
  for (int i = 0; i < 12; ++i) GL_PlanCanvasUpload(steady, frame);
  int64_t bytes = 0;
  for (auto _ : state) {
    TGLUploadState next = steady;
    const TGLUploadPlan plan = GL_PlanCanvasUpload(next, frame);
    Upload(plan.top, plan.toprows);
    Upload(plan.bottom, plan.bottomrows);
    glFinish();
    bytes += int64_t(plan.toprows + plan.bottomrows) * CanvasWidth * 4;
  }
  state.SetBytesProcessed(bytes);
  state.counters["bytes/frame"] = double(bytes) / double(state.iterations());
}

void BM_FullTextureUpload(benchmark::State& state) {
  TGLCanvas canvas;
  glBindTexture(GL_TEXTURE_2D, gl_screentexture);
  const int64_t frame = int64_t(CanvasTextureWidth) * CanvasTextureHeight * 4;
  for (auto _ : state) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CanvasTextureWidth, CanvasTextureHeight, GL_BGRA, GL_UNSIGNED_BYTE,
                    Canvas32);
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * frame);
  state.counters["bytes/frame"] = double(frame);
}

// Screens and canvas of a 1920 x 1080 window without a context.
struct TCanvasScreens {
  std::vector<uint8_t> block;
  std::vector<uint32_t> canvas;
  TCanvasScreens() {
    gl_screenwidth = 1920;
    gl_screenheight = 1080;
    V_InstallCanvas();
    V_InitScaleTables();
    block.resize(size_t(V_ScreensByteSize(-1)));
    uint8_t* next = block.data();
    for (int32_t i = 0; i < NUMSCREENS; i++) {
      ScreenBuffers[i] = next;
      next += V_ScreensByteSize(i);
    }
    for (int32_t i = 0; i < 320 * 200; i++) ScreenBuffers[4][i] = static_cast<uint8_t>((i * 13) ^ (i >> 7));
    canvas.resize(size_t(CanvasWidth) * CanvasHeight);
    Canvas32 = canvas.data();
  }
  ~TCanvasScreens() {
    for (uint8_t*& screen : ScreenBuffers) screen = nullptr;
    Canvas32 = nullptr;
    V_CanvasSizeHook = nullptr;
  }
};

void CopyIntoCanvas(benchmark::State& state) {
  TCanvasScreens screens;
  for (auto _ : state) {
    V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(CanvasWidth) * CanvasHeight * 4);
}

void BM_CopyRectIntoCanvas(benchmark::State& state) {
  usemultithread = false;
  CopyIntoCanvas(state);
}

void BM_CopyRectIntoCanvasThreads(benchmark::State& state) {
  setenv("MOX_HEADLESS", "1", 1);
  PrintHook = Quiet;
  I_DetectCPU();
  MT_Init();
  usemultithread = true;
  CopyIntoCanvas(state);
  usemultithread = false;
  MT_ShutDown();
}

}  // namespace

BENCHMARK(BM_BandUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTextureUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyRectIntoCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyRectIntoCanvasThreads)->Unit(benchmark::kMicrosecond);
