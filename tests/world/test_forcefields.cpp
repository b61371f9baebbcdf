// The force fields: columns over transport pads and force-field sectors,
// their rising particles, the push of a force-field line, and the teleport
// burst.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Base/m_random.h"
#include "map_action_fixture.h"
#include "world/tz_forcefields.h"

namespace {

class ForceFieldParts : public TMapActionTest {
 protected:
  void SetUp() override {
    TMapActionTest::SetUp();
    SoundSources();
  }
  // Defines the particle type. Until a test calls this, the effects have nothing to spawn, and
  // some tests rely on that.
  static int32_t ParticleType(const char* name = "MT_FORCEFIELD") { return TimedType(name, -1); }
  // A copy of the global columns, which goes stale when TZ_InitForceFields runs again.
  static std::vector<forcefield_t> Columns() { return {::ForceFields, ::ForceFields + TZ_ForceFieldCount()}; }

  // Puts the seeded walk where the next n draws satisfy the test; returns
  // them.
  static std::vector<uint8_t> SeekSeeded(int32_t n, const std::function<bool(const std::vector<uint8_t>&)>& test) {
    // Tries each starting point of the walk in turn, always counting from a reset, until the n
    // draws that follow satisfy the test.
    for (int32_t skip = 0; skip < 20000; skip++) {
      M_ResetRandom();
      for (int32_t i = 0; i < skip; i++) P_SeededRandom();
      std::vector<uint8_t> draws;
      for (int32_t i = 0; i < n; i++) draws.push_back(P_SeededRandom());
      if (!test(draws)) continue;
      // The trial used up the draws, so the walk is wound to the same point again for the code
      // under test to draw them.
      M_ResetRandom();
      for (int32_t i = 0; i < skip; i++) P_SeededRandom();
      return draws;
    }
    ADD_FAILURE() << "no such draws";
    // n zeros, so that a caller indexing the draws after the failure stays in bounds.
    return std::vector<uint8_t>(static_cast<size_t>(n));
  }
};

TEST_F(ForceFieldParts, CellFloorRoundsDownAndExactNegativesOneLower) {
  // Cells are 64 units wide. Negative values are divided toward zero and then lowered by one: -1
  // gives 0 - 1 = -1, while the exact -64 gives -1 - 1 = -2.
  const std::pair<int32_t, int32_t> cases[] = {{63, 0}, {64, 1}, {-1, -1}, {-64, -2}, {-65, -2}, {-128, -3}, {0, 0}};
  for (const auto& [units, cell] : cases) EXPECT_EQ(TZ_MapCellFloor(units * U), cell) << units;
}

// Two rooms, the east one a force-field sector; triggers 0 and 2 start a
// transport (action 0), trigger 1 only an idle action.
class ForceFieldRooms : public ForceFieldParts {
 protected:
  TMapBuilder Map() override {
    TMapSector field;
    field.ceiling = 64;
    field.special = 0x0400;
    return TwoRoomsWithNode({}, field);
  }
  void LoadPads(const std::map<int32_t, int16_t>& cells, const std::map<int32_t, mapgridpoint_t>& points) {
    LoadLumps(cells, {TarnoAction(12, 0, 1), TarnoAction(40, 0, 1)},
              {TarnoTrigger({{0, TZ_REF_START}}), TarnoTrigger({{1, TZ_REF_START}}),
               TarnoTrigger({{1, TZ_REF_STOP}, {0, TZ_REF_TOGGLE}})},
              points);
    TZ_InitForceFields();
  }
};

TEST_F(ForceFieldRooms, ColumnsOverPadsThenOverTheSectorCells) {
  // Two of the six cells give a column. Cells 1 and 7 repeat the point of cell 0, cell 2 names a
  // trigger without a transport, and cell 9 names trigger 5 where only three are loaded.
  LoadPads({{0, 0}, {1, 0}, {2, 1}, {5, 2}, {7, 2}, {9, 5}}, {{0, {10, 20}}, {1, {10, 20}}, {2, {40, 20}},
                                                                {5, {300, 40}}, {7, {10, 20}}, {9, {50, 50}}});
  const std::vector<forcefield_t> columns = Columns();
  // The east room (256..512) x (0..256): cells 4..8 by 0..4.
  ASSERT_EQ(columns.size(), 2u + 25u);
  EXPECT_EQ(columns[0].x, 10 * U);
  EXPECT_EQ(columns[0].y, 20 * U);
  EXPECT_EQ(columns[0].trigger, 0);
  EXPECT_EQ(columns[0].sector, 0);
  EXPECT_EQ(columns[0].kind, FF_TRIGGERCELL);
  EXPECT_EQ(columns[1].x, 300 * U);
  EXPECT_EQ(columns[1].trigger, 2);
  EXPECT_EQ(columns[1].sector, 1);
  EXPECT_EQ(columns[2].x, 256 * U);
  EXPECT_EQ(columns[2].y, 0);
  EXPECT_EQ(columns[2].kind, FF_SECTORCELL);
  EXPECT_EQ(columns[2].trigger, -1);
  EXPECT_EQ(columns[2].sector, 1);
  EXPECT_EQ(columns.back().x, 512 * U);
  EXPECT_EQ(columns.back().y, 256 * U);

  // Without a grid the pads are gone, and a new start rebuilds the list instead of adding to it:
  // only the 25 sector columns remain.
  TZ_SetGridSize(0, 0, nullptr);
  TZ_InitForceFields();
  EXPECT_EQ(TZ_ForceFieldCount(), 25);
}

TEST_F(ForceFieldParts, SectorBoxesGiveTheirCells) {
  TMapBuilder map;
  TMapSector field;
  field.special = 0x0400;
  map.AddPolygon({{0, 0}, {128, 0}, {128, 64}, {0, 64}}, field);
  map.AddPolygon({{-64, -64}, {0, -64}, {0, 0}, {-64, 0}}, field);
  map.AddPolygon({{-64, 0}, {-32, 0}, {-32, 32}}, {});
  LoadGeometry(map);
  TZ_SetGridSize(0, 0, nullptr);
  TZ_InitForceFields();
  const std::vector<forcefield_t> columns = Columns();
  // The first box covers cells 0 to 2 by 0 to 1, which makes 6. The second runs from -64 to 0, and
  // as -64 falls in cell -2 it covers three by three, 9. The third has no force-field special.
  ASSERT_EQ(columns.size(), 6u + 9u);
  EXPECT_EQ(columns[5].x, 128 * U);
  EXPECT_EQ(columns[5].y, 64 * U);
  EXPECT_EQ(columns[6].x, -128 * U);
  EXPECT_EQ(columns[6].y, -128 * U);
  EXPECT_EQ(columns[6].sector, 1);
  EXPECT_EQ(columns.back().x, 0);
}

TEST_F(ForceFieldRooms, ASliceRisesFromThirtyTwoUnitsAboveTheFloor) {
  const int32_t type = ParticleType();
  LoadPads({}, {});
  const forcefield_t column = Columns()[0];
  // The first draw decides whether the slice makes a particle, below 128 for yes; the next two
  // place it. The second must not be 0, or the point would lie on the border at x = 256.
  const std::vector<uint8_t> draws = SeekSeeded(3, [](const auto& d) { return d[0] < 128 && d[1] > 0; });
  TZ_ForceFieldTick(column);
  const std::vector<mobj_t*> particles = OfType(type);
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0]->x, 256 * U + draws[1] * (U / 4));
  EXPECT_EQ(particles[0]->y, -draws[2] * (U / 4));
  EXPECT_EQ(particles[0]->z, 32 * U);
  // The vertical momentum comes in steps of 1/64 unit, at most 255 of them up or down.
  EXPECT_EQ(particles[0]->momz % 1024, 0);
  EXPECT_LE(std::abs(particles[0]->momz), 255 * 1024);

  SeekSeeded(1, [](const auto& d) { return d[0] >= 128; });
  TZ_ForceFieldTick(column);
  EXPECT_EQ(OfType(type).size(), 1u);
}

