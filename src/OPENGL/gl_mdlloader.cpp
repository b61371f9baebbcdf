/*
 * Stores models as recorded GL commands, each tagged with a frame number, and plays a frame back
 * on request. Commands arrive from a script through AddCommand or from a binary stream, and
 * BuildFrameList then indexes them by frame. ReplayFrame walks that index, follows calls to other
 * frames and hands the remaining commands to a sink. For drawing, the sink is a TGLCommandPlayer,
 * which filters the commands and must be finished after the replay.
 */
#include "OPENGL/gl_mdlloader.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_stream.h"
#include "OPENGL/gl_mdlscript.h"

TQZModelLoader* mdl_loader = nullptr;

// Values outside the 32-bit range become INT32_MIN, so an oversized mode argument fails the range
// checks instead of wrapping onto a legal one.
int32_t MDL_RoundArgument(float v) {
  const int64_t r = M_RoundExtended(v);
  return r < INT32_MIN || r > INT32_MAX ? INT32_MIN : static_cast<int32_t>(r);
}

namespace {

uint32_t LittleUInt32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float LittleFloat(const uint8_t* p) {
  const uint32_t bits = LittleUInt32(p);
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

// Plays commands into GL so that the caller finds its state again: a
// glBegin left open is closed, the frame's own pushes are popped, pops
// beyond them are dropped, and the matrix mode returns to model-view.
// Commands GL would refuse or leave undefined (a bad mode, matrix calls
// between glBegin and glEnd, a vertex outside them) are not issued, so the
// counts stay what GL holds.
class TGLCommandPlayer {
 public:
  void Issue(const modelcommand_t& c) {
    switch (c.kind) {
      case MDC_glBegin: {
        const int32_t mode = MDL_RoundArgument(c.a1);
        if (inbegin_ || mode < GL_POINTS || mode > GL_POLYGON) return;
        glBegin(static_cast<GLenum>(mode));
        inbegin_ = true;
        return;
      }
      case MDC_glEnd:
        if (!inbegin_) return;
        glEnd();
        inbegin_ = false;
        return;
      case MDC_glTexCoord2f: glTexCoord2f(c.a1, c.a2); return;
      case MDC_glVertex3f:
        if (inbegin_) glVertex3f(c.a1, c.a2, c.a3);
        return;
      case MDC_glColor3f: glColor3f(c.a1, c.a2, c.a3); return;
      case MDC_glColor4f: glColor4f(c.a1, c.a2, c.a3, c.a4); return;
      case MDC_glNormal3f: glNormal3f(c.a1, c.a2, c.a3); return;
      default: break;
    }
    // The commands handled above are legal between glBegin and glEnd or have their own test. The
    // matrix commands below are not, so they are dropped while a glBegin is open.
    if (inbegin_) return;
    switch (c.kind) {
      case MDC_glMatrixMode: {
        const int32_t mode = MDL_RoundArgument(c.a1);
        if (mode < GL_MODELVIEW || mode > GL_TEXTURE) return;
        // The three mode constants are consecutive, so the difference serves as the index into
        // pushes_.
        mode_ = mode - GL_MODELVIEW;
        glMatrixMode(static_cast<GLenum>(mode));
        return;
      }
      case MDC_glPushMatrix:
        // Of five pushes followed by five pops, the fifth push and the fifth pop are both dropped,
        // and the stack ends where it began.
        if (pushes_[mode_] >= kMaxPushes) return;
        ++pushes_[mode_];
        glPushMatrix();
        return;
      case MDC_glPopMatrix:
        if (pushes_[mode_] == 0) return;
        --pushes_[mode_];
        glPopMatrix();
        return;
      case MDC_glTranslatef: glTranslatef(c.a1, c.a2, c.a3); return;
      case MDC_glRotatef: glRotatef(c.a1, c.a2, c.a3, c.a4); return;
      case MDC_glLoadIdentity: glLoadIdentity(); return;
      case MDC_glScalef: glScalef(c.a1, c.a2, c.a3); return;
      default: return;
    }
  }

  bool InBegin() const { return inbegin_; }

  // The glEnd must come first, because GL refuses matrix calls inside an open glBegin. Each stack
  // is popped under its own mode. Call this once, at the end of a player's life, as inbegin_ is
  // not cleared.
  void Finish() {
    if (inbegin_) glEnd();
    for (int32_t m = 0; m < 3; m++) {
      if (pushes_[m] == 0) continue;
      glMatrixMode(static_cast<GLenum>(GL_MODELVIEW + m));
      for (; pushes_[m] > 0; pushes_[m]--) glPopMatrix();
    }
    glMatrixMode(GL_MODELVIEW);
  }

 private:
  // Well within the stacks GL grants beside the caller's own levels.
  static constexpr int32_t kMaxPushes = 4;
  bool inbegin_ = false;
  // Starting at 0 assumes that the caller is in model-view mode when playback begins.
  int32_t mode_ = 0;  // 0 model-view, 1 projection, 2 texture
  std::array<int32_t, 3> pushes_{};
};

}  // namespace

// Returns null once the list is full, warning only the first time. The pointer is good until the
// next command is added, since the vector may move its storage.
modelcommand_t* TQZModelLoader::NewCommand() {
  if (commands_.size() >= static_cast<size_t>(MDL_MaxCommands)) {
    if (!warnedfull_) I_Warning("TQZModelLoader.AddCommand(): Too many commands\r\n");
    warnedfull_ = true;
    return nullptr;
  }
  indexed_ = false;
  modelcommand_t& c = commands_.emplace_back();
  c.frame = currentframe;
  return &c;
}

void TQZModelLoader::AddCommand(uint32_t kind, float a1, float a2, float a3, float a4) {
  modelcommand_t* c = NewCommand();
  if (!c) return;
  c->kind = kind;
  c->a1 = a1;
  c->a2 = a2;
  c->a3 = a3;
  c->a4 = a4;
}

void TQZModelLoader::Clear() {
  commands_ = {};
  currentframe = 0;
  depth_ = 0;
  callstack_.clear();
  framelist.Clear();
  frameindex_.clear();
  indexed_ = false;
}

// The script can reach this loader through mdl_loader while it runs, and the earlier value is put
// back so that runs can nest. The index is rebuilt even when the script fails, so commands added
// before the failure can be replayed.
bool TQZModelLoader::RunScript(const std::string& text) {
  TQZModelLoader* const previous = mdl_loader;
  mdl_loader = this;
  const bool result = MDL_ExecuteScript(text);
  mdl_loader = previous;
  BuildFrameList();
  return result;
}

// The stream starts with the number 1 and a command count, then the records. A false return leaves
// the existing commands untouched. A count larger than the data is cut down, and the load still
// succeeds.
bool TQZModelLoader::LoadFromStream(TDStream& stream) {
  uint8_t header[8];
  if (stream.Read(header, 4) != 4 || LittleUInt32(header) != 1) return false;
  if (stream.Read(header + 4, 4) != 4) return false;
  const int32_t count = static_cast<int32_t>(LittleUInt32(header + 4));
  if (count < 0) return false;
  // Only what the file holds is allocated and kept.
  const int64_t room = std::max<int64_t>(0, int64_t(stream.Size()) - stream.Position()) / MDL_CommandBytes;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>({count, room, MDL_MaxCommands}));
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * MDL_CommandBytes);
  const int32_t got = n > 0 ? std::max(0, stream.Read(bytes.data(), n * MDL_CommandBytes)) : 0;
  // Integer division drops a record that was only partly read.
  commands_.assign(static_cast<size_t>(got / MDL_CommandBytes), modelcommand_t());
  for (size_t i = 0; i < commands_.size(); i++) {
    const uint8_t* p = bytes.data() + i * MDL_CommandBytes;
    modelcommand_t& c = commands_[i];
    c.kind = LittleUInt32(p);
    c.a1 = LittleFloat(p + 4);
    c.a2 = LittleFloat(p + 8);
    c.a3 = LittleFloat(p + 12);
    c.a4 = LittleFloat(p + 16);
    c.frame = static_cast<int32_t>(LittleUInt32(p + 20));
  }
  BuildFrameList();
  return true;
}

