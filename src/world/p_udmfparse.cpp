// Reading a text map into binary map records, and writing them as a PWAD.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "resources/m_lebytes.h"
#include "resources/w_names.h"
#include "resources/w_wadreader.h"
#include "world/p_udmf.h"

namespace {

// A key that sets its bit when true. Keys are written in capitals, since they are compared with
// the upper-cased token.
struct TFlagKey {
  const char* key;
  int16_t bit;
};

// SINGLE and TRIGGERSCRIPTS work the other way round and are read apart.
constexpr TFlagKey kThingFlags[] = {{"SKILL1", 0x0001}, {"SKILL2", 0x0001}, {"SKILL3", 0x0002},
                                    {"SKILL4", 0x0004}, {"SKILL5", 0x0004}, {"AMBUSH", 0x0008},
                                    {"COOP", 0x0020},   {"DM", 0x0040},     {"ONMIDDLEFLOOR", 0x0080},
                                    {"FRIEND", 0x0200}};
constexpr TFlagKey kLinedefFlags[] = {
    {"BLOCKING", 0x0001}, {"BLOCKMONSTERS", 0x0002}, {"TWOSIDED", 0x0004}, {"DONTPEGTOP", 0x0008},
    {"DONTPEGBOTTOM", 0x0010}, {"SECRET", 0x0020}, {"BLOCKSOUND", 0x0040}, {"DONTDRAW", 0x0080},
    {"MAPPED", 0x0100}, {"PASSUSE", 0x0200}, {"TRIGGERSCRIPTS", 0x0400}};

// Set in a new TThing by default, so a thing without SINGLE keeps it.
constexpr int16_t THING_NOTSINGLE = 0x0010;
constexpr int16_t THING_NOSCRIPTS = 0x0100;
// Must equal the rows of the lump table in SaveToStream; it is also the count in the header and
// sizes the directory.
constexpr int32_t UDMF_MAPLUMPS = 11;

// Halves go to the even neighbour; exact in double for every float, so the
// same text gives the same records everywhere. Far values stop at 32 bits.
int64_t RoundHalfEven(float value) {
  // fmax would turn NaN into the low limit, so it is caught first.
  if (std::isnan(value)) return 0;
  const double v = std::fmin(std::fmax(static_cast<double>(value), -2147483648.0), 2147483647.0);
  // floor goes down for negatives too, so rest is at least 0 and below 1: -2.5 gives low -3 and
  // rest 0.5, and as -3 is odd the result is -2. 2.5 becomes 2, 3.5 becomes 4.
  const double low = std::floor(v);
  const double rest = v - low;
  int64_t n = static_cast<int64_t>(low);
  if (rest > 0.5 || (rest == 0.5 && n % 2 != 0)) n++;
  return n;
}

// Reads prepared text token by token into the records of map_. Run finds the block words, Block
// adds a record and passes its keys to the matching key method, which takes the value from sc_
// itself. An unknown key is ignored; its value then comes up as the next key.
class TUDMFParser {
 public:
  TUDMFParser(TUDMFManager& map, std::string_view prepared) : map_(map), sc_(prepared) {}

  // Words it does not know at this level are passed over one by one. Blocks of a kind append in
  // the order of the text, which gives the index other records use for them.
  void Run() {
    while (Next()) {
      if (token_ == "NAMESPACE") {
        if (!sc_.GetString()) return;
        const std::string value = sc_.CurrentToken();
        const std::string upper = UpperCaseAscii(value);
        // Another namespace ends the reading, but records read before it stay. A text without a
        // namespace line is read as well.
        if (upper != "TARNO" && upper != "WENNICTARNO" && upper != "ZKURNTRANSLATED") {
          I_Warning("TUDMFManager.LoadFromString(): Unknown namespace \"%s\"\r\n", value);
          return;
        }
      } else if (token_ == "THING") {
        Block(map_.things, "thing", [this](TUDMFManager::TThing& t) { ThingKey(t); });
      } else if (token_ == "LINEDEF") {
        Block(map_.linedefs, "linedef", [this](TUDMFManager::TLinedef& l) { LinedefKey(l); });
      } else if (token_ == "SIDEDEF") {
        Block(map_.sidedefs, "sidedef", [this](TUDMFManager::TSidedef& s) { SidedefKey(s); });
      } else if (token_ == "VERTEX") {
        Block(map_.vertexes, "vertex", [this](TUDMFManager::TVertex& v) { VertexKey(v); });
      } else if (token_ == "SECTOR") {
        Block(map_.sectors, "sector", [this](TUDMFManager::TSector& s) { SectorKey(s); });
      }
    }
  }

