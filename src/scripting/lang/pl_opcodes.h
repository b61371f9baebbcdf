// The executor's instruction set. An instruction is one 32-bit opcode word
// followed by its operand words; the operand kinds below let the verifier
// check every instruction before anything runs.
#pragma once

#include <cstdint>

// Operand kinds: s scalar cell, r reference cell, g global scalar, h global
// reference, k scalar constant, q string constant, j jump target, f routine,
// n native, b built-in, t type, i immediate, p two adjacent scalar cells, x
// an Extended in two adjacent scalar cells, w an Extended in two adjacent
// global scalar cells, e Extended constant. A
// var or out parameter of a script routine is a cell holding where its
// variable lives (ADDR*), read and written through LDP* and STP*. A field,
// element or string character is reached through a pair of cells: the
// pointer to its container's slot, then the container's type and the index
// (ADDRE*, ADDRCH), so that every access finds it afresh.
#define PL_OPCODES(X)              \
  X(NOP, "")                       \
  X(MOV, "ss")                     \
  X(MOVR, "rr")                    \
  X(LDK, "sk")                     \
  X(LDI, "si")                     \
  X(LDS, "rq")                     \
  X(LDNIL, "r")                    \
  X(LDG, "sg")                     \
  X(STG, "gs")                     \
  X(LDGR, "rh")                    \
  X(STGR, "hr")                    \
  X(ADD_I32, "sss")                \
  X(SUB_I32, "sss")                \
  X(MUL_I32, "sss")                \
  X(DIV_I32, "sss")                \
  X(MOD_I32, "sss")                \
  X(ADD_U32, "sss")                \
  X(SUB_U32, "sss")                \
  X(MUL_U32, "sss")                \
  X(DIV_U32, "sss")                \
  X(MOD_U32, "sss")                \
  X(ADD_I64, "sss")                \
  X(SUB_I64, "sss")                \
  X(MUL_I64, "sss")                \
  X(DIV_I64, "sss")                \
  X(MOD_I64, "sss")                \
  X(ADDI_I32, "ssi")               \
  X(ADDI_I64, "ssi")               \
  X(AND, "sss")                    \
  X(OR, "sss")                     \
  X(XOR, "sss")                    \
  X(SHL_I32, "sss")                \
  X(SHL_U32, "sss")                \
  X(SHL_I64, "sss")                \
  X(SHR_I32, "sss")                \
  X(SHR_U32, "sss")                \
  X(SHR_I64, "sss")                \
  X(NOT_I, "ss")                   \
  X(NOT_U32, "ss")                 \
  X(NOT_B, "ss")                   \
  X(NEG_I32, "ss")                 \
  X(NEG_I64, "ss")                 \
  X(TRUNC, "ssi")                  \
  X(I2F, "ss")                     \
  X(F2S, "ss")                     \
  X(ADD_F, "sss")                  \
  X(SUB_F, "sss")                  \
  X(MUL_F, "sss")                  \
  X(DIV_F, "sss")                  \
  X(NEG_F, "ss")                   \
  X(EQ_I, "sss")                   \
  X(NE_I, "sss")                   \
  X(LT_I, "sss")                   \
  X(LE_I, "sss")                   \
  X(GT_I, "sss")                   \
  X(GE_I, "sss")                   \
  X(EQ_F, "sss")                   \
  X(NE_F, "sss")                   \
  X(LT_F, "sss")                   \
  X(LE_F, "sss")                   \
  X(GT_F, "sss")                   \
  X(GE_F, "sss")                   \
  X(JMP, "j")                      \
  X(JZ, "sj")                      \
  X(JNZ, "sj")                     \
  X(JEQ_I, "ssj")                  \
  X(JNE_I, "ssj")                  \
  X(JLT_I, "ssj")                  \
  X(JLE_I, "ssj")                  \
  X(JGT_I, "ssj")                  \
  X(JGE_I, "ssj")                  \
  X(JEQ_F, "ssj")                  \
  X(JNE_F, "ssj")                  \
  X(JLT_F, "ssj")                  \
  X(JLE_F, "ssj")                  \
  X(JGT_F, "ssj")                  \
  X(JGE_F, "ssj")                  \
  X(FORUP, "ssj")                  \
  X(FORDN, "ssj")                  \
  X(CALL, "fii")                   \
  X(NATIVE, "nii")                 \
  X(BUILTIN, "bii")                \
  X(RET, "")                       \
  X(CAT, "rrr")                    \
  X(SCMP, "srr")                   \
  X(LEN, "sr")                     \
  X(GETCHR, "srs")                 \
  X(SETCHR, "rss")                 \
  X(CH2S, "rs")                    \
  X(GETF_S, "sri")                 \
  X(GETF_R, "rri")                 \
  X(SETF_S, "rist")                \
  X(SETF_R, "rirt")                \
  X(GETE_S, "srst")                \
  X(GETE_R, "rrst")                \
  X(SETE_S, "rsst")                \
  X(SETE_R, "rsrt")                \
  X(SETLEN, "rst")                 \
  X(RAISE, "r")                    \
  X(RERAISE, "")                   \
  X(EXCMSG, "r")                   \
  X(MKOBJ, "sst")                  \
  X(SETINCL, "rs")                 \
  X(SETEXCL, "rs")                 \
  X(SETRNG, "rss")                 \
  X(SETIN, "ssr")                  \
  X(SETOP, "rrri")                 \
  X(SETCMP, "srri")                \
  X(F2C, "ss")                     \
  X(JEQI, "sij")                   \
  X(JNEI, "sij")                   \
  X(JLTI, "sij")                   \
  X(JLEI, "sij")                   \
  X(JGTI, "sij")                   \
  X(JGEI, "sij")                   \
  X(ADDRC, "ss")                   \
  X(ADDRR, "sr")                   \
  X(ADDRG, "sg")                   \
  X(ADDRGR, "sh")                  \
  X(LDP, "ss")                     \
  X(LDPR, "rs")                    \
  X(STP, "ss")                     \
  X(STPR, "sr")                    \
  X(ADDRE_S, "spsst")              \
  X(ADDRE_R, "spsst")              \
  X(ADDRCH, "spsst")               \
  X(MOVX, "xx")                    \
  X(LDKX, "xe")                    \
  X(LDGX, "xw")                    \
  X(STGX, "wx")                    \
  X(I2X, "xs")                     \
  X(F2X, "xs")                     \
  X(X2F, "sx")                     \
  X(ADD_X, "xxx")                  \
  X(SUB_X, "xxx")                  \
  X(MUL_X, "xxx")                  \
  X(DIV_X, "xxx")                  \
  X(NEG_X, "xx")                   \
  X(EQ_X, "sxx")                   \
  X(NE_X, "sxx")                   \
  X(LT_X, "sxx")                   \
  X(LE_X, "sxx")                   \
  X(GT_X, "sxx")                   \
  X(GE_X, "sxx")                   \
  X(JEQ_X, "xxj")                  \
  X(JNE_X, "xxj")                  \
  X(JLT_X, "xxj")                  \
  X(JLE_X, "xxj")                  \
  X(JGT_X, "xxj")                  \
  X(JGE_X, "xxj")                  \
  X(GETF_X, "xri")                 \
  X(SETF_X, "rixt")                \
  X(GETE_X, "xrst")                \
  X(SETE_X, "rsxt")                \
  X(LDPX, "xs")                    \
  X(STPX, "sx")

enum TPLOp : uint32_t {
#define PL_ENUM(name, kinds) OP_##name,
  PL_OPCODES(PL_ENUM)
#undef PL_ENUM
      OP_COUNT
};

// The operand kinds of an opcode, one letter per operand word.
const char* PL_OpOperands(uint32_t op);
const char* PL_OpName(uint32_t op);
