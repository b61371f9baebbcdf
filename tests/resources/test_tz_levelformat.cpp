// The level resource reader: grids, variable records and untrusted counts.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "resources/tz_levelformat.h"

namespace {

// Stores each word low byte first, the order the decoder reads: 322 (0x0142) becomes 0x42, 0x01.
std::vector<uint8_t> Words(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

// Serialises the writer's level and reads it straight back. EXPECT_TRUE only records a failed
// read, so the level is returned even then, and callers check record counts with ASSERT before
// they index.
tzlevel_t Read(const TarnoLevelWriter& writer) {
  const std::vector<uint8_t> bytes = writer.Bytes();
  tzlevel_t level;
  EXPECT_TRUE(TZ_ReadLevel("E1M1", bytes.data(), static_cast<int32_t>(bytes.size()), level));
  return level;
}

}  // namespace

TEST(TarnoLevelGrid, EachRowStartsAtItsOwnFirstColumn) {
  // 320 columns. Row 0 is one run of 322: its two surplus cells land in the
  // first cells of row 1, which then reads its own 320 columns over them.
  // Row 2 starts at cell 640 and the data ends after its first run.
  std::vector<uint16_t> words = {TZ_LEVELGRIDRUN, 7, 322};
  words.insert(words.end(), {TZ_LEVELGRIDRUN, 9, 0});  // count 0: nothing, no column
  // If the empty run used up a column, these 320 literals would begin at cell 321 and cell 320
  // would not read 5.
  words.insert(words.end(), 320, 5);
  words.insert(words.end(), {TZ_LEVELGRIDRUN, 6, 3});
  const std::vector<uint8_t> bytes = Words(words);
  // No run or literal here has the value -2, so a cell that still holds it was not written.
  std::vector<int16_t> cells(TZ_LEVELGRIDCELLS, -2);
  int64_t pos = 0;
  // False because only three of the 128 rows have data. The position still ends up behind the last
  // byte, as all of the input was consumed.
  EXPECT_FALSE(TZ_DecodeLevelGrid(bytes.data(), static_cast<int32_t>(bytes.size()), pos, 320, 128, cells.data()));
  EXPECT_EQ(pos, static_cast<int64_t>(bytes.size()));
  const struct {
    int32_t cell;
    int16_t value;
  } want[] = {{0, 7}, {319, 7}, {320, 5}, {321, 5}, {639, 5}, {640, 6}, {642, 6}, {643, -2}};
  for (const auto& w : want) EXPECT_EQ(cells[w.cell], w.value) << "cell " << w.cell;
}

TEST(TarnoLevelGrid, SurplusOfARunLandsInTheFollowingCells) {
  // The data ends after row 0, so nothing reads over its surplus.
  const std::vector<uint8_t> bytes = Words({TZ_LEVELGRIDRUN, 7, 323});
  // The run covers cells 0 to 322, three more than the row is wide, so 322 is the last cell
  // written and 323 keeps its -2.
  std::vector<int16_t> cells(TZ_LEVELGRIDCELLS, -2);
  int64_t pos = 0;
  EXPECT_FALSE(TZ_DecodeLevelGrid(bytes.data(), static_cast<int32_t>(bytes.size()), pos, 320, 128, cells.data()));
  EXPECT_EQ(cells[322], 7);
  EXPECT_EQ(cells[323], -2);
}

TEST(TarnoLevelGrid, NeverWritesPastTheLastCell) {
  // Every row of 1,280 cells is one run of 32,767: the first row alone would
  // overrun the grid.
  std::vector<uint16_t> words;
  for (int row = 0; row < 32; row++) words.insert(words.end(), {TZ_LEVELGRIDRUN, 3, 32767});
  std::vector<uint8_t> bytes = Words(words);
  // The 32 runs take 6 bytes each, 192 in all. This extra byte shows that decoding stops at the
  // end of the last row's run and not at the end of the buffer.
  bytes.push_back(0xAB);
  // The 16 cells behind the grid are a guard: a write past the end changes the -2 there instead of
  // foreign memory.
  std::vector<int16_t> cells(TZ_LEVELGRIDCELLS + 16, -2);
  int64_t pos = 0;
  EXPECT_TRUE(TZ_DecodeLevelGrid(bytes.data(), static_cast<int32_t>(bytes.size()), pos, 1280, 32, cells.data()));
  EXPECT_EQ(pos, static_cast<int64_t>(bytes.size()) - 1);
  EXPECT_EQ(cells[TZ_LEVELGRIDCELLS - 1], 3);
  EXPECT_EQ(cells[TZ_LEVELGRIDCELLS], -2);
}

TEST(TarnoLevelGrid, BothShapesFillTheWholeGrid) {
  for (int16_t shape : {int16_t{0}, int16_t{1}, int16_t{-3}}) {
    const int32_t width = TZ_LevelGridWidth(shape);
    EXPECT_EQ(width * TZ_LevelGridHeight(shape), TZ_LEVELGRIDCELLS);
    std::vector<int16_t> cells(TZ_LEVELGRIDCELLS);
    // Every seventh cell is a large negative value, which checks that the sign survives. The cells
    // between change value only every 50 cells, so equal neighbours occur as well.
    for (int32_t i = 0; i < TZ_LEVELGRIDCELLS; i++) cells[i] = static_cast<int16_t>(i % 7 == 0 ? -32000 : i / 50);
    TarnoLevelWriter writer;
    writer.gridshape = shape;
    writer.triggergrid = TarnoLevelWriter::CodeGrid(cells, width);
    writer.things.resize(1);
    // A recognisable thing is read along with the grids: if the reader left a grid at the wrong
    // byte, this kind would come out wrong.
    writer.things[0].kind = 77;
    const tzlevel_t level = Read(writer);
    EXPECT_EQ(level.gridwidth, width);
    EXPECT_EQ(level.grid, cells);
    ASSERT_EQ(level.things.size(), 1u);  // the first grid was skipped exactly
    EXPECT_EQ(level.things[0].kind, 77);
  }
}

// Actions and triggers vary in length in the resource but are kept in slots of TZ_ACTIONSIZE and
// TZ_TRIGGERSIZE bytes. Short records are padded with zeros, long ones are cut, and the reader
// must still step over what it cuts.
TEST(TarnoLevelRecords, ActionsAndTriggersKeepAtMostTheirRecord) {
  TarnoLevelWriter writer;
  TarnoLevelWriter::TAction small;
  small.head[32] = 21;
  small.params = {1, 2, 3};
  TarnoLevelWriter::TAction big;
  big.head[0] = 0x55;
  big.params.assign(200, 0x11);
  // Parameters start at byte 40 of a kept action. Index 127 must survive at 40 + 127, while 128 is
  // surplus and must not show up in the record that follows.
  big.params[127] = 0x22;
  big.params[128] = 0x33;
  // A small action behind the big one shows that the surplus parameters were skipped: its first
  // parameter is checked in the third slot.
  writer.actions = {small, big, small};
  TarnoLevelWriter::TTrigger few;
  few.references = {std::vector<uint8_t>(12, 4), std::vector<uint8_t>(12, 5)};
  TarnoLevelWriter::TTrigger many;
  // Each 12-byte reference is filled with its own index, so the byte at 34 + 149 * 12 names the
  // reference that landed there.
  for (int i = 0; i < 160; i++) many.references.push_back(std::vector<uint8_t>(12, static_cast<uint8_t>(i)));
  writer.triggers = {many, few};
  writer.starts[0].x = 1234;
  const tzlevel_t level = Read(writer);

  ASSERT_EQ(level.ActionCount(), 3);
  const uint8_t* a0 = level.actions.data();
  EXPECT_EQ(a0[32], 21);
  EXPECT_EQ(GetLE16(a0 + 28), 3);
  EXPECT_EQ(a0[40], 1);
  EXPECT_EQ(a0[42], 3);
  EXPECT_EQ(a0[43], 0);
  const uint8_t* a1 = a0 + TZ_ACTIONSIZE;
  EXPECT_EQ(a1[0], 0x55);
  EXPECT_EQ(GetLE16(a1 + 28), 200);  // the head is carried unchanged
  EXPECT_EQ(a1[40 + 127], 0x22);
  EXPECT_EQ(a1[TZ_ACTIONSIZE], 0);  // the next record: its own head
  EXPECT_EQ(level.actions[2 * TZ_ACTIONSIZE + 40], 1);

  ASSERT_EQ(level.TriggerCount(), 2);
  const uint8_t* t0 = level.triggers.data();
  // The stored count remains 160 although the trigger's slot does not hold that many references,
  // so code that walks them cannot rely on the count alone.
  EXPECT_EQ(GetLE32(t0 + 28), 160);
  EXPECT_EQ(t0[34 + 149 * 12], 149);
  const uint8_t* t1 = t0 + TZ_TRIGGERSIZE;
  EXPECT_EQ(t1[34], 4);
  EXPECT_EQ(t1[34 + 12], 5);
  EXPECT_EQ(t1[34 + 24], 0);
  // The reader stayed in step through the surplus bytes.
  EXPECT_EQ(level.starts[0].x, 1234);
}

// Each case overstates one count. The reader must keep what is there, name the part that was cut
// short and still return true, so that a damaged level remains usable.
TEST(TarnoLevelRecords, CountsBeyondTheResourceStopAtItsEnd) {
  struct TCase {
    const char* where;
    void (*set)(TarnoLevelWriter&);
  };
  const TCase cases[] = {
      {"sectors", [](TarnoLevelWriter& w) { w.sectorcount = 0x7FFFFFFF; }},
      {"walls", [](TarnoLevelWriter& w) { w.wallcount = 1000000; }},
      {"things", [](TarnoLevelWriter& w) {
         w.thingcount = 50000;
       }},
      {"actions", [](TarnoLevelWriter& w) { w.actioncount = 0x7FFFFFFF; }},
      {"triggers", [](TarnoLevelWriter& w) {
         // The false count sits inside a trigger, so one trigger has to exist first.
         w.triggers.resize(1);
         w.triggers[0].referencecount = 0x7FFFFFFF;
       }},
  };
  for (const TCase& c : cases) {
    TarnoLevelWriter writer;
    writer.sectors.resize(2);
    writer.walls.resize(2);
    writer.things.resize(2);
    c.set(writer);
    // Points the start positions far outside the data, so every case also gives the second message
    // and leaves the starts at zero.
    writer.startoffset = 0x7FFFFFF0;
    const std::vector<uint8_t> bytes = writer.Bytes();
    // Has to exist before the read, whose messages it collects.
    TCapturePrint capture;
    tzlevel_t level;
    EXPECT_TRUE(TZ_ReadLevel("E2M2", bytes.data(), static_cast<int32_t>(bytes.size()), level));
    EXPECT_NE(capture.Text().find(std::string("TZ_ReadLevel(): E2M2 ends inside its ") + c.where), std::string::npos)
        << c.where << ": " << capture.Text();
    EXPECT_NE(capture.Text().find("TZ_ReadLevel(): E2M2 has start positions outside the resource"),
              std::string::npos);
    // Bounds the sectors by what the bytes could hold, which catches a vector sized from the
    // claimed 0x7FFFFFFF.
    EXPECT_LE(level.sectors.size(), static_cast<size_t>(bytes.size() / TZ_LEVELSECTORSIZE));
    // The grid has its full size even when the data ended before it.
    EXPECT_EQ(level.grid.size(), static_cast<size_t>(TZ_LEVELGRIDCELLS));
    EXPECT_EQ(level.starts[0].x, 0);

    TWadWriter wad;
    std::vector<uint8_t> flats;
    // Conversion gets the same damaged bytes and must succeed too.
    EXPECT_TRUE(TZ_ConvertLevel("E2M2", bytes.data(), static_cast<int32_t>(bytes.size()), wad, true, flats));
  }
}

// A negative count acts as zero and moves the reader by nothing: the wall after the -4 sectors and
// the action after the -2 parameters are still read from their right places.
TEST(TarnoLevelRecords, NegativeCountsReadNothing) {
  TarnoLevelWriter writer;
  writer.sectorcount = -4;
  writer.walls.resize(1);
  writer.walls[0].hitpoints = 33;
  TarnoLevelWriter::TAction negative;
  negative.paramcount = -2;
  TarnoLevelWriter::TAction next;
  next.head[32] = 5;
  writer.actions = {negative, next};
  const tzlevel_t level = Read(writer);
  EXPECT_TRUE(level.sectors.empty());
  ASSERT_EQ(level.walls.size(), 1u);
  EXPECT_EQ(level.walls[0].hitpoints, 33);
  ASSERT_EQ(level.ActionCount(), 2);
  EXPECT_EQ(level.actions[TZ_ACTIONSIZE + 32], 5);
}

class TarnoLevelFile : public TDatFileTest {};

TEST_F(TarnoLevelFile, LevelsOfTheDataFileBecomeMaps) {
  TarnoDatWriter writer;
  TarnoLevelWriter level;
  level.sectors = {RealSector()};
  // Three walls form a closed triangle, each starting where the one before it ends. Its corners
  // lie at x 32767 and 32831, on both sides of the signed 16-bit limit.
  level.walls = {Wall(32767, 0, 32767 + 64, 0, 0, -1), Wall(32767 + 64, 0, 32767, 64, 0, -1),
                 Wall(32767, 64, 32767, 0, 0, -1)};
  writer.Add("WorldData[2][5]", level.Bytes());
  // A resource that cannot be read as a level yields no map, and does not keep the other one from
  // being converted.
  writer.Add("WorldData[1][1]", std::string_view("not a level"));
  const std::vector<TConvertedLump> lumps = Convert(writer);
  std::vector<std::string> names = Names(lumps);
  // Guards the access to names[16] below.
  ASSERT_GE(names.size(), 17u);
  EXPECT_EQ(names[0], "E2M5");
  EXPECT_EQ(names[16], "RTRIGGER");
  EXPECT_EQ(Find(lumps, "E1M1"), nullptr);
  // One linedef of 14 bytes for each of the three walls.
  EXPECT_EQ(Find(lumps, "LINEDEFS")->bytes.size(), 3u * 14);
}
