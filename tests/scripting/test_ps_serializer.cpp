// The map script's globals in savegames: the block byte for byte, every
// storable kind both ways, refusals of blocks of other scripts, and the
// savegame block.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "script_run.h"
#include "scripting/ps_serializer.h"
#include "world/p_saveblocks.h"

namespace {

using bytes_t = std::vector<uint8_t>;

// Tests how a script's globals are turned into bytes and back. A block starts with two
// little-endian 32-bit numbers, the size of what follows the first and the number of globals, and
// then holds the values in order of declaration. Save writes a block from a program that has run,
// and Load reads one into a fresh copy whose variables are still untouched, so what is found there
// afterwards came from the block. The last test takes the same data through the savegame
// functions.
bytes_t Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

bytes_t Cat(std::initializer_list<bytes_t> parts) {
  bytes_t out;
  for (const bytes_t& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class Serializer : public ScriptRunTest {
 protected:
  // The stream is appended to an empty vector, so offsets in the result are offsets in the block.
  static bytes_t Save(TPLExec& exec) {
    bytes_t block;
    TScriptSerializer(exec).SaveToStream(block);
    return block;
  }
  // The values after the header.
  static bytes_t Values(TPLExec& exec) {
    const bytes_t block = Save(exec);
    // Skips the size and the count, four bytes each. Predeclared objects count as globals but
    // store no bytes, so the script's own values follow directly.
    return bytes_t(block.begin() + 8, block.end());
  }
  // A fresh load of the same program, main block not run.
  TPLExec& Fresh(const std::string& source) {
    bool ok = false;
    const bytes_t code = Compile(source, &ok);
    EXPECT_TRUE(ok) << Messages();
    // Replaces the program of the previous call, so a reference returned earlier must not be used
    // after this.
    fresh_ = std::make_unique<TKurnExec>(Manager().ClassImporter);
    EXPECT_TRUE(fresh_->LoadData(code));
    return fresh_->Exec;
  }
  // The warnings of loading `block` into a fresh copy of `source`; `ok` the result.
  std::string Load(const std::string& source, const bytes_t& block, bool* ok) {
    TPLExec& exec = Fresh(source);
    TCapturePrint print;
    *ok = TScriptSerializer(exec).LoadFromStream(block.data(), block.size());
    return print.Text();
  }
  // Owns the program last loaded by Fresh, so a test can still look at its variables after Load
  // has returned.
  std::unique_ptr<TKurnExec> fresh_;
};

TEST_F(Serializer, AnIntegerAndAStringAfterThePredeclaredObjects) {
  TPLExec& exec = Run("var a: Integer; s: string; begin a := 5; s := 'ab'; end.");
  const uint32_t count = static_cast<uint32_t>(exec.GlobalCount());
  EXPECT_GE(count, 9u) << "the six variable objects, Overlay and the globals";
  // The size 14 is made of 4 bytes for the count, 4 for the integer, 4 for the string's length and
  // 2 for its characters. SaveSize also includes the size field itself and so gives 18.
  EXPECT_EQ(Save(exec), Cat({Le32(14), Le32(count), {5, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}}));
  EXPECT_EQ(TScriptSerializer(exec).SaveSize(), 18);
}

TEST_F(Serializer, EveryStorableKindAndItsWayBack) {
  // Expected bytes follow the storage of the type. Currency is a 64-bit integer in
  // ten-thousandths, so 1.5 is 15000 or 0x3A98. The set [0, 9] has bit 0 in its first byte and bit
  // 1 in its second. Extended takes ten bytes, and the square root of 2 has low mantissa bits that
  // a Double would lose. Strings, sets, arrays and records begin with a count.
  struct Case {
    const char* decl;
    const char* assign;
    bytes_t values;
  } cases[] = {
      {"v: Extended;", "v := 1.0;", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"v: Extended;", "v := -2.0;", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {"v: Extended;", "v := 2; v := Sqrt(v);", {0x84, 0x64, 0xDE, 0xF9, 0x33, 0xF3, 0x04, 0xB5, 0xFF, 0x3F}},
      {"v: array of Extended;", "SetLength(v, 2); v[1] := -2;",
       {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {"v: array[0..1] of Extended;", "v[0] := 1;", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"v: Single;", "v := 1.0;", {0, 0, 0x80, 0x3F}},
      {"v: Double;", "v := 1.0;", {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"v: Currency;", "v := 1.5;", {0x98, 0x3A, 0, 0, 0, 0, 0, 0}},
      {"v: Boolean;", "v := true;", {1}},
      {"v: Byte;", "v := 200;", {200}},
      {"v: ShortInt;", "v := -1;", {0xFF}},
      {"v: Word;", "v := 513;", {1, 2}},
      {"v: SmallInt;", "v := -2;", {0xFE, 0xFF}},
      {"v: LongWord;", "v := $FFFFFFFE;", {0xFE, 0xFF, 0xFF, 0xFF}},
      {"v: Int64;", "v := -3;", {0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"v: Char;", "v := 'A';", {'A'}},
      {"v: WideString;", "v := 'ab';", {2, 0, 0, 0, 'a', 0, 'b', 0}},
      {"v: string;", "v := '';", {0, 0, 0, 0}},
      {"v: set of 0..15;", "v := [0, 9];", {2, 0, 0, 0, 1, 2}},
      {"v: array[1..3] of Byte;", "v[2] := 7;", {3, 0, 0, 0, 0, 7, 0}},
      {"v: array of Integer;", "SetLength(v, 2); v[1] := -1;", {2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"v: TPair;", "v.n := 1; v.s := 'x';", {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'x'}},
      {"v: array of TPair;", "SetLength(v, 2); v[1].n := 3;",
       {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string source =
        std::string("type TPair = record n: Integer; s: string; end; var ") + c.decl + " begin " + c.assign + " end.";
    TPLExec& exec = Run(source);
    const bytes_t block = Save(exec);
    EXPECT_EQ(Values(exec), c.values) << c.decl << " " << c.assign;
    // The copy has not run its main block. Had it done so, the assignment would already have set
    // the value, and a load that did nothing would pass.
    TPLExec& copy = Fresh(source);
    EXPECT_TRUE(TScriptSerializer(copy).LoadFromStream(block.data(), block.size())) << c.decl;
    EXPECT_EQ(Save(copy), block) << c.decl << " " << c.assign;
    EXPECT_EQ(Global(copy, "V"), Global(exec, "V")) << c.decl << " " << c.assign;
  }
}

const char* const kTwo = "var a: Integer; s: string; begin a := 5; s := 'ab'; end.";

TEST_F(Serializer, RefusesABlockOfAnotherScript) {
  bytes_t block = Save(Run(kTwo));
  const uint32_t count = static_cast<uint32_t>(Run(kTwo).GlobalCount());
  bool ok = true;
  bytes_t fewer = block;
  // Byte 4 is the low byte of the number of globals.
  fewer[4] = static_cast<uint8_t>(count - 1);
  EXPECT_EQ(Load(kTwo, fewer, &ok),
            W("TScriptSerializer.LoadFromStream(): Variable count (" + std::to_string(count) +
              ") does not match saved variables count (" + std::to_string(count - 1) + ")\r\n"));
  EXPECT_FALSE(ok);
  // The count is compared before any value is read, so a stays at 0.
  EXPECT_EQ(IntGlobal(fresh_->Exec, "A"), 0);

  // In these pairs both programs have the same number of globals, so the block passes the first
  // check and is refused at the count stored with the value itself. For sets this is a number of
  // bytes: 0..15 takes 2 and 0..7 takes 1.
  struct Case {
    const char* saved;
    const char* loaded;
    const char* warning;
  } cases[] = {
      {"type TRec = record a, b, c: Integer; end; var v: TRec; begin end.",
       "type TRec = record a, b: Integer; end; var v: TRec; begin end.",
       "TScriptSerializer.LoadVariable(): Record \"TREC\" element count does not match saved count\r\n"},
      {"type TArr = array[0..2] of Integer; var v: TArr; begin end.",
       "type TArr = array[0..1] of Integer; var v: TArr; begin end.",
       "TScriptSerializer.LoadVariable(): Array \"TARR\" element count does not match saved count\r\n"},
      {"type TBits = set of 0..15; var v: TBits; begin end.", "type TBits = set of 0..7; var v: TBits; begin end.",
       "TScriptSerializer.LoadVariable(): Set \"TBITS\" element count does not match saved count\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.loaded, Save(Run(c.saved)), &ok), W(c.warning)) << c.saved;
    EXPECT_FALSE(ok) << c.saved;
  }
}

// Offsets in this block of 18 bytes: size at 0, count at 4, a at 8, the length of s at 12 and its
// two characters at 16.
TEST_F(Serializer, ValuesPastTheBlockEndTheLoad) {
  bytes_t block = Save(Run(kTwo));
  bool ok = true;
  const std::string size = W("TScriptSerializer.LoadFromStream(): Invalid stream size\r\n");

  bytes_t longer = block;
  longer.insert(longer.end(), {0, 0});
  // The stated size grows with the added bytes, from 14 to 16, so the block is consistent in
  // itself. The mismatch is noticed after the last variable, when two bytes are left over.
  longer[0] += 2;
  EXPECT_EQ(Load(kTwo, longer, &ok), size);
  EXPECT_FALSE(ok);
  EXPECT_EQ(IntGlobal(fresh_->Exec, "A"), 5) << "every value was loaded first";
  EXPECT_EQ(Text(Global(fresh_->Exec, "S")), "ab");

  bytes_t huge = block;
  // Together the two changed bytes make a length of 0x7F0000FF, far beyond the data. It has to be
  // refused before anything of that length is read.
  huge[12] = 0xFF;  // the string's length
  huge[15] = 0x7F;
  EXPECT_EQ(Load(kTwo, huge, &ok), size);
  EXPECT_FALSE(ok);
  EXPECT_EQ(IntGlobal(fresh_->Exec, "A"), 5) << "the values before it keep theirs";

  bytes_t shortsize = block;
  // All bytes are present, but the size now says 13, so the string would end one byte past the
  // stated end.
  shortsize[0] -= 1;
  EXPECT_EQ(Load(kTwo, shortsize, &ok), size) << "the string runs past the stated size";
  EXPECT_FALSE(ok);

  // Covers every shorter length, from no data at all through cuts inside the header to a single
  // missing byte.
  for (size_t cut = 0; cut < block.size(); ++cut) {
    EXPECT_EQ(Load(kTwo, bytes_t(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut)), &ok), size) << cut;
    EXPECT_FALSE(ok) << cut;
  }
  EXPECT_EQ(Load(kTwo, block, &ok), "");
  EXPECT_TRUE(ok);
}

TEST_F(Serializer, TheMapScriptTravelsInItsSaveBlock) {
  TSaveWriter empty;
  P_ArchiveBlock(SB_MAPSCRIPT, empty);
  // The outer length 8 covers the inner block, which has size 4 for its count and a count of 0.
  // PS_MapScriptSaveSize does not include the outer length, hence the 4 added further down.
  EXPECT_EQ(empty.Bytes(), Cat({Le32(8), Le32(4), Le32(0)})) << "a map without a script";
  EXPECT_EQ(PS_MapScriptSaveSize(), 8);

  files_.Archive({{"E1M1.qzscript", "var n: Integer; procedure OnMapStart; begin n := 42; end; begin end."}});
  {
    TCapturePrint quiet;
    PS_LinkScriptEvents("E1M1");
  }
  // Starting the map calls the script's OnMapStart, which sets n to 42. The main block leaves it
  // alone, so this value can not come from linking.
  P_TickerSteps.MapStart();
  TSaveWriter out;
  P_ArchiveBlock(SB_MAPSCRIPT, out);
  const bytes_t saved = out.Bytes();
  EXPECT_EQ(PS_MapScriptSaveSize() + 4, static_cast<int32_t>(saved.size()));
  {
    TSaveReader check(saved.data(), saved.size());
    EXPECT_TRUE(P_CheckBlock(SB_MAPSCRIPT, check, 205, "E1M1"));
    // One byte short is enough for the check to refuse the block before it is loaded.
    TSaveReader cut(saved.data(), saved.size() - 1);
    EXPECT_FALSE(P_CheckBlock(SB_MAPSCRIPT, cut, 205, "E1M1"));
  }
  // Linking again starts the script with n at 0, so the 42 found afterwards was restored from the
  // block.
  PS_LinkScriptEvents("E1M1");
  EXPECT_EQ(IntGlobal(Manager().MapExec.Exec, "N"), 0);
  TSaveReader in(saved.data(), saved.size());
  P_UnArchiveBlock(SB_MAPSCRIPT, in, 205);
  EXPECT_EQ(IntGlobal(Manager().MapExec.Exec, "N"), 42);
  // The reader must stop exactly at the end, or whatever follows in a savegame would be read from
  // the wrong place.
  EXPECT_EQ(in.Pos(), saved.size());
}

}  // namespace
