// The converter's picture steps over the data file's three picture layouts.
#include "Base/i_error.h"
#include "resources/tz_converter.h"
#include "resources/tz_patchwriter.h"

// An empty patch is how the patch makers report a block that doesn't hold its picture. That is an
// error, whereas a resource that can't be read only makes the calling step return false.
void TTarnoToWADConverter::WritePicture(std::string_view caller, std::string_view resourcename,
                                        std::string_view lumpname, const std::vector<uint8_t>& patch) {
  if (patch.empty())
    I_Error("TTarnoToWADConverter.%s(): resource %s does not hold its picture\r\n", caller, resourcename);
  writer_->AddData(lumpname, patch.data(), static_cast<int32_t>(patch.size()));
}

bool TTarnoToWADConverter::ConvertRawPicture(std::string_view resourcename, std::string_view lumpname,
                                             int32_t transparent, bool keep254) {
  std::vector<uint8_t> block;
  if (!ReadResource(resourcename, block)) return false;
  // The first four bytes are left alone, since only what follows them is pixels. A negative
  // `transparent` means that no value is to be replaced.
  if (!keep254 && transparent >= 0)
    for (size_t i = 4; i < block.size(); i++) {
      // The else matters: a pixel just made transparent must not be turned into 252 by the second
      // test. That test moves pixels already holding TZ_TRANSPARENT out of the way, so they stay
      // visible.
      if (block[i] == transparent) block[i] = TZ_TRANSPARENT;
      else if (block[i] == TZ_TRANSPARENT) block[i] = 252;
    }
  WritePicture("ConvertRawPicture", resourcename, lumpname,
               TZ_WriteRowMajorPatch(block.data(), static_cast<int32_t>(block.size()), keep254));
  return true;
}

// The picture is remapped to the game palette through colors32_, so ConvertPalette has to have
// filled that first.
bool TTarnoToWADConverter::ConvertPalettedPicture(std::string_view resourcename, std::string_view lumpname,
                                                  bool keep254) {
  std::vector<uint8_t> block;
  if (!ReadResource(resourcename, block)) return false;
  WritePicture("ConvertPalettedPicture", resourcename, lumpname,
               TZ_RemapPalettedPicture(block.data(), static_cast<int32_t>(block.size()), keep254, colors32_));
  return true;
}

// Differs from ConvertPalettedPicture in passing on a transparent value instead of keep254; it
// needs colors32_ just the same.
bool TTarnoToWADConverter::ConvertPalettedPictureMasked(std::string_view resourcename, std::string_view lumpname,
                                                        int32_t transparent) {
  std::vector<uint8_t> block;
  if (!ReadResource(resourcename, block)) return false;
  WritePicture("ConvertPalettedPictureMasked", resourcename, lumpname,
               TZ_RemapPalettedPictureMasked(block.data(), static_cast<int32_t>(block.size()), transparent,
                                             colors32_));
  return true;
}