TEST_F(ForceFieldRooms, APointOutsideTheSectorMakesNoParticleButRises) {
  const int32_t type = ParticleType();
  LoadPads({}, {});
  Sectors[0].Special = 0x0400;
  Sectors[0].CeilingHeight = 192 * U;
  // Points of the column at x = 224 lie in the west room for x draws below 128.
  const forcefield_t column{224 * U, 64 * U, 0, -1, FF_SECTORCELL};
  // An x draw above 128 puts the first point past 224 + 32 = 256, outside the column's sector, so
  // that slice is skipped after three draws. The fourth and fifth draws then serve the next slice,
  // 64 units higher at 96.
  const std::vector<uint8_t> draws =
      SeekSeeded(5, [](const auto& d) { return d[0] < 128 && d[1] > 128 && d[3] < 128 && d[4] < 128; });
  TZ_ForceFieldTick(column);
  const std::vector<mobj_t*> particles = OfType(type);
  ASSERT_GE(particles.size(), 1u);
  EXPECT_EQ(particles[0]->x, 224 * U + draws[4] * (U / 4));
  EXPECT_EQ(particles[0]->z, 96 * U);
}

TEST_F(ForceFieldRooms, SwitchedOffColumnsDrawNothing) {
  LoadPads({{0, 0}}, {{0, {10, 20}}});
  const int32_t before = P_SeededRandomIndex();
  TZ_RunForceFields();  // no particle type: nothing at all
  EXPECT_EQ(P_SeededRandomIndex(), before);

  const int32_t type = ParticleType();
  // The columns stay in the list; special and trigger are looked up on each run. A column that is
  // switched off must not draw either, or the seeded walk would shift.
  Sectors[1].Special = 0;
  TZ_SetTriggerDisabled(TarnoTriggers[0], 1);
  TZ_RunForceFields();
  EXPECT_EQ(P_SeededRandomIndex(), before);
  EXPECT_TRUE(OfType(type).empty());

  TZ_SetTriggerDisabled(TarnoTriggers[0], 0);
  TZ_RunForceFields();
  EXPECT_GT(P_SeededRandomIndex(), before);
  for (const mobj_t* mo : OfType(type)) {
    EXPECT_GE(mo->x, 10 * U);
    EXPECT_LT(mo->x, 74 * U);
  }
}

