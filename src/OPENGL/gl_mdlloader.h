// Recorded GL commands of script-built and command-list models: the loader
// holds them tagged by frame, reads ".DMX" command lists, and replays one
// frame's commands (following the frames it calls) into GL or a recorder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/m_hashnumberlist.h"

class TDStream;

enum : uint32_t {
  MDC_glBegin,
  MDC_glEnd,
  MDC_glTexCoord2f,
  MDC_glVertex3f,
  MDC_glColor3f,
  MDC_glColor4f,
  MDC_glNormal3f,
  MDC_glMatrixMode,
  MDC_glPushMatrix,
  MDC_glPopMatrix,
  MDC_glTranslatef,
  MDC_glRotatef,
  MDC_glLoadIdentity,
  MDC_glScalef,
  MDC_SetFrame,
  MDC_CallFrame,
};

// One recorded call; also the 24-byte record of a ".DMX" file. Integer
// arguments (modes, frames) are held as floats.
struct modelcommand_t {
  uint32_t kind = 0;
  float a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  int32_t frame = 0;
};

inline constexpr int32_t MDL_CommandBytes = 24;
// Recording stops there (about 100 MB of commands).
inline constexpr int32_t MDL_MaxCommands = 4194304;
// The commands one replay may issue, calls included: a frame calling
// others many times over cannot multiply them without end.
inline constexpr int64_t MDL_MaxReplayCommands = 4194304;

// A stored integer argument: nearest, halves to even; NaN and values out of
// the 32-bit range give INT32_MIN.
int32_t MDL_RoundArgument(float v);

// Receives each command a replay walks (kind 15 is followed, not passed on).
using TModelCommandSink = std::function<void(const modelcommand_t&)>;

class TQZModelLoader {
 public:
  TQZModelLoader() = default;
  virtual ~TQZModelLoader() = default;
  TQZModelLoader(const TQZModelLoader&) = delete;
  TQZModelLoader& operator=(const TQZModelLoader&) = delete;

  // A new command slot tagged with the current frame; nil past the limit
  // (warned once).
  modelcommand_t* NewCommand();
  void AddCommand(uint32_t kind, float a1 = 0, float a2 = 0, float a3 = 0, float a4 = 0);
  void Clear();
  // Runs a model script with this loader as mdl_loader; its commands follow
  // those already held. The script run's answer.
  bool RunScript(const std::string& text);
  // Version 1 and a count not negative: the commands become the file's
  // (the whole records it holds, when it is shorter than the count says).
  bool LoadFromStream(TDStream& stream);
  // Every frame a command carries or a CallFrame names, once, ascending.
  void BuildFrameList();

  // Into GL: the caller's GL state comes back as it was, whatever the frame
  // leaves open or pops.
  void Replay(int32_t frame);
  void Replay(int32_t frame, const TModelCommandSink& sink);
  void ReplayFrame(int32_t frame, const TModelCommandSink& sink);
  // The frame's texture layout, flat: each vertex drawn at its texture
  // coordinate in a width x height area.
  void DrawFrameLayout(int32_t frame, int32_t width, int32_t height);

  int32_t CommandCount() const { return static_cast<int32_t>(commands_.size()); }
  const modelcommand_t& Command(int32_t i) const { return commands_[static_cast<size_t>(i)]; }
  int32_t currentframe = 0;
  int32_t maxdepth = 20;
  TDHashNumberList framelist;

 private:
  std::vector<modelcommand_t> commands_;
  int32_t depth_ = 0;
  std::vector<int32_t> callstack_;
  // The command indexes of each frame-list entry, in order; built with the
  // frame list, stale once the commands change.
  std::vector<std::vector<int32_t>> frameindex_;
  bool indexed_ = false;
  int64_t replayed_ = 0;
  bool warnedfull_ = false;
  bool warnedreplay_ = false;
};

// The loader the recording routines fill; set while a script runs.
extern TQZModelLoader* mdl_loader;
