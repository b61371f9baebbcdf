// The dispatch loop.
#include <bit>
#include <cstring>

#include "scripting/lang/pl_exec.h"
#include "scripting/lang/pl_opcodes.h"

namespace {

// Cells are untyped 64-bit words, and the instruction decides how to read them; these helpers
// change the view without changing the bits.
inline double D(uint64_t v) { return std::bit_cast<double>(v); }
inline uint64_t U(double v) { return std::bit_cast<uint64_t>(v); }
inline int64_t I(uint64_t v) { return static_cast<int64_t>(v); }
// Signed 32-bit results are kept sign-extended, so the 64-bit compares work on them as they are:
// 0xFFFFFFFF becomes -1.
inline uint64_t I32(uint64_t v) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)))); }
// Unsigned 32-bit results are kept zero-extended, so 0xFFFFFFFF stays 4294967295 in a signed
// 64-bit compare.
inline uint64_t U32(uint64_t v) { return v & 0xFFFFFFFFu; }
inline long double X(const uint64_t* c) { return PL_LoadX(c); }

// The member bits of a set; nil and anything not a set read as empty.
const uint8_t* SetBits(const TPLObj* o) {
  static const uint8_t kEmpty[PL_SetBytes] = {};
  return o && o->str.size() == PL_SetBytes ? reinterpret_cast<const uint8_t*>(o->str.data()) : kEmpty;
}

}  // namespace

// The set in `slot` made private and writable, created empty when nil.
uint8_t* TPLExec::WritableSet(TPLObj*& slot) {
  if (!slot) {
    TPLObj* o = heap_.NewString(std::string(PL_SetBytes, '\0'));
    if (!o) return nullptr;
    o->kind = PLK_Set;
    heap_.Put(slot, o);
  }
  // A set shared with another variable must be separated before its bits change. The returned
  // pointer is good until the slot or its string is changed.
  TPLObj* o = heap_.Unique(slot);
  if (!o) return nullptr;
  o->str.resize(PL_SetBytes, '\0');
  return reinterpret_cast<uint8_t*>(o->str.data());
}

namespace {

// Zeroes the locals of a new frame: most routines have a handful, which
// plain stores clear faster than a call of memset.
inline void ZeroCells(uint64_t* p, uint32_t n) {
  // Cases fall through downwards: n = 3 clears p[2], p[1] and p[0].
  switch (n) {
    case 4: p[3] = 0; [[fallthrough]];
    case 3: p[2] = 0; [[fallthrough]];
    case 2: p[1] = 0; [[fallthrough]];
    case 1: p[0] = 0; [[fallthrough]];
    case 0: return;
    default: std::memset(p, 0, n * sizeof(uint64_t));
  }
}

}  // namespace

void TPLExec::StackOverflow() { SetError(PLE_StackOverflow, "Stack overflow"); }

// Calls from the dispatch loop enter their frame inline (CALL); this is the
// host's way in.
bool TPLExec::PushFrame(uint32_t routine, uint32_t cbase, uint32_t rbase) {
  const TRoutineFrame& R = routineFrames_[routine];
  uint32_t ctop = cbase + R.cells, rtop = rbase + R.refs;
  // Cells and reference slots count together against one limit, and the sum is taken in 64 bits so
  // it cannot wrap. The check precedes any change to the stacks.
  if (frames_.size() >= PL_MaxCallDepth || static_cast<uint64_t>(ctop) + rtop > PL_MaxFrameCells) {
    StackOverflow();
    return false;
  }
  // Locals start zeroed; temporaries are always written before they are read.
  ZeroCells(cells_.data() + cbase + R.paramCells, R.zeroCells - R.paramCells);
  // Slots may still hold references from earlier use; Put drops those, where a plain store would
  // leak them.
  for (uint32_t i = rbase + R.paramRefs; i < rtop; ++i) heap_.Put(refs_[i], nullptr);
  // Slots below the caller's rtop belong to the caller even where the new frame overlaps them. The
  // first frame has no caller and owns its slots from rbase.
  uint32_t floor = frames_.empty() ? rbase : frames_.back().rtop;
  frames_.push() = {R.code, routine, 0, cbase, rbase, floor, rtop};
  return true;
}

void TPLExec::PopFrame() {
  const TFrame& f = frames_.back();
  // With a caller's rtop of 10 and a callee spanning 8 to 13, slots 10 to 12 are released and 8
  // and 9 stay with the caller.
  for (uint32_t i = f.rbase > f.rfloor ? f.rbase : f.rfloor; i < f.rtop; ++i) heap_.Put(refs_[i], nullptr);
  frames_.pop_back();
}

