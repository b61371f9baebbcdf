// What the PNG codec's units share: big-endian fields and the texts it
// stores as its errors.
#pragma once

#include <cstdint>

// Each byte is widened to 32 unsigned bits before its shift, since a byte of 128 or more shifted
// by 24 would not fit a signed int. Bytes 0, 0, 1, 44 give 300. p needs no alignment, just four
// readable bytes.
inline uint32_t GetBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Undoes GetBE32: each cast keeps the low 8 bits of the shifted value, so 300 becomes 0, 0, 1, 44.
inline void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The identity table, for samples that skip the gamma table.
extern const uint8_t png_identity[256];

namespace png_msg {

inline constexpr const char* kInvalidHeader =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains "
    "an invalid header. This file may be corruped, try obtaining it again.";
// Stored when fewer than 8 bytes are left for a chunk's length and name, or when its data and
// 4-byte CRC reach past the end.
inline constexpr const char* kUnexpectedEnd =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected "
    "end of the file.";
inline constexpr const char* kIHDRNotFirst =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
    "(IHDR chunk is not the first)";
// Loading goes on after this one, so an object can hold pixels and this error together.
inline constexpr const char* kUnknownCritical =
    "This \"Portable Network Graphics\" image contains an unknown critical part which could not "
    "be decoded.";
inline constexpr const char* kNoData = "This \"Portable Network Graphics\" image contains no data.";
inline constexpr const char* kCRCError =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of "
    "data (crc error)";
inline constexpr const char* kIHDRCorrupted =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of "
    "data (ihdr) might be corrupted";
inline constexpr const char* kSizeExceeded =
    "This \"Portable Network Graphics\" image is not supported because either it's width or "
    "height exceeds the maximum size, which is 65535 pixels length.";
inline constexpr const char* kTooLarge =
    "This \"Portable Network Graphics\" image is too large to be held in memory.";
inline constexpr const char* kUnknownCompression =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which "
    "could not be decoded.";
inline constexpr const char* kUnknownInterlace =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be "
    "decoded.";
inline constexpr const char* kInvalidPalette =
    "The \"Portable Network Graphics\" image contains an invalid palette.";
// Covers data too small for the image even at the best deflate ratio as well as data that ends
// before the last row.
inline constexpr const char* kMissingParts =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// A prefix: the decoder appends zlib's text and code, hence the space at the end.
inline constexpr const char* kZlibError =
    "Could not decompress the image because it contains invalid compressed data.\r\n"
    " Description: ";
inline constexpr const char* kInvalidParameters =
    "The \"Portable Network Graphics\" could not be created because invalid image type parameters "
    "have being provided.";
// Also the answer to a second gAMA, tRNS or pHYs, which are not critical.
inline constexpr const char* kExistentChunk =
    "The program tried to add a existent critical chunk to the current image which is not "
    "allowed.";
inline constexpr const char* kInvalidImage =
    "It's not allowed to add a new chunk because the current image is invalid.";
// Header() stores this on a failed lookup, so row access on an object without a header leaves it
// behind.
inline constexpr const char* kNoHeader =
    "This operation is not valid because the current image contains no valid header.";
// Saving to a stream stores it only if no other error is there already.
inline constexpr const char* kWriteFailed =
    "The \"Portable Network Graphics\" image could not be written.";
inline constexpr const char* kNoPaletteEntry = "There is no such palette entry.";

}  // namespace png_msg
