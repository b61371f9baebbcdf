// The recording routines behind a model script's GL procedures: each
// appends one command to mdl_loader, tagged with its current frame; with no
// loader each says so on the console and records nothing.
#pragma once

#include <cstdint>

void MDLS_glBegin(uint32_t mode);
void MDLS_glEnd();
void MDLS_glTexCoord2f(float s, float t);
void MDLS_glVertex3f(float x, float y, float z);
void MDLS_glColor3f(float r, float g, float b);
void MDLS_glColor4f(float r, float g, float b, float a);
void MDLS_glNormal3f(float nx, float ny, float nz);
void MDLS_glMatrixMode(uint32_t mode);
void MDLS_glPushMatrix();
void MDLS_glPopMatrix();
void MDLS_glTranslatef(float x, float y, float z);
void MDLS_glRotatef(float a, float x, float y, float z);
void MDLS_glLoadIdentity();
void MDLS_glScalef(float x, float y, float z);
// The commands recorded from here on belong to frame frm, this one too.
void MDLS_SetFrame(int32_t frm);
// Frame frm is drawn at this place when the current frame is replayed.
void MDLS_CallFrame(int32_t frm);
