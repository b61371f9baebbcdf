// Arbitrary bytes as an MD2 file through the reader: refused as a wrong magic
// or a damaged model, or read whole with every array sized to the model and
// every sequence inside its frames.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "OPENGL/gl_md2reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  TMD2Data model;
  int32_t magic = 0;
  const TMD2Placement placement{1, 2, 3, 0.5f / 128, 1.0f / 128, 2.0f / 128};
  if (MD2_ReadModel(data, size, placement, model, magic) != TMD2ReadResult::Ok) return 0;
  const size_t vertices = static_cast<size_t>(model.vertexcount);
  if (model.texcoords.size() != 2 * vertices) __builtin_trap();
  for (const auto& frame : model.frames)
    if (frame.size() != 3 * vertices) __builtin_trap();
  const int32_t frames = static_cast<int32_t>(model.frames.size());
  for (const auto& [name, info] : model.sequences)
    if (info.first < 0 || info.first > info.last || info.last >= frames) __builtin_trap();
  // Every texture coordinate was divided by a non-zero skin size.
  for (float st : model.texcoords)
    if (std::isnan(st)) __builtin_trap();
  return 0;
}
