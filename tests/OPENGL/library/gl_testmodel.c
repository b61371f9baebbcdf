/* A model library for the tests: its draw procedures record each call and
   the modelview matrix they were called under, and answer a settable result.
   Which names it exports is chosen when it is built. */
#include <GL/gl.h>
#include <stdint.h>

#define EXPORT __attribute__((visibility("default")))

static int32_t calls, lastframe, lastnext, lastproc;
static float lastfactor, matrix[16];
static uint8_t result;

static uint8_t Record(int32_t proc, int32_t frame, int32_t next, float factor) {
  ++calls;
  lastproc = proc;
  lastframe = frame;
  lastnext = next;
  lastfactor = factor;
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  return result;
}

#ifdef MODEL_DRAW
EXPORT uint8_t draw(int32_t frame, int32_t next, float factor) { return Record(1, frame, next, factor); }
EXPORT uint8_t _draw(int32_t frame, int32_t next, float factor) { return Record(2, frame, next, factor); }
#endif
#ifdef MODEL_SPIN
EXPORT uint8_t _Spin(int32_t frame, int32_t next, float factor) { return Record(3, frame, next, factor); }
#endif

EXPORT void model_setresult(uint8_t value) { result = value; }
EXPORT int32_t model_calls(int32_t* frame, int32_t* next, float* factor, int32_t* proc) {
  *frame = lastframe;
  *next = lastnext;
  *factor = lastfactor;
  *proc = lastproc;
  return calls;
}
EXPORT const float* model_matrix(void) { return matrix; }