// Frames that are only called get an entry too, with no commands. If commands 0, 1 and 2 belong to
// frames 5, 2 and 5 and one of them calls frame 9, the frames are 2, 5 and 9; frame 5 holds
// commands 0 and 2, and frame 9 holds none.
void TQZModelLoader::BuildFrameList() {
  std::vector<int32_t> frames;
  frames.reserve(commands_.size());
  for (const modelcommand_t& c : commands_) {
    frames.push_back(c.frame);
    if (c.kind == MDC_CallFrame) frames.push_back(MDL_RoundArgument(c.a1));
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  framelist.Clear();
  for (int32_t f : frames) framelist.Add(f);
  frameindex_.assign(frames.size(), {});
  for (size_t i = 0; i < commands_.size(); i++)
    frameindex_[static_cast<size_t>(framelist.IndexOf(commands_[i].frame))].push_back(static_cast<int32_t>(i));
  indexed_ = true;
}

void TQZModelLoader::Replay(int32_t frame) {
  TGLCommandPlayer player;
  Replay(frame, [&player](const modelcommand_t& c) { player.Issue(c); });
  player.Finish();
}

void TQZModelLoader::Replay(int32_t frame, const TModelCommandSink& sink) {
  depth_ = 0;
  callstack_.clear();
  replayed_ = 0;
  ReplayFrame(frame, sink);
}

// A frame already on the call stack is skipped: if 1 calls 2 and 2 calls 1, the inner call does
// nothing and frame 2 carries on. The sink must not add commands, because this loop holds
// references into commands_ and frameindex_.
void TQZModelLoader::ReplayFrame(int32_t frame, const TModelCommandSink& sink) {
  if (depth_ >= maxdepth) return;
  if (std::find(callstack_.begin(), callstack_.end(), frame) != callstack_.end()) return;
  if (!indexed_) BuildFrameList();
  const int32_t entry = framelist.IndexOf(frame);
  if (entry < 0) return;
  callstack_.push_back(frame);
  depth_++;
  for (int32_t i : frameindex_[static_cast<size_t>(entry)]) {
    // Depth and cycle checks do not bound repeated calls: five levels, each calling the next ten
    // times, run the innermost frame 10000 times. The count spans the whole replay, so once it is
    // exceeded each calling level stops at its next command. Breaking out, not returning, keeps
    // callstack_ and depth_ balanced.
    if (++replayed_ > MDL_MaxReplayCommands) {
      if (!warnedreplay_) I_Warning("TQZModelLoader.Replay(): Too many commands in frame %d\r\n", callstack_[0]);
      warnedreplay_ = true;
      break;
    }
    const modelcommand_t& c = commands_[static_cast<size_t>(i)];
    if (c.kind == MDC_CallFrame) ReplayFrame(MDL_RoundArgument(c.a1), sink);
    else if (c.kind != MDC_SetFrame) sink(c);
  }
  callstack_.pop_back();
  depth_--;
}

// Draws the frame flat, placing each vertex at its latest texture coordinate and ignoring its 3D
// position. With width 256 and height 128, (0.25, 0.75) lands at x = 64, y = 128 - 96 = 32. The
// player is still fed the glBegin and glEnd commands, so that InBegin tells whether a vertex may
// be sent.
void TQZModelLoader::DrawFrameLayout(int32_t frame, int32_t width, int32_t height) {
  TGLCommandPlayer player;
  float s = 0, t = 0;
  Replay(frame, [&](const modelcommand_t& c) {
    if (c.kind == MDC_glTexCoord2f) {
      s = c.a1;
      t = c.a2;
    }
    if (c.kind == MDC_glVertex3f) {
      if (player.InBegin()) glVertex2i(MDL_RoundArgument(width * s), MDL_RoundArgument(height - height * t));
    } else if (c.kind <= MDC_glTexCoord2f) {
      player.Issue(c);
    }
  });
  player.Finish();
}
