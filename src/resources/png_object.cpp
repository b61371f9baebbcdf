// The PNG image object: loading the chunk sequence, saving, creating images,
// adding chunks in their order, and pixel, palette and gamma access.
#include <cmath>
#include <cstring>

#include "Base/m_stream.h"
#include "Base/m_transcend.h"
#include "resources/t_colors.h"
#include "resources/png_codec.h"
#include "resources/png_internal.h"
#include "resources/v_nearestcolor.h"

namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// b must point at four characters or more; an a of another length never matches.
bool IsName(std::string_view a, const char* b) { return a == std::string_view(b, 4); }

// Red goes into the lowest byte: red 1, green 2, blue 3 give 0x030201.
uint32_t Pack(const pngcolor_t& c) {
  return static_cast<uint32_t>(c.red) | static_cast<uint32_t>(c.green) << 8 |
         static_cast<uint32_t>(c.blue) << 16;
}

// Index x of a row of 1-, 4- or 8-bit indexes, high bits first.
int32_t IndexAt(const uint8_t* row, int32_t bits, int32_t x) {
  // There is no case for 2 bits because such images are held as 4-bit indexes. With 4 bits, a byte
  // 0x5A reads as 5 at even x and 10 at odd x; with 1 bit, x = 10 is bit 5 of byte 1.
  switch (bits) {
    case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4: return row[x >> 1] >> ((x & 1) ? 0 : 4) & 15;
  }
  return row[x];
}

// Clears just the pixel's own bits before setting them, so its neighbours in the same byte
// survive; v is cut to the depth for the same reason.
void PutIndex(uint8_t* row, int32_t bits, int32_t x, int32_t v) {
  switch (bits) {
    case 1: {
      const int32_t shift = 7 - (x & 7);
      row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~(1 << shift)) | (v & 1) << shift);
      return;
    }
    case 4: {
      const int32_t shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << shift)) | (v & 15) << shift);
      return;
    }
  }
  row[x] = static_cast<uint8_t>(v);
}

}  // namespace

int64_t TPNGObject::maxpixels = int64_t{1} << 26;

// Callers take null for "not there", so Item has to answer the -1 of a failed search with null.
TChunk* TPNGList::Find(std::string_view name) const { return Item(IndexOf(name)); }

// If a name occurs more than once, the first chunk in the list counts.
int32_t TPNGList::IndexOf(std::string_view name) const {
  for (int32_t i = 0; i < Count(); i++)
    if (items_[i]->Name() == name) return i;
  return -1;
}

// The list takes ownership; the plain pointer is fetched before the move empties `chunk`, and
// stays good while the chunk is in the list. An index out of range appends.
TChunk* TPNGList::Insert(int32_t index, std::unique_ptr<TChunk> chunk) {
  if (index < 0 || index > Count()) index = Count();
  TChunk* c = chunk.get();
  items_.insert(items_.begin() + index, std::move(chunk));
  return c;
}

TPNGObject::TPNGObject() {
  // Objects made before the picture-format start-up still decode.
  if (!PNG_IsRegisteredChunk("IHDR")) PNG_RegisterChunkClasses();
  // Identity both ways until SetGamma changes the tables, so files without gamma keep their
  // samples.
  for (int32_t i = 0; i < 256; i++) gamma_[i] = inversegamma_[i] = static_cast<uint8_t>(i);
  alphatable_.fill(255);
}

TPNGObject::~TPNGObject() = default;

std::string TPNGObject::FetchLastError() {
  // Swapping with an empty string hands the text over and clears it in one step: a second call
  // returns an empty string.
  std::string e;
  e.swap(lasterror_);
  return e;
}

// Puts back the state that depends on the image, so nothing of the last picture leaks into the
// next. The stored error text is left alone, and so are the settings for saving.
void TPNGObject::ResetForLoad() {
  alphatable_.fill(255);
  hasalphatable_ = false;
  leftoffset_ = topoffset_ = 0;
  chunks_.Clear();
  for (int32_t i = 0; i < 256; i++) gamma_[i] = inversegamma_[i] = static_cast<uint8_t>(i);
  gammaidentity_ = true;
  palette_.fill(pngcolor_t{});
  palettecount_ = 0;
  interlace_ = 0;
}

