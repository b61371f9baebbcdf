// PNG images: the signature, chunks with CRC-32, zlib-compressed IDAT data,
// the five row filters, Adam7 interlacing. Errors are stored as text on the
// object (FetchLastError) and the operation that met one ends; nothing is
// raised. Besides plain PNG: cHRM chunks are skipped, a grAb chunk gives two
// picture offsets and a tRNS chunk of exactly 256 bytes is kept as an alpha
// table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDStream;
class TPNGObject;

// PNG colour types.
constexpr uint8_t PNG_GRAY = 0;
constexpr uint8_t PNG_RGB = 2;
constexpr uint8_t PNG_PALETTE = 3;
constexpr uint8_t PNG_GRAYALPHA = 4;
constexpr uint8_t PNG_RGBALPHA = 6;

// Bytes that a resize leaves uninitialised: decoded images and the image
// data read are written before they are read, so clearing them first would
// only cost time.
template <class T>
struct TUninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUninitAllocator<U>;
  };
  TUninitAllocator() = default;
  template <class U>
  TUninitAllocator(const TUninitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using TPNGBytes = std::vector<uint8_t, TUninitAllocator<uint8_t>>;

struct pngcolor_t {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// One chunk: a 4-letter name and its data. Kinds without a class of their own
// keep their data raw and write it back unchanged.
class TChunk {
 public:
  TChunk(TPNGObject* owner, std::string_view name);
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;
  virtual ~TChunk() = default;

  // Reads `size` data bytes and the CRC that follows; false fails the load.
  virtual bool LoadFromStream(TDStream& stream, uint32_t size);
  // Writes length, name, data and CRC.
  virtual bool SaveToStream(TDStream& stream);

  std::string_view Name() const { return std::string_view(name_, 4); }
  TPNGObject* Owner() const { return owner_; }

  std::vector<uint8_t> data;

 protected:
  // Reads the data and the CRC and checks it; the errors are stored.
  bool ReadData(TDStream& stream, uint32_t size);
  // Writes one chunk of this name with the given data.
  bool WriteChunk(TDStream& stream, const uint8_t* bytes, uint32_t size);

  TPNGObject* owner_;
  char name_[4];
};

// The header; it also owns the decoded image.
class TChunkIHDR : public TChunk {
 public:
  explicit TChunkIHDR(TPNGObject* owner) : TChunk(owner, "IHDR") {}
  bool LoadFromStream(TDStream& stream, uint32_t size) override;
  bool SaveToStream(TDStream& stream) override;

  // Checks the header's kind and size and lays out the rows; false (error
  // stored) when the picture is too large to hold. The pixels come later.
  bool PrepareImage();
  // The pixels of the laid-out image, cleared or left as they are.
  void AllocateImage(bool cleared);
  // The inflated bytes the image data holds: every row with its filter byte,
  // pass by pass for Adam7.
  int64_t DataBytes() const;

  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitdepth = 0;
  uint8_t colortype = 0;
  uint8_t compression = 0;
  uint8_t filter = 0;
  uint8_t interlace = 0;

  // The decoded image, rows from the top, each `stride` bytes (a multiple of
  // 4): 1-, 4- or 8-bit indexes for gray and palette kinds (2-bit samples
  // widened to 4 bits), 24-bit blue, green, red for the RGB kinds. 16-bit
  // samples keep their high byte here and their low byte in `extra`; the
  // alpha of kinds 4 and 6 is in `alpha`, width bytes a row.
  int32_t bitsperpixel = 0;
  int32_t stride = 0;
  TPNGBytes image;
  TPNGBytes extra;
  TPNGBytes alpha;
};

class TChunkPLTE : public TChunk {
 public:
  explicit TChunkPLTE(TPNGObject* owner) : TChunk(owner, "PLTE") {}
  bool LoadFromStream(TDStream& stream, uint32_t size) override;
  bool SaveToStream(TDStream& stream) override;
};

// Image data: reading takes every IDAT chunk that follows directly; writing
// cuts the compressed image into chunks of the object's maximum IDAT size.
class TChunkIDAT : public TChunk {
 public:
  explicit TChunkIDAT(TPNGObject* owner) : TChunk(owner, "IDAT") {}
  bool LoadFromStream(TDStream& stream, uint32_t size) override;
  bool SaveToStream(TDStream& stream) override;
};

class TChunkIEND : public TChunk {
 public:
  explicit TChunkIEND(TPNGObject* owner) : TChunk(owner, "IEND") {}
};

class TChunkgAMA : public TChunk {
 public:
  explicit TChunkgAMA(TPNGObject* owner) : TChunk(owner, "gAMA") {}
  bool LoadFromStream(TDStream& stream, uint32_t size) override;
  // Units of 1/100000; 0 when the chunk holds none.
  uint32_t Gamma() const;
};

class TChunktRNS : public TChunk {
 public:
  explicit TChunktRNS(TPNGObject* owner) : TChunk(owner, "tRNS") { table.fill(255); }
  bool LoadFromStream(TDStream& stream, uint32_t size) override;
  // The first 256 data bytes; unset entries are 255.
  std::array<uint8_t, 256> table;
};

using TChunkFactory = std::unique_ptr<TChunk> (*)(TPNGObject* owner);

// The registry of chunk classes by name.
void PNG_RegisterChunkClass(std::string_view name, TChunkFactory factory);
// IHDR, PLTE, IDAT, IEND, gAMA and tRNS.
void PNG_RegisterChunkClasses();
void PNG_FreeChunkClasses();
// The object of a registered class, a plain TChunk for any other name.
std::unique_ptr<TChunk> PNG_NewChunk(TPNGObject* owner, std::string_view name);
bool PNG_IsRegisteredChunk(std::string_view name);

// The chunks of an image in file order.
class TPNGList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TChunk* Item(int32_t i) const { return i >= 0 && i < Count() ? items_[i].get() : nullptr; }
  // The first chunk of this name, null when none.
  TChunk* Find(std::string_view name) const;
  int32_t IndexOf(std::string_view name) const;
  TChunk* Insert(int32_t index, std::unique_ptr<TChunk> chunk);
  TChunk* Add(std::unique_ptr<TChunk> chunk) { return Insert(Count(), std::move(chunk)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TChunk>> items_;
};

class TPNGObject {
 public:
  TPNGObject();
  TPNGObject(const TPNGObject&) = delete;
  TPNGObject& operator=(const TPNGObject&) = delete;
  ~TPNGObject();

  // A new empty image: IHDR, PLTE for palette kinds, IDAT and IEND.
  void CreateImage(uint8_t colortype, uint8_t bitdepth, int32_t width, int32_t height);
  void LoadFromStream(TDStream& stream);
  void SaveToStream(TDStream& stream);
  void SaveToFile(std::string_view name);

  // Adds a chunk at its place in the order of chunks; null (error stored)
  // when the kind may not be added.
  TChunk* AddChunk(std::string_view name);

  int32_t Width() const;
  int32_t Height() const;
  // The header; without one the error is stored and null returned.
  TChunkIHDR* Header();
  const TPNGList& Chunks() const { return chunks_; }
  uint8_t Interlace() const { return interlace_; }

  // The stored bytes of image row y (0 = top); null outside the image.
  uint8_t* ScanLine(int32_t y);
  // Whether the image data was decoded into pixels: a header alone, or image
  // data too short for its picture, gives none.
  bool HasImage() const;
  // The alpha bytes of row y for colour types 4 and 6, null otherwise.
  uint8_t* AlphaRow(int32_t y);
  // The low bytes of 16-bit samples of row y, null for other depths.
  uint8_t* ExtraRow(int32_t y);

  // Red in the low byte, then green, then blue; 0 outside the image.
  uint32_t GetPixel(int32_t x, int32_t y);
  // Row y as GetPixel gives it, width colours; false outside the image.
  bool GetRow(int32_t y, uint32_t* colors);
  // Row y of a gray or palette kind as palette indexes, width of them; false
  // outside the image or for the RGB kinds.
  bool GetIndexRow(int32_t y, uint8_t* indexes);
  // Palette kinds take the nearest palette entry.
  void SetPixel(int32_t x, int32_t y, uint32_t color);
  // The colour a tRNS chunk makes transparent, packed like GetPixel; 0 when none.
  uint32_t TransparentColor();
  // The tRNS alpha of palette entry i: 255 without one, for entries past the
  // chunk and for kinds other than palette.
  uint8_t EntryAlpha(int32_t i) const;

  const std::array<uint8_t, 256>& AlphaTable() const { return alphatable_; }
  bool HasAlphaTable() const { return hasalphatable_; }
  int32_t LeftOffset() const { return leftoffset_; }
  int32_t TopOffset() const { return topoffset_; }

  int32_t PaletteCount() const { return palettecount_; }
  const std::array<pngcolor_t, 256>& Palette() const { return palette_; }
  void SetPalette(const pngcolor_t* colors, int32_t count);
  // Entry i, 0 with the error stored when beyond the palette.
  uint32_t PaletteColor(int32_t i);

  const std::array<uint8_t, 256>& GammaTable() const { return gamma_; }
  const std::array<uint8_t, 256>& InverseGammaTable() const { return inversegamma_; }
  bool GammaIsIdentity() const { return gammaidentity_; }
  // From a gAMA value in units of 1/100000; 0 changes nothing.
  void SetGamma(uint32_t gamma);

  // The last error text, cleared by the call.
  std::string FetchLastError();
  // Stores an error; a later one replaces an earlier one.
  void SetError(std::string_view text) { lasterror_ = text; }
  bool HasError() const { return !lasterror_.empty(); }

  // Gray kinds: 2^depth entries of gray through the gamma table.
  void BuildGrayPalette(uint8_t bitdepth);

  int32_t compressionlevel = 7;
  int32_t maxidatsize = 65535;

  // Pictures of more pixels are refused: the engine holds 32-bit pictures
  // whose byte counts must fit in int32.
  static int64_t maxpixels;

 private:
  friend class TChunkIDAT;
  friend class TChunktRNS;

  void ResetForLoad();
  bool CanAddChunk(std::string_view name);

  TPNGList chunks_;
  std::string lasterror_;
  std::array<uint8_t, 256> gamma_;
  std::array<uint8_t, 256> inversegamma_;
  bool gammaidentity_ = true;
  std::array<uint8_t, 256> alphatable_;
  bool hasalphatable_ = false;
  int32_t leftoffset_ = 0;
  int32_t topoffset_ = 0;
  std::array<pngcolor_t, 256> palette_{};
  int32_t palettecount_ = 0;
  uint8_t interlace_ = 0;
  bool creating_ = false;
};

// The stored bits per pixel of a colour type and depth, 0 for invalid pairs.
int32_t PNG_StoredBitsPerPixel(uint8_t colortype, uint8_t bitdepth);
// The bits of one pixel in PNG sample order.
int32_t PNG_FileBitsPerPixel(uint8_t colortype, uint8_t bitdepth);
