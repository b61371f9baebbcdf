/*
 * Turns the GL calls of a running script into stored commands instead of drawing them. The
 * routines pack their arguments into the float slots of one command and go through Record, which
 * passes it to the loader that mdl_loader points at. That pointer has to be set before the calls
 * arrive, or they are dropped with a console line naming the routine.
 */
#include "OPENGL/gl_mdlrecord.h"

#include <string_view>

#include "Base/c_print.h"
#include "OPENGL/gl_mdlloader.h"

namespace {

void Record(std::string_view routine, uint32_t kind, float a1 = 0, float a2 = 0, float a3 = 0, float a4 = 0) {
  if (!mdl_loader) {
    ConsolePrintf("%s(): No model loader available\r\n", routine);
    return;
  }
  mdl_loader->AddCommand(kind, a1, a2, a3, a4);
}

}  // namespace

// The mode travels as a float, which holds whole numbers exactly up to 16777216; GL modes such as
// 5888 lie far below that.
void MDLS_glBegin(uint32_t mode) { Record("MDLS_glBegin", MDC_glBegin, static_cast<float>(mode)); }
void MDLS_glEnd() { Record("MDLS_glEnd", MDC_glEnd); }
void MDLS_glTexCoord2f(float s, float t) { Record("MDLS_glTexCoord2f", MDC_glTexCoord2f, s, t); }
void MDLS_glVertex3f(float x, float y, float z) { Record("MDLS_glVertex3f", MDC_glVertex3f, x, y, z); }
void MDLS_glColor3f(float r, float g, float b) { Record("MDLS_glColor3f", MDC_glColor3f, r, g, b); }
void MDLS_glColor4f(float r, float g, float b, float a) { Record("MDLS_glColor4f", MDC_glColor4f, r, g, b, a); }
void MDLS_glNormal3f(float nx, float ny, float nz) { Record("MDLS_glNormal3f", MDC_glNormal3f, nx, ny, nz); }
void MDLS_glMatrixMode(uint32_t mode) { Record("MDLS_glMatrixMode", MDC_glMatrixMode, static_cast<float>(mode)); }
void MDLS_glPushMatrix() { Record("MDLS_glPushMatrix", MDC_glPushMatrix); }
void MDLS_glPopMatrix() { Record("MDLS_glPopMatrix", MDC_glPopMatrix); }
void MDLS_glTranslatef(float x, float y, float z) { Record("MDLS_glTranslatef", MDC_glTranslatef, x, y, z); }
void MDLS_glRotatef(float a, float x, float y, float z) { Record("MDLS_glRotatef", MDC_glRotatef, a, x, y, z); }
void MDLS_glLoadIdentity() { Record("MDLS_glLoadIdentity", MDC_glLoadIdentity); }
void MDLS_glScalef(float x, float y, float z) { Record("MDLS_glScalef", MDC_glScalef, x, y, z); }

void MDLS_SetFrame(int32_t frm) {
  // The frame changes before the command is stored, so MDLS_SetFrame(2) issued during frame 1
  // files its own command under frame 2.
  if (mdl_loader) mdl_loader->currentframe = frm;
  Record("MDLS_SetFrame", MDC_SetFrame, static_cast<float>(frm));
}

void MDLS_CallFrame(int32_t frm) { Record("MDLS_CallFrame", MDC_CallFrame, static_cast<float>(frm)); }