// Reads chunk after chunk until IEND or the first failure. The outcome is told through the stored
// error alone, and a load that stops halfway keeps the chunks it already added.
void TPNGObject::LoadFromStream(TDStream& stream) {
  ResetForLoad();
  uint8_t signature[8];
  if (stream.Read(signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0) {
    stream.IOResult();
    SetError(png_msg::kInvalidHeader);
    return;
  }
  bool first = true;
  bool sawidat = false;
  for (;;) {
    uint8_t head[8];
    if (stream.Read(head, 8) != 8) {
      stream.IOResult();
      SetError(png_msg::kUnexpectedEnd);
      return;
    }
    const uint32_t size = GetBE32(head);
    const std::string_view name(reinterpret_cast<const char*>(head + 4), 4);
    if (first && !IsName(name, "IHDR")) {
      SetError(png_msg::kIHDRNotFirst);
      return;
    }
    first = false;
    // The first IDAT chunk reads the whole run that follows it, so one met later stands apart from
    // that run and is skipped like cHRM. The length is checked first, which also keeps size + 4
    // within the int32 that Seek takes; the CRC of a skipped chunk is not looked at.
    if (IsName(name, "cHRM") || (IsName(name, "IDAT") && sawidat)) {
      if (int64_t{size} + 4 > int64_t{stream.Size()} - stream.Position()) {
        SetError(png_msg::kUnexpectedEnd);
        return;
      }
      stream.Seek(static_cast<int32_t>(size + 4), 1);
      continue;
    }
    std::unique_ptr<TChunk> chunk = PNG_NewChunk(this, name);
    // A capital first letter marks a chunk as critical. The error is stored, yet the chunk is
    // still loaded and the loop continues.
    if (!PNG_IsRegisteredChunk(name) && name[0] >= 'A' && name[0] <= 'Z') SetError(png_msg::kUnknownCritical);
    const bool isheader = IsName(name, "IHDR");
    // The header goes in first: the image data decodes into it.
    TChunk* c = isheader ? chunk.get() : chunks_.Add(std::move(chunk));
    // A header that fails to load dies with the local pointer and never reaches the list; other
    // chunks are in the list already and stay there.
    if (!c->LoadFromStream(stream, size)) return;
    if (isheader) {
      chunks_.Add(std::move(chunk));
      // c is still good here: the move passed on ownership, not the object.
      interlace_ = static_cast<TChunkIHDR*>(c)->interlace;
    }
    if (IsName(name, "IDAT")) sawidat = true;
    // The offsets are signed, so the bytes FF FF FF F8 mean -8. Shorter data leaves both offsets
    // as they were.
    if (IsName(name, "grAb") && c->data.size() >= 8) {
      leftoffset_ = static_cast<int32_t>(GetBE32(c->data.data()));
      topoffset_ = static_cast<int32_t>(GetBE32(c->data.data() + 4));
    }
    // Just a full table of 256 entries is copied here; hasalphatable_ tells that this happened.
    if (IsName(name, "tRNS") && c->data.size() == 256) {
      std::memcpy(alphatable_.data(), c->data.data(), 256);
      hasalphatable_ = true;
    }
    if (IsName(name, "IEND")) break;
  }
  // Reached through IEND only, since the other ways out of the loop return with an error of their
  // own.
  if (!sawidat) SetError(png_msg::kNoData);
}

// Writes the signature and then the chunks in list order, which is why AddChunk has to keep that
// order valid. The first chunk that fails ends the writing, and what was written before it stays
// in the stream.
void TPNGObject::SaveToStream(TDStream& stream) {
  if (!Header()) return;
  bool ok = stream.Write(kSignature, 8) == 8;
  for (int32_t i = 0; ok && i < chunks_.Count(); i++) ok = chunks_.Item(i)->SaveToStream(stream);
  if (stream.IOResult() != 0) ok = false;
  // An error stored earlier is kept, as it may say more than this general one.
  if (!ok && !HasError()) SetError(png_msg::kWriteFailed);
}

void TPNGObject::SaveToFile(std::string_view name) {
  TFile file(name, 0);
  if (file.IOResult() != 0) {
    SetError(png_msg::kWriteFailed);
    return;
  }
  SaveToStream(file);
}

void TPNGObject::CreateImage(uint8_t colortype, uint8_t bitdepth, int32_t width, int32_t height) {
  bool valid = (colortype == PNG_GRAY || colortype == PNG_RGB || colortype == PNG_PALETTE ||
                colortype == PNG_GRAYALPHA || colortype == PNG_RGBALPHA) &&
               (bitdepth == 1 || bitdepth == 2 || bitdepth == 4 || bitdepth == 8 || bitdepth == 16);
  // Palette indexes have 8 bits at most, and color types with several samples per pixel start at 8
  // bits per sample.
  if (colortype == PNG_PALETTE && bitdepth == 16) valid = false;
  if (colortype != PNG_GRAY && colortype != PNG_PALETTE && bitdepth < 8) valid = false;
  if (width < 0 || height < 0 || width > 65535 || height > 65535) valid = false;
  if (!valid) {
    SetError(png_msg::kInvalidParameters);
    return;
  }
  // Comes after the checks, so refused parameters leave the current image untouched.
  ResetForLoad();
  // Lets CanAddChunk pass the critical chunks, which it refuses at other times; it must be off
  // again before callers add chunks.
  creating_ = true;
  auto* header = static_cast<TChunkIHDR*>(AddChunk("IHDR"));
  header->width = static_cast<uint32_t>(width);
  header->height = static_cast<uint32_t>(height);
  header->bitdepth = bitdepth;
  header->colortype = colortype;
  if (colortype == PNG_PALETTE) {
    AddChunk("PLTE");
    // A 4-bit image gets 16 entries, an 8-bit one 256; their colors are the defaults set by
    // ResetForLoad until SetPalette.
    palettecount_ = 1 << bitdepth;
  }
  AddChunk("IDAT");
  AddChunk("IEND");
  creating_ = false;
  // The fields must be filled in before the layout is worked out from them. True asks for cleared
  // pixels, because no data will overwrite them; on failure the chunks go too, so no header
  // without an image remains.
  if (header->PrepareImage()) header->AllocateImage(true);
  else chunks_.Clear();
}

// Stores the reason when it says no. Critical chunks are refused before the image is looked at, so
// they give kExistentChunk even on an empty object.
bool TPNGObject::CanAddChunk(std::string_view name) {
  const bool critical = IsName(name, "IHDR") || IsName(name, "PLTE") || IsName(name, "IDAT") ||
                        IsName(name, "IEND");
  if ((critical && !creating_) ||
      ((IsName(name, "gAMA") || IsName(name, "tRNS") || IsName(name, "pHYs")) && chunks_.Find(name))) {
    SetError(png_msg::kExistentChunk);
    return false;
  }
  if (!creating_ && (!chunks_.Find("IHDR") || !chunks_.Find("IEND"))) {
    SetError(png_msg::kInvalidImage);
    return false;
  }
  return true;
}

// Finds the place by the neighbours already there. In IHDR, PLTE, IDAT, IEND (0 to 3), gAMA goes
// to 1, before the palette, tRNS to 2, after it, and an unlisted name to 2, just before the image
// data. Returns null if the name is not four characters long or is refused; the list owns the new
// chunk.
TChunk* TPNGObject::AddChunk(std::string_view name) {
  if (name.size() != 4 || !CanAddChunk(name)) return nullptr;
  // A missing chunk gives -1, so header + 1 is still a valid index, 0.
  const int32_t header = chunks_.IndexOf("IHDR");
  const int32_t plte = chunks_.IndexOf("PLTE");
  const int32_t idat = chunks_.IndexOf("IDAT");
  const int32_t iend = chunks_.IndexOf("IEND");
  int32_t at;
  if (IsName(name, "IHDR")) at = 0;
  else if (IsName(name, "PLTE") || IsName(name, "gAMA") || IsName(name, "pHYs")) at = header + 1;
  else if (IsName(name, "IEND")) at = chunks_.Count();
  else if (IsName(name, "IDAT")) at = iend >= 0 ? iend : chunks_.Count();
  else if (IsName(name, "tRNS")) at = plte >= 0 ? plte + 1 : idat >= 0 ? idat : header + 1;
  else at = idat >= 0 ? idat : iend >= 0 ? iend : chunks_.Count();
  return chunks_.Insert(at, PNG_NewChunk(this, name));
}

// A failed lookup stores an error, unlike Width, Height and HasImage, which search the list
// themselves and can be asked at any time.
TChunkIHDR* TPNGObject::Header() {
  TChunk* c = chunks_.Find("IHDR");
  if (!c) {
    SetError(png_msg::kNoHeader);
    return nullptr;
  }
  return static_cast<TChunkIHDR*>(c);
}

int32_t TPNGObject::Width() const {
  const auto* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  return h ? static_cast<int32_t>(h->width) : 0;
}

int32_t TPNGObject::Height() const {
  const auto* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  return h ? static_cast<int32_t>(h->height) : 0;
}

// The row has the stored layout: packed indexes, or blue, green, red with 24 bits. Null means no
// header, no pixels or y out of range. The pointer goes into the image's own memory, so it must
// not be kept across a new load or CreateImage.
uint8_t* TPNGObject::ScanLine(int32_t y) {
  TChunkIHDR* h = Header();
  if (!h || y < 0 || y >= static_cast<int32_t>(h->height) || h->image.empty()) return nullptr;
  return h->image.data() + static_cast<size_t>(y) * h->stride;
}

bool TPNGObject::HasImage() const {
  const auto* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  return h && !h->image.empty();
}

// One byte per pixel, so rows are width bytes apart, not stride; null for images without an alpha
// plane.
uint8_t* TPNGObject::AlphaRow(int32_t y) {
  TChunkIHDR* h = Header();
  if (!h || y < 0 || y >= static_cast<int32_t>(h->height) || h->alpha.empty()) return nullptr;
  return h->alpha.data() + static_cast<size_t>(y) * h->width;
}

// The low bytes of 16-bit samples, laid out like the image rows with the same stride.
uint8_t* TPNGObject::ExtraRow(int32_t y) {
  TChunkIHDR* h = Header();
  if (!h || y < 0 || y >= static_cast<int32_t>(h->height) || h->extra.empty()) return nullptr;
  return h->extra.data() + static_cast<size_t>(y) * h->stride;
}

uint32_t TPNGObject::GetPixel(int32_t x, int32_t y) {
  uint8_t* row = ScanLine(y);
  if (!row || x < 0 || x >= Width()) return 0;
  // Not checked for null: a row from ScanLine proves that the header exists.
  const TChunkIHDR* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  if (h->bitsperpixel == 24) {
    const uint8_t* p = row + 3 * x;
    return T_PackRGB(p[0], p[1], p[2]);
  }
  return PaletteColor(IndexAt(row, h->bitsperpixel, x));
}

// colors needs room for the full width. An index beyond the palette gives 0 and stores an error,
// but the row still counts as read.
bool TPNGObject::GetRow(int32_t y, uint32_t* colors) {
  const uint8_t* row = ScanLine(y);
  if (!row) return false;
  const TChunkIHDR* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  const int32_t w = static_cast<int32_t>(h->width);
  if (h->bitsperpixel == 24) {
    for (int32_t x = 0; x < w; x++, row += 3)
      colors[x] = T_PackRGB(row[0], row[1], row[2]);
    return true;
  }
  for (int32_t x = 0; x < w; x++) colors[x] = PaletteColor(IndexAt(row, h->bitsperpixel, x));
  return true;
}

bool TPNGObject::GetIndexRow(int32_t y, uint8_t* indexes) {
  const uint8_t* row = ScanLine(y);
  const TChunkIHDR* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  // The row is tested first, because h may be null when there is none.
  if (!row || h->bitsperpixel == 24) return false;
  const int32_t w = static_cast<int32_t>(h->width);
  for (int32_t x = 0; x < w; x++) indexes[x] = static_cast<uint8_t>(IndexAt(row, h->bitsperpixel, x));
  return true;
}

// Changes the color alone: the alpha plane and the low bytes of 16-bit samples keep their values.
// Points outside the image are ignored.
void TPNGObject::SetPixel(int32_t x, int32_t y, uint32_t color) {
  uint8_t* row = ScanLine(y);
  if (!row || x < 0 || x >= Width()) return;
  const TChunkIHDR* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  if (h->bitsperpixel == 24) {
    uint8_t* p = row + 3 * x;
    p[0] = static_cast<uint8_t>(color >> 16);
    p[1] = static_cast<uint8_t>(color >> 8);
    p[2] = static_cast<uint8_t>(color);
    return;
  }
  // Without entries the search range would be 0 to -1.
  if (palettecount_ <= 0) return;
  uint32_t rgb[256] = {};
  for (int32_t i = 0; i < palettecount_; i++)
    rgb[i] = T_PackRGB(palette_[i].red, palette_[i].green, palette_[i].blue);
  // color has red in its low byte, while the search table is built red first, so the outer bytes
  // change places: 0x0000FF becomes 0xFF0000.
  const uint32_t want = (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
  PutIndex(row, h->bitsperpixel, x, V_NearestColorIndex(rgb, want, 0, palettecount_ - 1));
}

// 0 stands for no transparent color as well as for black, so callers that must tell them apart
// need another test.
uint32_t TPNGObject::TransparentColor() {
  const auto* t = static_cast<const TChunktRNS*>(chunks_.Find("tRNS"));
  const auto* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  if (!t || !h) return 0;
  const std::vector<uint8_t>& d = t->data;
  // 16-bit values name 8-bit samples by their low byte, 16-bit ones by the high.
  auto sample = [&](size_t at) -> int32_t { return h->bitdepth == 16 ? d[at] : d[at + 1]; };
  switch (h->colortype) {
    case PNG_GRAY: {
      if (d.size() < 2) return 0;
      // Limits the value to the depth, 15 for 4 bits. Gray of 16 bits is looked up by its high
      // byte, matching the 256 entries of BuildGrayPalette.
      const int32_t mask = h->bitdepth >= 8 ? 255 : (1 << h->bitdepth) - 1;
      const int32_t index = sample(0) & mask;
      return index < palettecount_ ? Pack(palette_[index]) : 0;
    }
    case PNG_RGB:
      if (d.size() < 6) return 0;
      // Decoded pixels went through the gamma table, so the color must too, or it would match none
      // of them.
      return Pack({gamma_[sample(0)], gamma_[sample(2)], gamma_[sample(4)]});
    case PNG_PALETTE:
      // The first fully transparent entry wins; partly transparent ones do not count.
      for (int32_t i = 0; i < palettecount_; i++)
        if (t->table[i] == 0) return Pack(palette_[i]);
      return 0;
  }
  return 0;
}

// 255, opaque, is the answer wherever no palette transparency applies, so callers need no test for
// tRNS.
uint8_t TPNGObject::EntryAlpha(int32_t i) const {
  const auto* t = static_cast<const TChunktRNS*>(chunks_.Find("tRNS"));
  const auto* h = static_cast<const TChunkIHDR*>(chunks_.Find("IHDR"));
  if (!t || !h || h->colortype != PNG_PALETTE || i < 0 || i > 255) return 255;
  return t->table[i];
}

// Counts are held to 0 to 256. Entries past the new count keep their old colors but can no longer
// be reached through PaletteColor.
void TPNGObject::SetPalette(const pngcolor_t* colors, int32_t count) {
  palettecount_ = count < 0 ? 0 : count > 256 ? 256 : count;
  for (int32_t i = 0; i < palettecount_; i++) palette_[i] = colors[i];
}

uint32_t TPNGObject::PaletteColor(int32_t i) {
  if (i < 0 || i >= palettecount_) {
    SetError(png_msg::kNoPaletteEntry);
    return 0;
  }
  return Pack(palette_[i]);
}

void TPNGObject::SetGamma(uint32_t gamma) {
  // Zero would divide by zero below; the tables stay as they are.
  if (gamma == 0) return;
  // The file value is scaled by 100000. 45455 gives an exponent of almost 1 and so the identity;
  // 100000 gives 1 / 2.2, which lifts sample 128 to 186.
  const double exponent = 1.0 / (gamma / 100000.0 * 2.2);
  gammaidentity_ = true;
  for (int32_t i = 0; i < 256; i++) {
    const double v = std::nearbyint(255.0 * static_cast<double>(M_PowerX(i / 255.0, exponent)));
    gamma_[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    // Where several samples share one output, the largest of them wins; outputs that no sample
    // reaches keep their former entry.
    inversegamma_[gamma_[i]] = static_cast<uint8_t>(i);
    if (gamma_[i] != i) gammaidentity_ = false;
  }
}

// Spreads the entries evenly from 0 to 255 and then applies gamma: 2 bits give 0, 85, 170 and 255
// before it. The gamma table must be final by now, so the decoder calls this at the image data. A
// depth of 0 would divide by zero.
void TPNGObject::BuildGrayPalette(uint8_t bitdepth) {
  const int32_t entries = 1 << (bitdepth > 8 ? 8 : bitdepth);
  palettecount_ = entries;
  for (int32_t n = 0; n < entries; n++) {
    const uint8_t g = gamma_[n * 255 / (entries - 1)];
    palette_[n] = {g, g, g};
  }
}