TEST_F(ForceFieldParts, PushThrowsTheShipOutOfTheForceField) {
  LoadActions({});
  mobj_t* ship = Ship(0, 64 * U, 64 * U);
  ship->momz = 5 * U;
  vertex_t v1{0, 0, 0}, v2{0, 128 * U, 0};
  sector_t ordinary{}, field{};
  field.Special = 0x0400;
  line_t line{};
  line.Vertex1 = &v1;
  line.Vertex2 = &v2;
  const struct {
    sector_t *front, *back;
    fixed_t momx, momy;
    int32_t alarms;
  } cases[] = {
      {&ordinary, &field, 1966050, -750, 1},
      {&field, &ordinary, -1966050, -750, 2},
      {&field, nullptr, 0, 0, 2},
      {nullptr, &field, 0, 0, 2},
  };
  for (const auto& c : cases) {
    line.FrontSector = c.front;
    line.BackSector = c.back;
    // The push adds to the momentum, so the case before must not carry over.
    ship->momx = ship->momy = 0;
    // The line runs north, so its front is east, and the ship is thrown to the side without the
    // field. The thrust is 30 units, and the tables hold 65535 and 25 where 65536 and 0 would be
    // exact: 30 * 65535 = 1966050 and 30 * 25 = 750.
    TZ_ForceFieldPush(&players[0], &line);
    EXPECT_EQ(ship->momx, c.momx);
    EXPECT_EQ(ship->momy, c.momy);
    if (c.momx) {
      EXPECT_EQ(ship->momz, 0);
    }
    // The count runs on over the cases: a line with one side missing neither pushes nor sounds, so
    // it stays at 2.
    EXPECT_EQ(Heard(26), c.alarms);
  }
  const std::vector<mobj_t*> sources = OfType(Info_GetMobjNumForName("AMBIENTSOUND"));
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->x, 64 * U);
}

TEST_F(ForceFieldParts, TeleportBurstsIntoAThousandParticles) {
  LoadActions({});
  mobj_t* ship = Ship(0, 128 * U, 128 * U);
  ship->z = 40 * U;
  ship->momz = 3 * U;
  // No particle type exists yet, so this call gives only the sound and its source.
  TZ_TeleportEffect(ship);
  EXPECT_EQ(Heard(14), 1);
  EXPECT_TRUE(OfType(Info_GetMobjNumForName("AMBIENTSOUND")).size() == 1);

  const int32_t type = ParticleType("MT_TELEPORTFORCEFIELD");
  TZ_TeleportEffect(ship);
  const std::vector<mobj_t*> particles = OfType(type);
  ASSERT_EQ(particles.size(), 1000u);
  for (const mobj_t* p : particles) {
    // Particles start on a ring 32 to 95 units from the ship; the bounds leave a tenth of a unit
    // for rounding.
    const double d = std::hypot((p->x - ship->x) / 65536.0, (p->y - ship->y) / 65536.0);
    ASSERT_GE(d, 31.9);
    ASSERT_LE(d, 95.1);
    ASSERT_GE(p->z, ship->z - 128 * U);
    ASSERT_LE(p->z, ship->z + 127 * U);
    // Thrown outward at 1 to 2 units per tic, rising or falling about the ship.
    const double speed = std::hypot(p->momx / 65536.0, p->momy / 65536.0);
    ASSERT_GE(speed, 0.99);
    ASSERT_LE(speed, 2.0);
    // Measured against the ship's own 3 units a tic, which the particles take over.
    ASSERT_LE(std::abs(p->momz - ship->momz), 255 * 1024);
  }
  EXPECT_EQ(Heard(14), 2);
}

}  // namespace
