// The PCX reader: the whole stream decoded in memory into a 32-bit picture.
#include "resources/t_pcx.h"

#include <vector>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/t_pcxdecode.h"
#include "resources/t_texture.h"

namespace {

void Fill(TTexture& t, const pcximage_t& img) {
  t.SetTransparentColor1(0);
  t.SetBytesPerPixel(4);
  t.SetWidth(img.width);
  t.SetHeight(img.height);
  // Pixels equal to one of these keys are written as 0 below; the keys are then cleared, since the
  // zeros already carry the transparency.
  const uint32_t keys[3] = {t.GetTransparentColor1(), t.GetTransparentColor2(), t.GetTransparentColor3()};
  std::vector<uint32_t> row(static_cast<size_t>(img.width));
  for (int32_t y = 0; y < img.height; y++) {
    const uint32_t* src = img.pixels.data() + static_cast<size_t>(y) * img.width;
    for (int32_t x = 0; x < img.width; x++) {
      const uint32_t c = src[x];
      row[x] = c == keys[0] || c == keys[1] || c == keys[2] ? 0 : c;
    }
    t.SetRow(0, y, 32, row.data(), img.width);
  }
  t.SetTransparentColor1(0);
  t.SetTransparentColor2(0);
  t.SetTransparentColor3(0);
}

}  // namespace

bool TPCXTextureManager::LoadHeader(TDStream& stream) {
  error_.clear();
  const int32_t start = stream.Position();
  const int32_t size = stream.Size() - start;
  std::vector<uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
  if (size > 0 && stream.Read(data.data(), size) != size) {
    stream.IOResult();
    // An empty buffer is shorter than a PCX header, so both decoders refuse it and the failed read
    // ends in the ordinary warning.
    data.clear();
  }
  pcximage_t img;
  if (PCX_DecodeImageClass(data.data(), data.size(), img, error_)) {
    Fill(*texture_, img);
  } else {
    std::string older;
    PCX_DecodeOlder(data.data(), data.size(), img, older);
    // The size tells whether the older decoder accepted the data: it is set after that decoder's
    // checks and stays 0 on refusal. Its own message goes to `older`, so the warning carries the
    // image-class decoder's text.
    if (img.width > 0 && img.height > 0) {
      error_.clear();
      Fill(*texture_, img);
    }
  }
  // What is left in error_ is also the answer that LoadImage gives later.
  if (!error_.empty()) I_Warning("TPCXTextureManager(): %s\r\n", error_);
  return error_.empty();
}