 private:
  bool Next() {
    if (!sc_.GetString()) return false;
    token_ = UpperCaseAscii(sc_.CurrentToken());
    return true;
  }

  // The next token as a value, upper-cased; the key in token_ stays.
  std::string Value() { return sc_.GetString() ? UpperCaseAscii(sc_.CurrentToken()) : std::string(); }

  // Fills the new record in place, so absent keys keep their defaults, such as light level 160.
  // The reference stays good because the key methods add to no record list. A missing
  // "_BEGINBLOCK" is warned about and reading goes on; the end of the text also ends a block, and
  // its record is kept.
  template <class Record, class Key>
  void Block(std::vector<Record>& list, const char* what, Key key) {
    Record& record = list.emplace_back();
    warned_.clear();
    if (!Next()) return;
    if (token_ != "_BEGINBLOCK")
      I_Warning("TUDMFManager.LoadFromString(): Unexpected token \"%s\" in %s definition\r\n", token_, what);
    while (Next() && token_ != "_ENDBLOCK") key(record);
  }

  // The low 16 bits; a value that needs more is reported, as written, once
  // per key of a record.
  int16_t Fit(int64_t value) {
    // Signed and unsigned 16-bit values both pass: 40000 is stored as -25536, the same bits. 70000
    // is reported and stored as 70000 - 65536 = 4464.
    if ((value < -32768 || value > 65535) &&
        std::find(warned_.begin(), warned_.end(), token_) == warned_.end()) {
      warned_.push_back(token_);
      I_Warning("TUDMFManager.LoadFromString(): Value %s does not fit in 16 bits\r\n", sc_.RawToken());
    }
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  }

  int16_t Float() { return Fit(sc_.MustGetFloat() ? RoundHalfEven(sc_.Float()) : 0); }
  int32_t IntegerValue() { return sc_.MustGetInteger() ? sc_.Number() : 0; }
  int16_t Integer() { return Fit(IntegerValue()); }
  // Side numbers from 32769 up mean no side.
  int16_t Side() {
    // Compared at full width, before Fit cuts it: 40000 gives -1 and not -25536, and 70000 gives
    // -1 without a warning.
    const int32_t value = IntegerValue();
    return value >= 32769 ? -1 : Fit(value);
  }
  bool Boolean() { return Value() == "TRUE"; }

  void Name(char (&dest)[8]) {
    if (!sc_.GetString()) return;
    const std::string name = sc_.CurrentToken();
    if (name.size() > 8)
      I_Warning("TUDMFManager.LoadFromString(): Name \"%s\" is longer than 8 characters\r\n", name);
    // Copies 8 bytes with no room for a closing NUL, so a name of 8 letters fills dest and must be
    // read by length.
    std::memcpy(dest, UpperName8(name).c, 8);
  }

  // True when the key is in the table, whatever its value, so the caller stops looking. A false
  // value clears nothing: SKILL1 and SKILL2 share bit 0x0001, and one of them being true is enough
  // in either order.
  template <size_t N>
  bool FlagKey(const TFlagKey (&table)[N], int16_t& flags) {
    for (const TFlagKey& flag : table)
      if (token_ == flag.key) {
        if (Boolean()) flags = static_cast<int16_t>(flags | flag.bit);
        return true;
      }
    return false;
  }

  // Position and angle are rounded to whole numbers. The value of COMMENT is read and dropped,
  // since a comment such as "x" would otherwise be taken for the key X.
  void ThingKey(TUDMFManager::TThing& t) {
    if (token_ == "X") t.x = Float();
    else if (token_ == "Y") t.y = Float();
    else if (token_ == "ANGLE") t.angle = Float();
    else if (token_ == "TYPE") t.type = Integer();
    else if (FlagKey(kThingFlags, t.flags)) return;
    else if (token_ == "SINGLE") {
      if (Boolean()) t.flags = static_cast<int16_t>(t.flags & ~THING_NOTSINGLE);
    } else if (token_ == "TRIGGERSCRIPTS") {
      // Compared with FALSE and not through Boolean, so a missing or misspelt value leaves the bit
      // unset.
      if (Value() == "FALSE") t.flags = static_cast<int16_t>(t.flags | THING_NOSCRIPTS);
    } else if (token_ == "COMMENT") Value();
  }

  // A line without SIDEFRONT or SIDEBACK keeps -1 for that side, and one without ID keeps tag -1.
  void LinedefKey(TUDMFManager::TLinedef& l) {
    if (token_ == "ID") l.tag = Integer();
    else if (token_ == "V1") l.v1 = Integer();
    else if (token_ == "V2") l.v2 = Integer();
    else if (token_ == "SPECIAL") l.special = Integer();
    else if (FlagKey(kLinedefFlags, l.flags)) return;
    else if (token_ == "SIDEFRONT") l.front = Side();
    else if (token_ == "SIDEBACK") l.back = Side();
    else if (token_ == "COMMENT") Value();
  }

