// The arctangent tables indexed by SlopeDivide and SlopeDivideEx.
#include <cmath>
#include <numbers>

#include "Base/tables.h"

namespace {

angle_t slopeAngle[SLOPEANGLE_COUNT];
angle_t slopeAngleEx[SLOPEANGLEEX_COUNT];

// Entries the original tables carry differently: {index, value}.
constexpr uint32_t kSlopeAngleExceptions[][2] = {
    {23, 7676435},    {36, 12014558},   {115, 38343524},  {136, 45326456},  {272, 90257792},
    {277, 91897200},  {599, 194504352}, {627, 203081456}, {652, 210684384}, {719, 230793152},
    {726, 232870960}, {743, 237898416}, {979, 304812320}, {1220, 367248192}, {1243, 372886304},
    {1475, 426657184}, {1497, 431467616}, {1542, 441154880}, {1545, 441793472},
    {1559, 444761696}, {1563, 445606176}, {1570, 447080192}, {1594, 452097152},
    {1623, 458083744}, {1719, 477321184}, {1773, 487758912}, {1786, 490231328},
    {1913, 513582432}, {1975, 524468512},
};

// atan(i / steps) as a binary angle.
double SlopeAngle(int i, double steps) {
  // A full turn is 2 to the power 32. With i equal to steps, atan(1) is an eighth of a turn,
  // giving 536870912. Steps is a double, so the division keeps its fraction.
  return std::atan(i / steps) / (2.0 * std::numbers::pi) * 4294967296.0;
}

void FillSlopeTables() {
  for (int i = 0; i < SLOPEANGLE_COUNT; ++i)
    slopeAngle[i] = static_cast<angle_t>(std::trunc(static_cast<float>(SlopeAngle(i, 2048.0))));
  // This must follow the loop above, which writes every entry. That loop rounds to float before
  // truncating, so its larger values are coarser than those of the fine table, which stays in
  // double.
  for (const auto& e : kSlopeAngleExceptions) slopeAngle[e[0]] = e[1];
  for (int i = 0; i < SLOPEANGLEEX_COUNT; ++i)
    slopeAngleEx[i] = static_cast<angle_t>(std::trunc(SlopeAngle(i, 65536.0)));
}

// The constructor fills both arrays during start-up; priority 200 puts it ahead of static objects
// with default priority, which may then read the tables.
struct TSlopeFiller {
  TSlopeFiller() { FillSlopeTables(); }
} slopeFiller __attribute__((init_priority(200)));

}  // namespace

const angle_t (&SlopeAngleTable)[SLOPEANGLE_COUNT] = slopeAngle;
const angle_t (&SlopeAngleTableEx)[SLOPEANGLEEX_COUNT] = slopeAngleEx;
