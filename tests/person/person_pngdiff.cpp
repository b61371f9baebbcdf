// person_pngdiff A.png B.png [X Y W H]: exit 0 when both pictures have the
// same size and the same colour at every pixel (outside the rectangle when
// one is given), 1 when they differ, 2 when one cannot be read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Base/m_stream.h"
#include "resources/png_codec.h"

namespace {

std::unique_ptr<TPNGObject> Load(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto png = std::make_unique<TPNGObject>();
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  png->LoadFromStream(stream);
  const std::string error = png->FetchLastError();
  if (bytes.empty() || !error.empty()) {
    std::fprintf(stderr, "person_pngdiff: %s: %s\n", name, bytes.empty() ? "no picture" : error.c_str());
    return nullptr;
  }
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: person_pngdiff A.png B.png [X Y W H]\n");
    return 2;
  }
  // A part that may differ, such as a blinking cursor.
  int32_t skip[4] = {0, 0, 0, 0};
  if (argc == 7)
    for (int i = 0; i < 4; i++) skip[i] = std::atoi(argv[3 + i]);
  std::unique_ptr<TPNGObject> a = Load(argv[1]), b = Load(argv[2]);
  if (!a || !b) return 2;
  if (a->Width() != b->Width() || a->Height() != b->Height()) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a->Width(), a->Height(), b->Width(), b->Height());
    return 1;
  }
  long differing = 0;
  for (int32_t y = 0; y < a->Height(); y++)
    for (int32_t x = 0; x < a->Width(); x++) {
      if (x >= skip[0] && x < skip[0] + skip[2] && y >= skip[1] && y < skip[1] + skip[3]) continue;
      const uint32_t ca = a->GetPixel(x, y) & 0xFFFFFF, cb = b->GetPixel(x, y) & 0xFFFFFF;
      if (ca == cb) continue;
      if (differing++ == 0) std::printf("first difference at %d,%d: %06X and %06X\n", x, y, ca, cb);
    }
  if (differing) std::printf("%ld pixels differ\n", differing);
  return differing ? 1 : 0;
}