  void SidedefKey(TUDMFManager::TSidedef& s) {
    if (token_ == "OFFSETX") s.xoffset = Float();
    else if (token_ == "OFFSETY") s.yoffset = Float();
    else if (token_ == "TEXTURETOP") Name(s.top);
    else if (token_ == "TEXTUREBOTTOM") Name(s.bottom);
    else if (token_ == "TEXTUREMIDDLE") Name(s.middle);
    else if (token_ == "SECTOR") s.sector = Integer();
    else if (token_ == "COMMENT") Value();
  }

  void VertexKey(TUDMFManager::TVertex& v) {
    if (token_ == "X") v.x = Float();
    else if (token_ == "Y") v.y = Float();
    else if (token_ == "COMMENT") Value();
  }

  void SectorKey(TUDMFManager::TSector& s) {
    if (token_ == "HEIGHTFLOOR") s.floorheight = Float();
    else if (token_ == "HEIGHTCEILING") s.ceilingheight = Float();
    else if (token_ == "TEXTUREFLOOR") Name(s.floorpic);
    else if (token_ == "TEXTURECEILING") Name(s.ceilingpic);
    else if (token_ == "LIGHTLEVEL") s.lightlevel = Integer();
    else if (token_ == "SPECIAL") s.special = Integer();
    else if (token_ == "ID") s.tag = Integer();
    else if (token_ == "COMMENT") Value();
  }

