/*
 * Lets queued column jobs run through the ordinary column drawers. Each job drawer hands over a
 * private columnstate copy overlaid with the job's fields, and R_ColumnJobDrawer finds the job
 * function of a drawer slot.
 */
#include "render_soft/r_columnjobdrawers.h"

#include "render_soft/r_draw32.h"
#include "render_soft/r_drawertable.h"
#include "render_soft/r_widecolumns.h"

namespace {

// A copy, so that jobs on other threads never write columnstate.
ColumnDrawerState JobState(const columnjob_t* job) {
  // Fields not replaced below, such as col_light32, hold their value at drawing time, not at
  // queueing time, so they must stay unchanged until the queue has run.
  ColumnDrawerState c = columnstate;
  c.col_x = job->x;
  c.col_yl = job->yl;
  c.col_yh = job->yh;
  c.col_iscale = job->iscale;
  c.col_texturemid = job->texturemid;
  c.col_source = job->source;
  c.col_width = job->width;
  c.col_alpha = job->alpha;
  c.col_colormap32 = job->colormap32;
  return c;
}

}  // namespace

void R_DrawWideSpriteColumnJob8(const columnjob_t* job) { R_DrawWideColumnPlain8(JobState(job)); }
void R_DrawWideAlphaColumnJob8(const columnjob_t* job) { R_DrawWideColumnAlpha8(JobState(job)); }
void R_DrawWideAdditiveColumnJob8(const columnjob_t* job) { R_DrawWideColumnAdditive8(JobState(job)); }
void R_DrawWideSubtractiveColumnJob8(const columnjob_t* job) { R_DrawWideColumnSubtractive8(JobState(job)); }
void R_DrawSpriteColumnJob32(const columnjob_t* job) { R_DrawPaletteColumn32(JobState(job)); }
void R_DrawWideSpriteColumnJob32(const columnjob_t* job) { R_DrawWideColumnPlain32(JobState(job)); }
void R_DrawWideAlphaColumnJob32(const columnjob_t* job) { R_DrawWideColumnAlpha32(JobState(job)); }
void R_DrawWideAdditiveColumnJob32(const columnjob_t* job) { R_DrawWideColumnAdditive32(JobState(job)); }
void R_DrawWideSubtractiveColumnJob32(const columnjob_t* job) { R_DrawWideColumnSubtractive32(JobState(job)); }

TColumnJobDrawer R_ColumnJobDrawer(DrawerId drawer) {
  const drawerentry_t& entry = R_DrawerEntry(drawer);
  // Test for nullptr before queueing: the worker calls job.drawer unchecked.
  return entry.kind == DrawerKind::ColumnJob ? entry.job : nullptr;
}
