// Map things and their game extension words.
#include "world/p_lumpbytes.h"
#include "world/p_mapfixups.h"
#include "world/p_maplumps.h"
#include "world/p_mobjspawn.h"
#include "world/p_setup.h"

TMapThingSpawner P_MapThingSpawner = P_SpawnMapThing;
int32_t SlopeMarkerCount = 0;

namespace {

constexpr int16_t kNeverSpawned = 32000;

bool IsSlopeMarker(int16_t type) { return type >= 1250 && type <= 1257; }

mapthing_t SpawnRecord(const mapthingrecord_t& mt) {
  mapthing_t thing{};
  thing.x = mt.x;
  thing.y = mt.y;
  thing.angle = mt.angle;
  thing.type = mt.type;
  thing.options = mt.options;
  // The values from here on are the defaults for a map without usable extension records.
  thing.height = -1;
  thing.word2 = 0;
  thing.minskill = -1;
  thing.word4 = -1;
  return thing;
}

}  // namespace

// Makes two passes over the things: slope markers (types 1250 to 1257) are spawned first, so that
// the slopes are set up before any other thing is spawned.
void P_LoadThings(int32_t thingslump, int32_t rthingslump) {
  const TLumpRecords things = P_ReadLumpRecords(thingslump, MAPTHING_SIZE);
  const int32_t count = things.count;
  const TLumpRecords rthings = P_ReadLumpRecords(rthingslump, MAPRTHING_SIZE);
  // A lump that does not match the things one for one is no use at all.
  const bool extended =
      rthingslump >= 0 && rthings.bytes.size() == static_cast<size_t>(count) * MAPRTHING_SIZE;
  auto thingAt = [&](int32_t i) { return P_ReadMapThing(things.At(i)); };

  // Reset for each map; markers the spawner turns down are not counted, and with none left
  // P_SetupEasySlopes is not called.
  SlopeMarkerCount = 0;
  for (int32_t i = 0; i < count; i++) {
    const mapthingrecord_t mt = thingAt(i);
    if (!IsSlopeMarker(mt.type)) continue;
    if (P_MapThingSpawner(SpawnRecord(mt))) SlopeMarkerCount++;
  }
  if (SlopeMarkerCount > 0) P_SetupEasySlopes();

  for (int32_t i = 0; i < count; i++) {
    const mapthingrecord_t mt = thingAt(i);
    // The markers were handled by the first pass and must not be spawned twice.
    if (mt.type == kNeverSpawned || IsSlopeMarker(mt.type)) continue;
    mapthing_t thing = SpawnRecord(mt);
    if (extended) {
      const maprthing_t rt = P_ReadMapRThing(rthings.At(i));
      thing.height = rt.words[0];
      thing.word2 = rt.words[2];
      thing.minskill = rt.words[3];
      thing.word4 = rt.words[4];
      // The flag tells the spawner that the extension fields came from the map and are not the
      // defaults.
      thing.options = static_cast<int16_t>(thing.options | MTF_GAMETHING);
    }
    P_MapThingSpawner(thing);
  }
}
