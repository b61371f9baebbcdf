// MD2 models: reading a generated model of 100 frames and 1,000 triangles
// from memory, against copying its bytes; and one blended frame drawn in
// immediate mode on Mesa's software rasteriser headless (ns per vertex),
// against the same blend of two float arrays into a third in memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/gl_md2model.h"
#include "OPENGL/gl_md2reader.h"
#include "OPENGL/i_glvideo.h"
#include "bench_glcontext.h"

namespace {

constexpr int32_t kTriangles = 1000, kVertices = 600, kFrames = 100;

// Appends the low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& out, int32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Triangles over neighbouring vertices, every frame a different wobble.
std::string GeneratedModel() {
  // A frame is six floats (24 bytes), a 16-byte name and four bytes per vertex: 40 + 2400 = 2440.
  const int32_t framesize = 40 + 4 * kVertices;
  // The header is the magic and 16 integers, 68 bytes. Texture coordinates start there, triangles
  // at 68 + 2400 = 2468 and frames at 14468, which puts the end at 258468. The sections below must
  // be written in this order and size, or these offsets point at the wrong data.
  const int32_t texcoords = 68, triangles = texcoords + 4 * kVertices, frames = triangles + 12 * kTriangles;
  const int32_t end = frames + framesize * kFrames;
  std::string out = "IDP2";
  for (int32_t v : {8, 256, 256, framesize, 1, kVertices, kVertices, kTriangles, 0, kFrames, end, texcoords, triangles,
                    frames, end, end})
    Put32(out, static_cast<uint32_t>(v));
  for (int32_t i = 0; i < kVertices; i++) {
    Put16(out, i % 256);
    Put16(out, i / 3 % 256);
  }
  // Three vertex indices, then the same three again as texture coordinate indices. Triangle 590
  // uses 590, 597 and 604 % 600 = 4, so the modulo keeps each index inside the vertex table.
  for (int32_t t = 0; t < kTriangles; t++)
    for (int32_t k = 0; k < 6; k++) Put16(out, (t + k % 3 * 7) % kVertices);
  for (int32_t f = 0; f < kFrames; f++) {
    // Scale, then translation: a coordinate byte b decodes to b * 0.5 - 64 in x and y, so 0 to 255
    // spans -64 to 63.5.
    for (float v : {0.5f, 0.5f, 0.5f, -64.0f, -64.0f, 0.0f}) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      Put32(out, bits);
    }
    std::string name = "run" + std::to_string(f);
    name.resize(16, '\0');
    out += name;
    for (int32_t v = 0; v < kVertices; v++)
      for (int32_t c = 0; c < 4; c++) out += static_cast<char>((v * 37 + c * 11 + f * 3) & 0xFF);
  }
  return out;
}

const std::string& Model() {
  static const std::string bytes = GeneratedModel();
  return bytes;
}

void BM_MD2Read(benchmark::State& state) {
  const std::string& bytes = Model();
  const TMD2Placement placement;
  for (auto _ : state) {
    TMD2Data data;
    int32_t magic;
    benchmark::DoNotOptimize(
        MD2_ReadModel(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), placement, data, magic));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_CopyFileBytes(benchmark::State& state) {
  const std::string& bytes = Model();
  for (auto _ : state) {
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_MD2DrawBlended(benchmark::State& state) {
  // The context must exist before the model draws, and the inner block destroys the model before
  // the context is shut down.
  B_OpenOffscreenGL(320, 200);
  {
    // The model is read from a disk file of the working folder.
    FILE* f = std::fopen("bench_md2_model.md2", "wb");
    std::fwrite(Model().data(), 1, Model().size(), f);
    std::fclose(f);
    TMD2Model model("bench_md2_model.md2", 0, 0, 0, 1, 1, 1, nullptr);
    std::remove("bench_md2_model.md2");
    for (auto _ : state) {
      model.DrawInterpolated(3, 4, 0.5f);
      // Waits for the drawing to complete; without it a pass could end with commands only queued.
      glFinish();
    }
    state.SetItemsProcessed(state.iterations() * model.VertexCount());
  }
  I_ShutDownGraphics();
  GL_ResetVideoState();
}

void BM_BlendTwoArrays(benchmark::State& state) {
  // 1,000 triangles of 3 corners with 3 coordinates give 9,000 floats, counted below as 3,000
  // vertices.
  const size_t floats = 3 * size_t{kTriangles} * 3;
  std::vector<float> a(floats, 1.0f), b(floats, 2.0f), out(floats);
  for (auto _ : state) {
    // Hides the array contents from the optimiser, which could otherwise fold the constant blend
    // of 1 and 2 to 1.5.
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    for (size_t i = 0; i < floats; i++) out[i] = 0.5f * a[i] + 0.5f * b[i];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 3 * kTriangles);
}

}  // namespace

BENCHMARK(BM_MD2Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MD2DrawBlended)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendTwoArrays)->Unit(benchmark::kMicrosecond);
