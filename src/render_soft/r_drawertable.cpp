/*
 * Builds the drawer table at compile time. The entries list goes through one helper per drawer
 * kind, MakeTable files each entry at the index of its id, and the static_assert runs Complete
 * over the result, so an id without a drawer stops the build instead of leaving a null function to
 * be called. Nothing changes the table afterwards, so threads may read it without a lock.
 */
#include "render_soft/r_drawertable.h"

#include "render_soft/r_blendcolumns.h"
#include "render_soft/r_colorcolumns.h"
#include "render_soft/r_columnjobdrawers.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_fuzz.h"
#include "render_soft/r_lightcolumns.h"
#include "render_soft/r_ripple32.h"
#include "render_soft/r_slopespan8.h"
#include "render_soft/r_span32.h"
#include "render_soft/r_span8.h"
#include "render_soft/r_widecolumns.h"

namespace {

using D = DrawerId;
using N = DrawerNeeds;

// Each helper sets one function pointer and leaves the other two null, in step with the kind, so
// callers must check kind before they call. Columns alone can name a needed table, and the 8-bit
// blend columns do.
constexpr drawerentry_t Column(D id, void (*draw)(), N needs = N::Nothing) {
  return {id, DrawerKind::Column, draw, nullptr, nullptr, needs};
}
constexpr drawerentry_t Span(D id, void (*draw)()) { return {id, DrawerKind::Span, draw, nullptr, nullptr, N::Nothing}; }
// draw stays null here and in Stored, and R_RunDrawer calls draw whenever the kind matches, so it
// may be asked only for Column or Span.
constexpr drawerentry_t Job(D id, TColumnJobDrawer job) {
  return {id, DrawerKind::ColumnJob, nullptr, job, nullptr, N::Nothing};
}
constexpr drawerentry_t Stored(D id, TStoredSpanDrawer stored) {
  return {id, DrawerKind::StoredSpan, nullptr, nullptr, stored, N::Nothing};
}

// The order is free, since MakeTable goes by id. An id and its function may differ in name:
// R_DrawMaskedColumn32 runs R_DrawPaletteColumn32, which is overloaded, and the parameter type of
// Column picks the version without arguments.
constexpr drawerentry_t entries[] = {
    Column(D::R_DrawColumn8, R_DrawColumn8_H128),
    Column(D::R_DrawColumnAnyHeight8, R_DrawColumn8_HAny),
    Column(D::R_DrawSkyColumn8, R_DrawSkyColumn8),
    Column(D::R_DrawTranslatedColumn8, R_DrawTranslatedColumn8),
    Column(D::R_DrawFuzzColumn8, R_DrawColumnFuzz8),
    Column(D::R_DrawAverageColumn8, R_DrawAverageColumn8, N::HalfTransparency8),
    Column(D::R_DrawAlphaColumn8, R_DrawAlphaColumn8, N::Alpha8),
    Column(D::R_DrawDitherColumn8, R_DrawDitheredColumn8),
    Column(D::R_DrawAdditiveColumn8, R_DrawAdditiveColumn8, N::Additive8),
    Column(D::R_DrawSubtractiveColumn8, R_DrawSubtractiveColumn8, N::Subtractive8),
    Column(D::R_DrawWideColumn8, R_DrawWideColumnPlain8),
    Column(D::R_DrawWideFuzzColumn8, R_DrawWideColumnFuzz8),
    Column(D::R_DrawWideTranslatedColumn8, R_DrawWideColumnTranslated8),
    Column(D::R_DrawWideAverageColumn8, R_DrawWideColumnAverage8, N::HalfTransparency8),
    Column(D::R_DrawWideAlphaColumn8, R_DrawWideColumnAlpha8, N::Alpha8),
    Column(D::R_DrawWideAdditiveColumn8, R_DrawWideColumnAdditive8, N::Additive8),
    Column(D::R_DrawWideSubtractiveColumn8, R_DrawWideColumnSubtractive8, N::Subtractive8),
    Job(D::R_DrawWideSpriteColumnJob8, R_DrawWideSpriteColumnJob8),
    Job(D::R_DrawWideAlphaColumnJob8, R_DrawWideAlphaColumnJob8),
    Job(D::R_DrawWideAdditiveColumnJob8, R_DrawWideAdditiveColumnJob8),
    Job(D::R_DrawWideSubtractiveColumnJob8, R_DrawWideSubtractiveColumnJob8),
    Column(D::R_DrawColorColumn8, R_DrawColorColumn8),
    Span(D::R_DrawSpan8, R_DrawFlatSpan8),
    Span(D::R_DrawRippleSpan8, R_DrawRippleSpan8),
    Span(D::R_DrawSlopeSpan8, R_DrawSlopeSpan8),
    Span(D::R_DrawSlopeRippleSpan8, R_DrawSlopeRippleSpan8),
    Span(D::R_StoreFlatSpan8, R_StoreFlatSpan8),
    Stored(D::R_DrawStoredFlatSpan8, R_DrawStoredFlatSpan8),
    Stored(D::R_DrawStoredRippleSpan8, R_DrawStoredRippleSpan8),
    Column(D::R_DrawColumn32, R_DrawColumn32_H128),
    Column(D::R_DrawColumnAnyHeight32, R_DrawColumn32_HAny),
    Column(D::R_DrawSkyColumn32, R_DrawSkyColumn32),
    Column(D::R_DrawTranslatedColumn32, R_DrawTranslatedColumn32),
    Column(D::R_DrawFuzzColumn32, R_DrawColumnFuzzClassic32),
    Column(D::R_DrawDarkenColumn32, R_DrawColumnFuzzDarken32),
    Column(D::R_DrawAverageColumn32, R_DrawAverageColumn32),
    Column(D::R_DrawAlphaColumn32, R_DrawAlphaColumn32),
    Column(D::R_DrawAdditiveColumn32, R_DrawAdditiveColumn32),
    Column(D::R_DrawSubtractiveColumn32, R_DrawSubtractiveColumn32),
    Column(D::R_DrawMaskedColumn32, R_DrawPaletteColumn32),
    Column(D::R_DrawMaskedHiresColumn32, R_DrawHiResColumn32),
    Column(D::R_DrawWhiteLightColumn32, R_DrawLightColumn32_White),
    Column(D::R_DrawRedLightColumn32, R_DrawLightColumn32_Red),
    Column(D::R_DrawGreenLightColumn32, R_DrawLightColumn32_Green),
    Column(D::R_DrawBlueLightColumn32, R_DrawLightColumn32_Blue),
    Column(D::R_DrawYellowLightColumn32, R_DrawLightColumn32_Yellow),
    Column(D::R_DrawWideColumn32, R_DrawWideColumnPlain32),
    Column(D::R_DrawWideFuzzColumn32, R_DrawWideColumnFuzzClassic32),
    Column(D::R_DrawWideDarkenColumn32, R_DrawWideColumnFuzzDarken32),
    Column(D::R_DrawWideTranslatedColumn32, R_DrawWideColumnTranslated32),
    Column(D::R_DrawWideAverageColumn32, R_DrawWideColumnAverage32),
    Column(D::R_DrawWideAlphaColumn32, R_DrawWideColumnAlpha32),
    Column(D::R_DrawWideAdditiveColumn32, R_DrawWideColumnAdditive32),
    Column(D::R_DrawWideSubtractiveColumn32, R_DrawWideColumnSubtractive32),
    Column(D::R_DrawWideWhiteLightColumn32, R_DrawWideColumnLightWhite32),
    Column(D::R_DrawWideRedLightColumn32, R_DrawWideColumnLightRed32),
    Column(D::R_DrawWideGreenLightColumn32, R_DrawWideColumnLightGreen32),
    Column(D::R_DrawWideBlueLightColumn32, R_DrawWideColumnLightBlue32),
    Column(D::R_DrawWideYellowLightColumn32, R_DrawWideColumnLightYellow32),
    Job(D::R_DrawSpriteColumnJob32, R_DrawSpriteColumnJob32),
    Job(D::R_DrawWideSpriteColumnJob32, R_DrawWideSpriteColumnJob32),
    Job(D::R_DrawWideAlphaColumnJob32, R_DrawWideAlphaColumnJob32),
    Job(D::R_DrawWideAdditiveColumnJob32, R_DrawWideAdditiveColumnJob32),
    Job(D::R_DrawWideSubtractiveColumnJob32, R_DrawWideSubtractiveColumnJob32),
    Column(D::R_DrawColorColumn32, R_DrawColorColumn32),
    Span(D::R_DrawFlatSpan32, R_DrawFlatSpan32),
    Span(D::R_DrawRippleSpan32, R_DrawRippleSpan32),
    Span(D::R_StoreFlatSpan32, R_StoreFlatSpan32),
    Stored(D::R_DrawStoredFlatSpan32, R_DrawStoredFlatSpan32),
    Stored(D::R_DrawStoredRippleSpan32, R_DrawStoredRippleSpan32),
};

constexpr std::array<drawerentry_t, DRAWERCOUNT> MakeTable() {
  // The braces give each slot kind None and null pointers, which is how Complete finds a slot that
  // was not filled.
  std::array<drawerentry_t, DRAWERCOUNT> table{};
  // Gives slots without an entry, such as None, their own id too, so index and id agree through
  // the whole table.
  for (size_t i = 0; i < DRAWERCOUNT; i++) table[i].id = static_cast<DrawerId>(i);
  // A second entry for an id would replace the first. An id past R_DrawStoredRippleSpan32, from
  // which DRAWERCOUNT is taken, would index beyond the array, and constant evaluation refuses
  // that.
  for (const drawerentry_t& entry : entries) table[static_cast<size_t>(entry.id)] = entry;
  return table;
}

// Every id but None has its drawer.
constexpr bool Complete(const std::array<drawerentry_t, DRAWERCOUNT>& table) {
  // Slot 0 is None and rightly has no drawer, so the check starts at 1.
  for (size_t i = 1; i < DRAWERCOUNT; i++)
    if (table[i].kind == DrawerKind::None) return false;
  // With each slot filled, the count rules out duplicates: for three ids besides None, DRAWERCOUNT
  // is 4 and three entries pass, while a fourth must repeat an id.
  return std::size(entries) == DRAWERCOUNT - 1;
}

}  // namespace

// The extern declaration in the header gives this constexpr object external linkage, and constant
// initialisation makes it ready before static constructors run.
constexpr std::array<drawerentry_t, DRAWERCOUNT> drawertable = MakeTable();
static_assert(Complete(drawertable));