  TUDMFManager& map_;
  TScriptEngine sc_;
  // The last word read by Next, in capitals. While a key method runs it is still the key, because
  // values are read without changing it; Fit counts on that.
  std::string token_;
  std::vector<std::string> warned_;  // keys of the current record already reported
};

// Records as the binary map lumps hold them, field by field.
class TLumpBytes {
 public:
  // Low byte first whatever the host: -2 goes out as FE FF.
  void Put(int16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  void Put(const char (&name)[8]) { bytes.insert(bytes.end(), name, name + 8); }
  // The order of the values is the lump format, 10 bytes for a thing; a field moved or added here
  // would shift those that follow.
  void Add(const TUDMFManager::TThing& t) {
    for (int16_t v : {t.x, t.y, t.angle, t.type, t.flags}) Put(v);
  }
  void Add(const TUDMFManager::TLinedef& l) {
    for (int16_t v : {l.v1, l.v2, l.flags, l.special, l.tag, l.front, l.back}) Put(v);
  }
  void Add(const TUDMFManager::TSidedef& s) {
    Put(s.xoffset);
    Put(s.yoffset);
    Put(s.top);
    Put(s.bottom);
    Put(s.middle);
    Put(s.sector);
  }
  void Add(const TUDMFManager::TVertex& v) {
    Put(v.x);
    Put(v.y);
  }
  void Add(const TUDMFManager::TSector& s) {
    Put(s.floorheight);
    Put(s.ceilingheight);
    Put(s.floorpic);
    Put(s.ceilingpic);
    for (int16_t v : {s.lightlevel, s.special, s.tag}) Put(v);
  }
  template <class Record>
  static std::vector<uint8_t> Of(const std::vector<Record>& records) {
    TLumpBytes lump;
    for (const Record& r : records) lump.Add(r);
    return lump.bytes;
  }

  std::vector<uint8_t> bytes;
};

void WriteHeader(TDStream& stream, int32_t directory) {
  uint8_t header[WADHEADERSIZE];
  std::memcpy(header, "PWAD", 4);
  PutLE32(header + 4, UDMF_MAPLUMPS);
  PutLE32(header + 8, directory);
  stream.Write(header, WADHEADERSIZE);
}

}  // namespace

// Copies the text with the signs of the format replaced by blanks and block words, so "x=5;"
// becomes "x 5 ". Strings are copied whole, so a brace or "//" inside quotes is left alone.
std::string TUDMFManager::Preprocess(std::string_view text) {
  // A final line break ends a last "//" comment; only its CR is needed.
  const std::string src = std::string(text) + "\r";
  std::string out;
  out.reserve(src.size() + src.size() / 4);
  size_t i = 0;
  while (i < src.size()) {
    // Plain characters are copied by the run.
    const size_t special = std::min(src.find_first_of("\"/={};", i), src.size());
    out.append(src, i, special - i);
    i = special;
    if (i == src.size()) break;
    const char c = src[i];
    const char next = i + 1 < src.size() ? src[i + 1] : '\0';
    if (c == '"') {
      // The string as it stands, up to and with its closing quote.
      const size_t close = std::min(src.find('"', i + 1), src.size() - 1);
      out.append(src, i, close + 1 - i);
      i = close + 1;
    } else if (c == '/' && next == '/') {
      // Stops at the line break, which the next round copies, so the line count holds.
      i = std::min(src.find_first_of("\r\n", i + 2), src.size());
    } else if (c == '/' && next == '*') {
      const size_t close = src.find("*/", i + 2);
      const size_t end = close == std::string::npos ? src.size() : close + 2;
      // The comment's line breaks stay, so that the tokenizer's line numbers
      // are those of the text as written.
      out.append(static_cast<size_t>(std::count(src.begin() + static_cast<std::ptrdiff_t>(i),
                                                 src.begin() + static_cast<std::ptrdiff_t>(end), '\n')),
                 '\n');
      i = end;
    } else {
      // Blanks, never line breaks, around the block words for the same reason.
      switch (c) {
        case '=': out += ' '; break;
        case '{': out += " _BEGINBLOCK "; break;
        case '}': out += " _ENDBLOCK "; break;
        case ';': out += ' '; break;
        default: out += c; break;
      }
      i++;
    }
  }
  return out;
}

void TUDMFManager::LoadFromString(std::string_view text) {
  Clear();
  // The prepared string is a temporary that lives to the end of this statement, so the parser must
  // be built and run within it.
  TUDMFParser(*this, Preprocess(text)).Run();
}

// Writes a header, the lump data and the directory in turn, then goes back to put the directory's
// offset into the header. Lumps without records are empty but keep their place in the directory.
void TUDMFManager::SaveToStream(std::string_view mapname, TDStream& stream) const {
  struct {
    name8_t name;
    std::vector<uint8_t> data;
  } lumps[UDMF_MAPLUMPS] = {
      {UpperName8(mapname), {}},
      {stringtochar8("THINGS"), TLumpBytes::Of(things)},
      {stringtochar8("LINEDEFS"), TLumpBytes::Of(linedefs)},
      {stringtochar8("SIDEDEFS"), TLumpBytes::Of(sidedefs)},
      {stringtochar8("VERTEXES"), TLumpBytes::Of(vertexes)},
      {stringtochar8("SEGS"), {}},
      {stringtochar8("SSECTORS"), {}},
      {stringtochar8("NODES"), {}},
      {stringtochar8("SECTORS"), TLumpBytes::Of(sectors)},
      {stringtochar8("REJECT"), {}},
      {stringtochar8("BLOCKMAP"), {}},
  };
  const int32_t start = stream.Position();
  // The directory's place is known once the data stands.
  WriteHeader(stream, 0);
  std::vector<uint8_t> directory(static_cast<size_t>(UDMF_MAPLUMPS) * FILELUMPSIZE);
  for (int32_t i = 0; i < UDMF_MAPLUMPS; i++) {
    uint8_t* entry = directory.data() + static_cast<size_t>(i) * FILELUMPSIZE;
    const auto size = static_cast<int32_t>(lumps[i].data.size());
    // Offsets are positions in the stream, so the PWAD has to begin at position 0 for them to fit
    // the file. With one thing, the marker gets offset 12 and size 0, THINGS 12 and 10, LINEDEFS
    // 22.
    PutLE32(entry, stream.Position());
    PutLE32(entry + 4, size);
    std::memcpy(entry + 8, lumps[i].name.c, 8);
    if (size > 0) stream.Write(lumps[i].data.data(), size);
  }
  const int32_t dirpos = stream.Position();
  stream.Write(directory.data(), static_cast<int32_t>(directory.size()));
  const int32_t end = stream.Position();
  stream.Seek(start, 0);
  WriteHeader(stream, dirpos);
  stream.Seek(end, 0);
}

bool TUDMFManager::SaveToWAD(std::string_view mapname, std::string_view filename) const {
  TDMemoryStream wad;
  SaveToStream(mapname, wad);
  // Renamed only once complete, so a failed write never leaves half a map.
  const std::string tmp = std::string(filename) + ".tmp";
  // The rename is tried only after a successful write; if either fails, the temporary file is
  // deleted and the caller gets false.
  if (SaveStreamToFile(wad, tmp) && std::rename(I_NativePath(tmp).c_str(), I_NativePath(filename).c_str()) == 0)
    return true;
  DeleteFileIfExists(tmp);
  return false;
}

// The records refer to one another by index, so the lists are emptied together.
void TUDMFManager::Clear() {
  things.clear();
  linedefs.clear();
  sidedefs.clear();
  vertexes.clear();
  sectors.clear();
}