// Runs the top frame until the depth falls back to entryDepth, so a native can start a nested run
// without disturbing the frames below. True means the routine returned; false means a fault found
// no handler in this run and error_ tells why.
bool TPLExec::Run(size_t entryDepth) {
  const uint32_t* code;
  uint64_t* c;
  TPLObj** r;
  const uint32_t* ip;  // the instruction running, in code
  bool catchable;
  // Held here, not in the member, so that stores into cells never make the
  // compiler reload it; natives that run scripts again see the member.
  uint64_t steps = steps_;

// code, c, r and ip are copies of the top frame's state, so they must be loaded again whenever the
// top frame changes or a native may have run scripts.
#define LOAD_FRAME()                                       \
  do {                                                     \
    const TFrame& f_ = frames_.back();                     \
    code = f_.code;                                        \
    c = &cells_[f_.cbase];                                 \
    r = &refs_[f_.rbase];                                  \
    ip = code + f_.pc;                                     \
  } while (0)
#define FAIL(codeValue, text)        \
  do {                               \
    SetError(codeValue, text);       \
    goto fault;                      \
  } while (0)
// ip[0] is the opcode and the operands follow it. Depending on the instruction, an operand is a
// register number, an immediate, a type or a jump target.
#define A ip[1]
#define B ip[2]
#define C ip[3]
#define E ip[4]
#define PC() static_cast<uint32_t>(ip - code)
#define STEP()                                                      \
  do {                                                              \
    if (--steps == 0) FAIL(PLE_StepLimit, "Step limit exceeded"); \
  } while (0)
// Backward jumps cost a step and forward ones are free, so together with the step in CALL each
// loop and recursion is bounded. The step is taken before ip moves, so running out is reported at
// the jump itself.
#define JUMP(target)                    \
  do {                                  \
    const uint32_t* t_ = code + (target); \
    if (t_ <= ip) STEP();               \
    ip = t_;                            \
  } while (0)
// Verified code holds only known opcodes, so the threaded form jumps
// through the label table unchecked; the switch form is for compilers
// without label addresses.
#if defined(__GNUC__)
#define PL_LABEL_ADDRESS(name, kinds) &&L_##name,
  // The table is indexed by opcode number, so the order of PL_OPCODES must be the order of the OP_
  // values.
  static const void* const kLabels[OP_COUNT] = {PL_OPCODES(PL_LABEL_ADDRESS)};
#undef PL_LABEL_ADDRESS
#define CASE(name) L_##name:
#define NEXT() goto* kLabels[*ip]
#define DISPATCH_BEGIN NEXT();
#define DISPATCH_END
#else
#define CASE(name) case OP_##name:
#define NEXT() continue
#define DISPATCH_BEGIN switch (*ip) {
#define DISPATCH_END \
  default:           \
    FAIL(PLE_Invalid, "Invalid bytecode"); \
    }
#endif
// Both operands are read before the result is stored, so A may be the same register as B or C. The
// CASE bodies advance ip by their own length: here the opcode and three operands.
#define BIN(op, expr) \
  CASE(op) {          \
    uint64_t x = c[B], y = c[C]; \
    c[A] = (expr);    \
    ip += 4;          \
    NEXT();           \
  }
#define UN(op, expr) \
  CASE(op) {         \
    uint64_t x = c[B]; \
    c[A] = (expr);   \
    ip += 3;         \
    NEXT();          \
  }
#define CJ(op, cond)            \
  CASE(op) {                    \
    uint64_t x = c[A], y = c[B]; \
    if (cond) JUMP(C);          \
    else ip += 4;               \
    NEXT();                     \
  }
// B is the immediate itself, sign-extended: 0xFFFFFFFF compares as -1.
#define CJI(op, cond)             \
  CASE(op) {                      \
    int64_t x = I(c[A]), y = I(I32(B)); \
    if (cond) JUMP(C);            \
    else ip += 4;                 \
    NEXT();                       \
  }

// A wide register number names the first of two cells. Both values are loaded before the store, so
// the result may overlap an operand.
#define BINX(op, expr)                     \
  CASE(op) {                               \
    long double x = X(c + B), y = X(c + C); \
    PL_StoreX(c + A, (expr));              \
    ip += 4;                               \
    NEXT();                                \
  }
// The operands take two cells each, but the result is a plain 0 or 1 in one cell.
#define CMPX(op, cond)                     \
  CASE(op) {                               \
    long double x = X(c + B), y = X(c + C); \
    c[A] = (cond);                         \
    ip += 4;                               \
    NEXT();                                \
  }
