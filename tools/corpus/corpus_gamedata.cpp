// The game's data file and its resources: a level, a small data file holding
// a palette, walls, a sky, objects, a sound, a level and texts, and the
// structured inputs of the wall and sprite conversion targets.
#include "corpus_out.h"
#include "resources/tz_datwriter.h"
#include "resources/tz_levelwriter.h"

namespace {

using TBytes = TarnoDatWriter::TBytes;

TBytes Palette6() {
  TBytes palette(768);
  for (size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<uint8_t>((i / 3) / 4);
  return palette;
}

TBytes Pattern(int32_t width, int32_t height, uint8_t transparent = 0) {
  TBytes pixels;
  for (int32_t i = 0; i < width * height; i++)
    pixels.push_back(transparent && (i % 5 == 0) ? transparent : static_cast<uint8_t>(16 + i % 200));
  return pixels;
}

// One room of four walls, a second room behind a two-sided wall, things,
// an action, a trigger and the first start.
TarnoLevelWriter SmallLevel() {
  TarnoLevelWriter level;
  tzsector_t room;
  room.floorheight = 0;
  room.ceilingheight = 128;
  room.light = 200;
  level.sectors = {room, room};
  level.sectors[1].floorheight = 16;
  const int32_t corners[][4] = {{0, 0, 512, 0}, {512, 0, 512, 512}, {512, 512, 0, 512}, {0, 512, 0, 0},
                                {512, 0, 1024, 0}, {1024, 0, 1024, 512}, {1024, 512, 512, 512}};
  for (const auto& c : corners) {
    tzwall_t wall;
    wall.x1 = c[0];
    wall.y1 = c[1];
    wall.x2 = c[2];
    wall.y2 = c[3];
    wall.frontsector = level.walls.size() < 4 ? 0 : 1;
    wall.texture = 1;
    level.walls.push_back(wall);
  }
  level.walls[1].backsector = 1;
  level.walls[1].hitpoints = 30;
  level.walls[1].trigger = 1;
  tzthing_t pickup;
  pickup.x = 256;
  pickup.y = 256;
  pickup.kind = 10;
  level.things = {pickup};
  TarnoLevelWriter::TAction action;
  action.head[32] = 1;
  action.params = TBytes(8, 2);
  level.actions = {action};
  TarnoLevelWriter::TTrigger trigger;
  trigger.references = {TBytes(12, 0)};
  level.triggers = {trigger};
  level.starts[0] = {128, 128, 0, 64};
  return level;
}

// A file with a bit of every kind of resource the converter reads.
TBytes SmallDatFile(const TBytes& level) {
  TarnoDatWriter dat;
  dat.Add("Palette[1]", Palette6());
  dat.AddBitmapTable("WallBitmaps", {{"WALL1", 16, 16, Pattern(16, 16)}, {"WALL2", 8, 32, Pattern(8, 32)}});
  dat.AddBitmapTable("ObjectBitmaps", {{"OBJ1", 8, 8, TarnoDatWriter::ObjectBitmap(8, 8, Pattern(8, 8, 255))}});
  dat.Add("MainEpisodeImage[1]", TarnoDatWriter::SkyPicture(16, 32, Pattern(32, 16)));
  dat.Add("TileBitmap", TarnoDatWriter::RowMajorPicture(8, 8, Pattern(8, 8)));
  dat.Add("CrossHair", TarnoDatWriter::RowMajorPicture(3, 3, Pattern(3, 3, 254)));
  dat.Add("MainTitle", TarnoDatWriter::OwnPalettePicture(8, 4, Palette6(), Pattern(8, 4)));
  dat.Add("SndMissile", TarnoDatWriter::Wave(11025, Pattern(64, 1)));
  dat.Add("WorldData[1][1]", level);
  dat.Add("MissionText[1][1]", "Fly to the relay and destroy it.");
  dat.Add("MissionBrief[1][1]", "TEXT 10 10 Welcome, pilot.\r\n");
  dat.Add("EndEpisode1Text", "The end of the first war.");
  return dat.Bytes();
}

// The wall conversion input: flags (a well-formed table), the count, each
// wall's size and pixels, then the raw resources each with a length word.
TBytes DatWalls() {
  TBytes in = {1, 2};
  for (const auto& [width, height] : {std::pair{8, 4}, std::pair{4, 8}}) {
    in.insert(in.end(), {static_cast<uint8_t>(width), 0, static_cast<uint8_t>(height), 0});
    const TBytes pixels = Pattern(width, height);
    in.insert(in.end(), pixels.begin(), pixels.end());
  }
  auto raw = [&in](const TBytes& bytes) {
    in.push_back(static_cast<uint8_t>(bytes.size() & 255));
    in.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    in.insert(in.end(), bytes.begin(), bytes.end());
  };
  raw(Palette6());
  raw(TarnoDatWriter::SkyPicture(8, 16, Pattern(16, 8)));
  raw(TarnoDatWriter::SkyPicture(2, 16, Pattern(16, 2)));
  for (int i = 0; i < 3; i++) raw({});
  raw(TarnoDatWriter::RowMajorPicture(8, 8, Pattern(8, 8)));
  return in;
}

// The sprite conversion input: the six bytes of the table's head, then the
// bitmaps and the table they point into, at the offsets the file gives them.
TBytes Sprites() {
  const int32_t base = TarnoDatWriter().NextOffset() + 6;
  TBytes rest, table;
  auto add = [&](const char* name, int32_t width, int32_t height) {
    const TBytes data = TarnoDatWriter::ObjectBitmap(width, height, Pattern(width * height, 1, 255));
    const int32_t offset = base + static_cast<int32_t>(rest.size());
    rest.insert(rest.end(), data.begin(), data.end());
    TBytes record(40, 0);
    for (size_t i = 0; name[i]; i++) record[i] = static_cast<uint8_t>(name[i]);
    for (int b = 0; b < 4; b++) record[32 + b] = static_cast<uint8_t>(offset >> (8 * b));
    record[36] = static_cast<uint8_t>(height);
    record[38] = static_cast<uint8_t>(width);
    table.insert(table.end(), record.begin(), record.end());
  };
  add("Missile", 4, 6);
  add("Drone", 8, 8);
  const int32_t tableoffset = base + static_cast<int32_t>(rest.size());
  TBytes in = {2, 0};
  for (int b = 0; b < 4; b++) in.push_back(static_cast<uint8_t>(tableoffset >> (8 * b)));
  in.insert(in.end(), rest.begin(), rest.end());
  in.insert(in.end(), table.begin(), table.end());
  return in;
}

}  // namespace

void CO_AddGameData(TCorpusOut& out) {
  const TBytes level = SmallLevel().Bytes();
  out.Put("fuzz_level", "tworooms.lev", level);
  out.Put("fuzz_datfile", "small.dat", SmallDatFile(level));
  out.Put("fuzz_datwalls", "walls.bin", DatWalls());
  out.Put("fuzz_sprites", "objects.bin", Sprites());
}