#define CJX(op, cond)                      \
  CASE(op) {                               \
    long double x = X(c + A), y = X(c + B); \
    if (cond) JUMP(C);                     \
    else ip += 4;                          \
    NEXT();                                \
  }

  LOAD_FRAME();
  for (;;) {
    DISPATCH_BEGIN
      CASE(NOP) ip += 1; NEXT();
      CASE(MOV) c[A] = c[B]; ip += 3; NEXT();
      // Put drops what the target held, so Retain has to come first: with A and B the same slot,
      // the object could otherwise be freed while being moved.
      CASE(MOVR) heap_.Retain(r[B]); heap_.Put(r[A], r[B]); ip += 3; NEXT();
      CASE(LDK) c[A] = program_.constants[B]; ip += 3; NEXT();
      CASE(LDI) c[A] = I32(B); ip += 3; NEXT();
      CASE(LDS) {
        TPLObj* s = heap_.NewString(program_.strings[B]);
        if (!s) FAIL(PLE_OutOfMemory, "Out of memory");
        heap_.Put(r[A], s);
        ip += 3;
        NEXT();
      }
      CASE(LDNIL) heap_.Put(r[A], nullptr); ip += 2; NEXT();
      CASE(LDG) c[A] = gcells_[B]; ip += 3; NEXT();
      CASE(STG) gcells_[A] = c[B]; ip += 3; NEXT();
      CASE(LDGR) heap_.Retain(grefs_[B]); heap_.Put(r[A], grefs_[B]); ip += 3; NEXT();
      CASE(STGR) heap_.Retain(r[B]); heap_.Put(grefs_[A], r[B]); ip += 3; NEXT();
      // 32-bit arithmetic is done in 64 bits and then cut back, so it wraps: 2147483647 + 1 gives
      // -2147483648 in the signed form and 0 - 1 gives 4294967295 in the unsigned one.
      BIN(ADD_I32, I32(x + y))
      BIN(SUB_I32, I32(x - y))
      BIN(MUL_I32, I32(x * y))
      BIN(ADD_U32, U32(x + y))
      BIN(SUB_U32, U32(x - y))
      BIN(MUL_U32, U32(x * y))
      BIN(ADD_I64, x + y)
      BIN(SUB_I64, x - y)
      BIN(MUL_I64, x * y)
      CASE(DIV_I32)
      CASE(MOD_I32)
      CASE(DIV_U32)
      CASE(MOD_U32)
      CASE(DIV_I64)
      CASE(MOD_I64) {
        uint32_t op = *ip;
        uint64_t x = c[B], y = c[C];
        if (y == 0) FAIL(PLE_DivByZero, "Division by zero");
        uint64_t v;
        if (op == OP_DIV_U32) v = U32(x) / U32(y);
        else if (op == OP_MOD_U32) v = U32(x) % U32(y);
        else if (I(y) == -1) v = op == OP_MOD_I32 || op == OP_MOD_I64 ? 0 : 0 - x;
        else v = op == OP_DIV_I32 || op == OP_DIV_I64 ? static_cast<uint64_t>(I(x) / I(y)) : static_cast<uint64_t>(I(x) % I(y));
        // -2147483648 div -1 comes out above as 2147483648, and I32 wraps it back to -2147483648.
        c[A] = op == OP_DIV_I32 || op == OP_MOD_I32 ? I32(v) : v;
        ip += 4;
        NEXT();
      }
      CASE(ADDI_I32) c[A] = I32(c[B] + I32(C)); ip += 4; NEXT();
      CASE(ADDI_I64) c[A] = c[B] + I32(C); ip += 4; NEXT();
      // Shift counts are masked to the operand's width, as C++ leaves larger ones undefined: a
      // 32-bit shift by 33 shifts by 1. SHR_I32 shifts in zeros, so -8 shr 1 is 2147483644. NOT_B
      // flips just the lowest bit and so needs a Boolean held as 0 or 1.
      BIN(AND, x & y)
      BIN(OR, x | y)
      BIN(XOR, x ^ y)
      BIN(SHL_I32, I32(U32(x) << (y & 31)))
      BIN(SHL_U32, U32(U32(x) << (y & 31)))
      BIN(SHL_I64, x << (y & 63))
      BIN(SHR_I32, I32(U32(x) >> (y & 31)))
      BIN(SHR_U32, U32(x) >> (y & 31))
      BIN(SHR_I64, x >> (y & 63))
      UN(NOT_I, ~x)
      UN(NOT_U32, U32(~x))
      UN(NOT_B, x ^ 1)
      UN(NEG_I32, I32(0 - x))
      UN(NEG_I64, 0 - x)
      CASE(TRUNC) c[A] = PL_Truncate(c[B], C); ip += 4; NEXT();
      // F2S rounds to Single precision but leaves a double in the cell, the form the float
      // instructions read. Float compares follow IEEE rules: with a NaN, NE_F is 1 and the other
      // five are 0.
      UN(I2F, U(static_cast<double>(I(x))))
      UN(F2S, U(static_cast<double>(static_cast<float>(D(x)))))
      UN(F2C, U(PL_ToCurrency(D(x))))
      BIN(ADD_F, U(D(x) + D(y)))
      BIN(SUB_F, U(D(x) - D(y)))
      BIN(MUL_F, U(D(x) * D(y)))
      BIN(DIV_F, U(D(x) / D(y)))
      UN(NEG_F, U(-D(x)))
      BIN(EQ_I, x == y)
      BIN(NE_I, x != y)
      BIN(LT_I, I(x) < I(y))
      BIN(LE_I, I(x) <= I(y))
      BIN(GT_I, I(x) > I(y))
      BIN(GE_I, I(x) >= I(y))
      BIN(EQ_F, D(x) == D(y))
      BIN(NE_F, D(x) != D(y))
      BIN(LT_F, D(x) < D(y))
      BIN(LE_F, D(x) <= D(y))
      BIN(GT_F, D(x) > D(y))
      BIN(GE_F, D(x) >= D(y))
      CASE(JMP) JUMP(A); NEXT();
      CASE(JZ)
        if (c[A] == 0) JUMP(B);
        else ip += 3;
        NEXT();
      CASE(JNZ)
        if (c[A] != 0) JUMP(B);
        else ip += 3;
        NEXT();
      CJ(JEQ_I, x == y)
      CJ(JNE_I, x != y)
      CJ(JLT_I, I(x) < I(y))
      CJ(JLE_I, I(x) <= I(y))
      CJ(JGT_I, I(x) > I(y))
      CJ(JGE_I, I(x) >= I(y))
      CJ(JEQ_F, D(x) == D(y))
      CJ(JNE_F, D(x) != D(y))
      CJ(JLT_F, D(x) < D(y))
      CJ(JLE_F, D(x) <= D(y))
      CJ(JGT_F, D(x) > D(y))
      CJ(JGE_F, D(x) >= D(y))
      CJI(JEQI, x == y)
      CJI(JNEI, x != y)
      CJI(JLTI, x < y)
      CJI(JLEI, x <= y)
      CJI(JGTI, x > y)
      CJI(JGEI, x >= y)
      CASE(FORUP)
        if (I(c[A]) < I(c[B])) {
          // The limit is tested before the step, so the variable never passes it and a loop up to
          // the largest integer cannot overflow. From 1 to 3 it goes to 2, then 3, then falls
          // through still holding 3.
          c[A] = c[A] + 1;
          JUMP(C);
        } else {
          ip += 4;
        }
        NEXT();
      CASE(FORDN)
        if (I(c[A]) > I(c[B])) {
          c[A] = c[A] - 1;
          JUMP(C);
        } else {
          ip += 4;
        }
        NEXT();
      CASE(CALL) {
        // PushFrame, inline: the callee's frame starts B cells and C
        // reference slots into the caller's.
        STEP();
        uint32_t callee = A;
        const TRoutineFrame& R = routineFrames_[callee];
        TFrame& f = frames_.back();
        // The saved pc is that of the CALL itself: RET steps over it on return, and the fault path
        // compares it with handler ranges.
        f.pc = PC();
        uint32_t cbase = f.cbase + B, rbase = f.rbase + C;
        uint32_t rtop = rbase + R.refs;
        // Nothing of the new frame exists yet, so an overflow is raised at the call in the caller,
        // whose registers are still loaded.
        if (frames_.size() >= PL_MaxCallDepth || static_cast<uint64_t>(cbase) + R.cells + rtop > PL_MaxFrameCells)
            [[unlikely]] {
          StackOverflow();
          goto fault;
        }
        c += B;
        r += C;
        // Arguments need no copying: the caller wrote them where the callee's frame begins, and
        // clearing skips them.
        ZeroCells(c + R.paramCells, R.zeroCells - R.paramCells);
        for (uint32_t i = R.paramRefs; i < R.refs; ++i) heap_.Put(r[i], nullptr);
        TFrame& n = frames_.push();
        n.code = R.code;
        n.routine = callee;
        n.pc = 0;
        n.cbase = cbase;
        n.rbase = rbase;
        // The caller keeps ownership of slots below its own rtop, so the return will not release
        // them.
        n.rfloor = f.rtop;
        n.rtop = rtop;
        code = R.code;
        ip = R.code;
        NEXT();
      }
      CASE(NATIVE)
        frames_.back().pc = PC();
        // A native can run scripts that spend steps through the member, so the count is handed
        // over before the call and taken back after it, on failure too.
        steps_ = steps;
        if (!CallNative(A, c + B, r + C)) {
          steps = steps_;
          goto fault;
        }
        steps = steps_;
        // The registers may be out of date after a nested run; the pc saved before the call brings
        // ip back to this instruction.
        LOAD_FRAME();
        ip += 4;
        NEXT();
      CASE(BUILTIN)
        if (!RunBuiltin(A, c + B, r + C)) goto fault;
        ip += 4;
        NEXT();
      CASE(RET) {
        // PopFrame, inline.
        const TFrame& f = frames_.back();
        for (uint32_t i = f.rbase > f.rfloor ? f.rbase : f.rfloor; i < f.rtop; ++i) heap_.Put(refs_[i], nullptr);
        frames_.pop_back();
        // Reaching the entry depth means the routine this run was started for has returned, so
        // control goes back to the caller of Run and not to a script frame.
        if (frames_.size() == entryDepth) [[unlikely]] {
          steps_ = steps;
          return true;
        }
        LOAD_FRAME();
        // The frame's pc is at its CALL, which takes four words.
        ip += 4;
        NEXT();
      }
      CASE(CAT) {
        {
          // The inner braces end the string's life before NEXT, since a computed goto may leave a
          // scope without running destructors.
          std::string s = r[B] ? r[B]->str : std::string();
          if (r[C]) s += r[C]->str;
          TPLObj* o = heap_.NewString(std::move(s));
          if (!o) FAIL(PLE_OutOfMemory, "Out of memory");
          heap_.Put(r[A], o);
        }
        ip += 4;
        NEXT();
      }
      CASE(SCMP) {
        int v = (r[B] ? r[B]->str : std::string()).compare(r[C] ? r[C]->str : std::string());
        // The comparison may return any magnitude, so it is reduced to -1, 0 or 1. Nil compares as
        // an empty string.
        c[A] = static_cast<uint64_t>(static_cast<int64_t>(v < 0 ? -1 : v > 0 ? 1 : 0));
        ip += 4;
        NEXT();
      }
      CASE(LEN) {
        const TPLObj* o = r[B];
        c[A] = o ? o->str.size() + o->cells.size() + o->refs.size() : 0;
        ip += 3;
        NEXT();
      }
      CASE(GETCHR) {
        const TPLObj* o = r[B];
        int64_t i = I(c[C]);
        if (!o || i < 1 || i > static_cast<int64_t>(o->str.size())) FAIL(PLE_Range, "Index out of range");
        c[A] = static_cast<unsigned char>(o->str[i - 1]);
        ip += 4;
        NEXT();
      }
      CASE(SETCHR) {
        int64_t i = I(c[B]);
        // The bounds are checked before Unique, so a failing write makes no copy.
        if (!r[A] || i < 1 || i > static_cast<int64_t>(r[A]->str.size())) FAIL(PLE_Range, "Index out of range");
        // Other variables may share this string and must not see the change.
        TPLObj* o = heap_.Unique(r[A]);
        if (!o) FAIL(PLE_OutOfMemory, "Out of memory");
        o->str[i - 1] = static_cast<char>(c[C]);
        ip += 4;
        NEXT();
      }
      CASE(CH2S) {
        TPLObj* o = heap_.NewString(std::string(1, static_cast<char>(c[B])));
        if (!o) FAIL(PLE_OutOfMemory, "Out of memory");
        heap_.Put(r[A], o);
        ip += 3;
        NEXT();
      }
      CASE(GETF_S) {
        const TPLObj* o = r[B];
        if (o && C >= o->cells.size()) FAIL(PLE_Range, "Index out of range");
        // A nil record reads as zeros.
        c[A] = o ? o->cells[C] : 0;
        ip += 4;
        NEXT();
      }
      CASE(GETF_R) {
        TPLObj* o = r[B];
        if (o && C >= o->refs.size()) FAIL(PLE_Range, "Index out of range");
        TPLObj* v = o ? o->refs[C] : nullptr;
        // The value is retained before Put because A may be the slot holding the record itself:
        // replacing it can free the record along with its reference to v.
        heap_.Retain(v);
        heap_.Put(r[A], v);
        ip += 4;
        NEXT();
      }
      CASE(SETF_S)
      CASE(SETF_R)
      CASE(SETE_S)
      CASE(SETE_R)
      CASE(SETF_X)
      CASE(SETE_X) {
        uint32_t op = *ip;
        const TPLType& t = program_.types[E];
        bool field = op == OP_SETF_S || op == OP_SETF_R || op == OP_SETF_X;
        bool refValue = op == OP_SETF_R || op == OP_SETE_R;
        uint64_t width = op == OP_SETF_X || op == OP_SETE_X ? 2 : 1;
        // A field's position is fixed in the instruction, while an element's index comes from a
        // register.
        uint64_t index = field ? B : c[B];
        // An Extended element's cells start at twice its index.
        if (!field && width == 2) index = index > (UINT64_MAX >> 2) ? UINT64_MAX >> 1 : index * 2;
        TPLObj* o;
        // A dynamic array is written in place and stays shared. If nil, it has size 0 below, so
        // each index is out of range.
        if (t.kind == PLK_DynArray) {
          o = r[A];
        } else {
          if (!WritableValue(r[A], t)) FAIL(PLE_OutOfMemory, "Out of memory");
          o = r[A];
        }
        uint64_t size = !o ? 0 : refValue ? o->refs.size() : o->cells.size();
        // Subtracting avoids the wrap that index + width could have. With 4 cells and index 3, one
        // cell is left, so a two-cell value is refused.
        if (index >= size || size - index < width) FAIL(PLE_Range, "Index out of range");
        if (refValue) {
          heap_.Retain(r[C]);
          heap_.Put(o->refs[index], r[C]);
        } else {
          o->cells[index] = c[C];
          if (width == 2) o->cells[index + 1] = c[C + 1];
        }
        ip += 5;
        NEXT();
      }
      CASE(GETE_S)
      CASE(GETE_R)
      CASE(GETE_X) {
        const TPLType& t = program_.types[E];
        bool refValue = *ip == OP_GETE_R;
        uint64_t width = *ip == OP_GETE_X ? 2 : 1;
        uint64_t index = c[C];
        TPLObj* o = r[B];
        // A nil static array still accepts indexes within its declared length and reads as zero or
        // nil, while other nil containers fail. Extended elements take two cells, so 6 cells allow
        // indexes 0 to 2.
        if (o ? index >= (refValue ? o->refs.size() : o->cells.size() / width)
              : (t.kind != PLK_StaticArray || index >= static_cast<uint64_t>(t.length)))
          FAIL(PLE_Range, "Index out of range");
        if (refValue) {
          TPLObj* v = o ? o->refs[index] : nullptr;
          heap_.Retain(v);
          heap_.Put(r[A], v);
        } else {
          if (width == 1) c[A] = o ? o->cells[index] : 0;
          else PL_CopyX(c + A, o ? &o->cells[index * 2] : zeroCells_);
        }
        ip += 5;
        NEXT();
      }
      CASE(SETLEN) {
        const TPLType& t = program_.types[C];
        int64_t n = I(c[B]);
        if (n < 0) n = 0;
        if (t.kind == PLK_String) {
          std::string s = r[A] ? r[A]->str : std::string();
          // An enormous length is cut to one byte past the limit before resizing, so it remains
          // too large without gigabytes being built here first.
          s.resize(static_cast<size_t>(n > static_cast<int64_t>(PL_MaxObjectBytes) ? PL_MaxObjectBytes + 1 : n), '\0');
          TPLObj* o = heap_.NewString(std::move(s));
          if (!o) FAIL(PLE_OutOfMemory, "Out of memory");
          heap_.Put(r[A], o);
        } else if (t.kind == PLK_DynArray) {
          const TPLType& et = program_.types[t.elem];
          bool elemRef = et.IsRef();
          size_t each = elemRef ? 8 : PL_ScalarBytes(et.base);
          // The limit is divided instead of multiplying n, so the product passed to Account cannot
          // overflow.
          if (static_cast<uint64_t>(n) > PL_MaxObjectBytes / each) FAIL(PLE_OutOfMemory, "Out of memory");
          // Resizing builds a new array even for the same length, so other variables keep the old
          // one and later element writes no longer show there.
          TPLObj* o = heap_.New(PLK_DynArray);
          if (!heap_.Account(o, static_cast<size_t>(n) * each)) {
            heap_.Release(o);
            FAIL(PLE_OutOfMemory, "Out of memory");
          }
          const TPLObj* old = r[A];
          if (elemRef) {
            o->refs.resize(n, nullptr);
            for (size_t i = 0; old && i < old->refs.size() && i < o->refs.size(); ++i) {
              o->refs[i] = old->refs[i];
              // The old array still owns its references, so the new one needs its own.
              heap_.Retain(o->refs[i]);
            }
          } else {
            o->cells.resize(static_cast<size_t>(n) * et.Cells(), 0);
            for (size_t i = 0; old && i < old->cells.size() && i < o->cells.size(); ++i) o->cells[i] = old->cells[i];
          }
          // An array of length 0 is represented by nil, and the empty object made above is then
          // released.
          heap_.Put(r[A], n ? o : nullptr);
          if (!n) heap_.Release(o);
        } else {
          FAIL(PLE_Range, "Index out of range");
        }
        ip += 4;
        NEXT();
      }
      // The message travels as the error text; the fault path turns it into exception_ when a
      // handler is found.
      CASE(RAISE)
        FAIL(PLE_Exception, r[A] ? r[A]->str : std::string());
      CASE(RERAISE)
        FAIL(PLE_Exception, exception_ ? exception_->str : std::string());
      CASE(EXCMSG)
        heap_.Retain(exception_);
        heap_.Put(r[A], exception_);
        ip += 2;
        NEXT();
      // The high half holds C + 1 and the low half the value's low 32 bits: C = 2 with 5 gives
      // 0x0000000300000005. A zero low half gives 0 whatever C is.
      CASE(MKOBJ) c[A] = U32(c[B]) ? (static_cast<uint64_t>(C + 1) << 32) | U32(c[B]) : 0; ip += 4; NEXT();
      CASE(SETINCL)
      CASE(SETEXCL)
      CASE(SETRNG) {
        uint32_t op = *ip;
        // Including or excluding one value is treated as a range from lo to lo.
        int64_t lo = I(c[B]), hi = op == OP_SETRNG ? I(c[C]) : lo;
        uint8_t* bits = WritableSet(r[A]);
        if (!bits) FAIL(PLE_OutOfMemory, "Out of memory");
        // Values outside the set's bits are skipped without an error: -3..2 sets members 0, 1 and
        // 2, and a range with hi below lo sets none. Member 10 is bit 2 of byte 1.
        for (int64_t v = lo < 0 ? 0 : lo; v <= hi && v < static_cast<int64_t>(PL_SetBytes * 8); ++v) {
          uint8_t bit = static_cast<uint8_t>(1u << (v & 7));
          bits[v >> 3] = op == OP_SETEXCL ? bits[v >> 3] & ~bit : bits[v >> 3] | bit;
        }
        ip += op == OP_SETRNG ? 4 : 3;
        NEXT();
      }
      CASE(SETIN) {
        int64_t v = I(c[B]);
        // The range test comes first, so a value outside the set is simply not a member and the
        // bits are not read out of bounds.
        c[A] = v >= 0 && v < static_cast<int64_t>(PL_SetBytes * 8) && (SetBits(r[C])[v >> 3] >> (v & 7) & 1);
        ip += 4;
        NEXT();
      }
      CASE(SETOP) {
        uint8_t out[PL_SetBytes];
        const uint8_t *x = SetBits(r[B]), *y = SetBits(r[C]);
        // E selects union for 0, difference for 1 and intersection otherwise. The result is built
        // apart because A may be the same slot as B or C.
        for (uint32_t i = 0; i < PL_SetBytes; ++i) out[i] = E == 0 ? x[i] | y[i] : E == 1 ? x[i] & ~y[i] : x[i] & y[i];
        TPLObj* o = heap_.NewString(std::string(reinterpret_cast<const char*>(out), PL_SetBytes));
        if (!o) FAIL(PLE_OutOfMemory, "Out of memory");
        o->kind = PLK_Set;
        heap_.Put(r[A], o);
        ip += 5;
        NEXT();
      }
      CASE(SETCMP) {
        const uint8_t *x = SetBits(r[B]), *y = SetBits(r[C]);
        bool equal = true, sub = true, super = true;
        for (uint32_t i = 0; i < PL_SetBytes; ++i) {
          equal = equal && x[i] == y[i];
          // sub holds while each member of x is also in y, and super is the reverse; equal sets
          // satisfy both.
          sub = sub && (x[i] & ~y[i]) == 0;
          super = super && (y[i] & ~x[i]) == 0;
        }
        c[A] = E == 0 ? equal : E == 1 ? !equal : E == 2 ? sub : super;
        ip += 5;
        NEXT();
      }
      // The pointer stores a position counted from the start of cells_, not a machine address, so
      // CellsAt can check it against the storage at each use.
      CASE(ADDRC) c[A] = PL_PtrFrameCell | static_cast<uint64_t>(c - cells_.data() + B); ip += 3; NEXT();
      CASE(ADDRR) c[A] = PL_PtrFrameRef | static_cast<uint64_t>(r - refs_.data() + B); ip += 3; NEXT();
      CASE(ADDRG) c[A] = PL_PtrGlobalCell | B; ip += 3; NEXT();
      CASE(ADDRGR) c[A] = PL_PtrGlobalRef | B; ip += 3; NEXT();
      CASE(LDP)
        if (!LoadCell(c[B], c[A])) goto fault;
        ip += 3;
        NEXT();
      CASE(STP)
        if (!StoreCell(c[A], c[B])) goto fault;
        ip += 3;
        NEXT();
      CASE(LDPR) {
        TPLObj** p = RefAt(c[B], false);
        if (!p) goto fault;
        heap_.Retain(*p);
        heap_.Put(r[A], *p);
        ip += 3;
        NEXT();
      }
      CASE(STPR) {
        // The place is found first, so a failure leaves no extra reference on the value.
        TPLObj** p = RefAt(c[A], true);
        if (!p) goto fault;
        heap_.Retain(r[B]);
        heap_.Put(*p, r[B]);
        ip += 3;
        NEXT();
      }
      CASE(ADDRE_S)
      CASE(ADDRE_R)
      CASE(ADDRCH) {
        uint32_t op = *ip;
        int64_t i = I(c[E]);
        // The index has only 32 bits in the pair, so one that does not fit becomes 0xFFFFFFFF;
        // cutting it would turn 4294967296 into element 0.
        uint64_t index = i < 0 || i > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint64_t>(i);
        uint64_t kind = op == OP_ADDRE_S ? PL_PtrElemCell : op == OP_ADDRE_R ? PL_PtrElemRef : PL_PtrChar;
        // The pointer names the pair c[B] and c[B + 1] filled in below, in the form Element reads.
        // Those two cells must stay untouched for as long as the pointer is in use.
        uint64_t p = kind | static_cast<uint64_t>(c - cells_.data() + B);
        c[B] = c[C];
        c[B + 1] = static_cast<uint64_t>(ip[5]) << 32 | index;
        // The place must be there when the call starts, as its value would.
        uint64_t v;
        // The probe only reads, so it makes no container private; the result in v is not used.
        if (op == OP_ADDRE_R ? !RefAt(p, false) : !LoadCell(p, v)) goto fault;
        c[A] = p;
        ip += 6;
        NEXT();
      }
      CASE(MOVX) PL_CopyX(c + A, c + B); ip += 3; NEXT();
      CASE(LDKX) PL_StoreX(c + A, PL_XFromBytes(program_.wideConstants[B])); ip += 3; NEXT();
      CASE(LDGX) PL_CopyX(c + A, &gcells_[B]); ip += 3; NEXT();
      CASE(STGX) PL_CopyX(&gcells_[A], c + B); ip += 3; NEXT();
      CASE(I2X) PL_StoreX(c + A, static_cast<long double>(I(c[B]))); ip += 3; NEXT();
      CASE(F2X) PL_StoreX(c + A, static_cast<long double>(D(c[B]))); ip += 3; NEXT();
      CASE(X2F) c[A] = U(static_cast<double>(X(c + B))); ip += 3; NEXT();
      BINX(ADD_X, x + y)
      BINX(SUB_X, x - y)
      BINX(MUL_X, x * y)
      BINX(DIV_X, x / y)
      CASE(NEG_X) PL_StoreX(c + A, -X(c + B)); ip += 3; NEXT();
      CMPX(EQ_X, x == y)
      CMPX(NE_X, x != y)
      CMPX(LT_X, x < y)
      CMPX(LE_X, x <= y)
      CMPX(GT_X, x > y)
      CMPX(GE_X, x >= y)
      CJX(JEQ_X, x == y)
      CJX(JNE_X, x != y)
      CJX(JLT_X, x < y)
      CJX(JLE_X, x <= y)
      CJX(JGT_X, x > y)
      CJX(JGE_X, x >= y)
      CASE(GETF_X) {
        const TPLObj* o = r[B];
        // Both cells of the value must exist: C = 2 needs at least 4. The sum is taken in 64 bits
        // so that the largest C cannot wrap to 0.
        if (o && static_cast<uint64_t>(C) + 1 >= o->cells.size()) FAIL(PLE_Range, "Index out of range");
        PL_CopyX(c + A, o ? &o->cells[C] : zeroCells_);
        ip += 4;
        NEXT();
      }
      CASE(LDPX)
        if (!LoadWide(c[B], c + A)) goto fault;
        ip += 3;
        NEXT();
      CASE(STPX)
        if (!StoreWide(c[A], c + B)) goto fault;
        ip += 3;
        NEXT();
      DISPATCH_END
    continue;

  fault:
    // The routine running is always the top frame's.
    if (!faultSet_) Locate(frames_.back().routine, PC());
    // Catching depends on the order of the error codes: those from PLE_OutOfMemory up pass every
    // handler.
    catchable = error_.code < PLE_OutOfMemory;
    frames_.back().pc = PC();
    for (;;) {
      TFrame& f = frames_.back();
      const TPLRoutine& R = program_.routines[f.routine];
      const TPLHandler* found = nullptr;
      for (const TPLHandler& h : R.handlers) {
        // The first match wins, so handlers of inner blocks must be listed before those around
        // them. A range includes start and excludes end.
        if (catchable && f.pc >= h.start && f.pc < h.end) {
          found = &h;
          break;
        }
      }
      // A handler at or before the fault is a jump back: one that faults
      // again forever ends at the step limit.
      if (found && found->target <= f.pc && --steps == 0) {
        SetError(PLE_StepLimit, "Step limit exceeded");
        catchable = false;
        // The same frame is searched again, now with no handler allowed to match, so the step
        // limit unwinds the whole run.
        continue;
      }
      if (found) {
        // The text is kept for EXCMSG and RERAISE before the error is cleared. Execution then
        // resumes in this frame at the handler's target.
        heap_.Put(exception_, heap_.NewString(error_.text));
        error_.code = PLE_None;
        faultSet_ = false;
        f.pc = found->target;
        break;
      }
      // The frame is released and the search goes on in its caller, whose pc is still at its CALL,
      // so a handler around the call matches.
      PopFrame();
      // Frames at or below entryDepth belong to whoever started this run, so unwinding stops here
      // with error_ still set.
      if (frames_.size() == entryDepth) {
        steps_ = steps;
        return false;
      }
    }
    LOAD_FRAME();
  }
#undef LOAD_FRAME
#undef FAIL
#undef A
#undef B
#undef C
#undef E
#undef PC
#undef STEP
#undef JUMP
#undef BIN
#undef UN
#undef CJ
#undef CJI
#undef BINX
#undef CMPX
#undef CJX
#undef CASE
#undef NEXT
#undef DISPATCH_BEGIN
#undef DISPATCH_END
}
