// The script side of the overlay: the ten PS_OVERLAY functions, the class
// TOverlay and its object Overlay. Every call goes to the drawer's
// operations; without a drawer nothing happens.
#include "scripting/ps_overlay.h"

#include <string>

#include "Base/m_strings.h"

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_sysfuncs.h"
#include "scripting/ps_units.h"
#include "world/p_overlayhooks.h"

namespace {

// The object Overlay stands for the drawer; an object a script makes itself
// stands for nothing and draws nothing.
constexpr uint32_t kDrawerObject = 1;
constexpr uint32_t kScriptObject = 2;

// The drawer's operations over the arguments from `first` on, in declared order.
struct overlayargs_t {
  TPLNativeCall& call;
  size_t first;
  int32_t I(size_t i) const { return static_cast<int32_t>(call.Int(first + i)); }
  uint8_t B(size_t i) const { return static_cast<uint8_t>(call.Int(first + i)); }
  std::string S(size_t i) const { return call.Str(first + i); }
  // Negative ticks add nothing.
  bool Adds() const { return I(0) >= 0; }
};

void Clear(const overlayargs_t&) {
  if (P_OverlayHooks.Clear) P_OverlayHooks.Clear();
}
void Patch(const overlayargs_t& a) {
  if (P_OverlayHooks.AddPatch && a.Adds()) P_OverlayHooks.AddPatch(a.I(0), a.S(1), a.I(2), a.I(3));
}
void PatchStretched(const overlayargs_t& a) {
  if (P_OverlayHooks.AddPatchStretched && a.Adds())
    P_OverlayHooks.AddPatchStretched(a.I(0), a.S(1), a.I(2), a.I(3), a.I(4), a.I(5));
}
void Pixel(const overlayargs_t& a) {
  if (P_OverlayHooks.AddPixel && a.Adds()) P_OverlayHooks.AddPixel(a.I(0), a.B(1), a.B(2), a.B(3), a.I(4), a.I(5));
}
void Rect(const overlayargs_t& a) {
  if (P_OverlayHooks.AddRect && a.Adds())
    P_OverlayHooks.AddRect(a.I(0), a.B(1), a.B(2), a.B(3), a.I(4), a.I(5), a.I(6), a.I(7));
}
void Line(const overlayargs_t& a) {
  if (P_OverlayHooks.AddLine && a.Adds())
    P_OverlayHooks.AddLine(a.I(0), a.B(1), a.B(2), a.B(3), a.I(4), a.I(5), a.I(6), a.I(7));
}
void Text(const overlayargs_t& a) {
  if (P_OverlayHooks.AddText && a.Adds()) P_OverlayHooks.AddText(a.I(0), a.S(1), a.I(2), a.I(3), a.I(4));
}
template <int32_t Align>
void AlignedText(const overlayargs_t& a) {
  if (P_OverlayHooks.AddText && a.Adds()) P_OverlayHooks.AddText(a.I(0), a.S(1), Align, a.I(2), a.I(3));
}

struct overlayop_t {
  const char* method;  // the TOverlay member; the function is Overlay<method>
  const char* params;  // the parameter list of both
  const char* letters;  // the parameters as the run time binds them
  void (*run)(const overlayargs_t&);
};

const overlayop_t kOps[] = {
    {"Clear", "", "", Clear},
    {"DrawPatch", "const ticks : Integer; const patchname : string; const x, y : Integer", "isii", Patch},
    {"DrawPatchStretched", "const ticks: Integer; const patchname: string; const x1, y1, x2, y2: Integer", "isiiii",
     PatchStretched},
    {"DrawPixel", "const ticks : Integer; const red, green, blue : byte; const x, y : Integer", "iiiiii", Pixel},
    {"DrawRect", "const ticks: Integer; const red, green, blue: byte; const x1, y1, x2, y2: Integer", "iiiiiiii", Rect},
    {"DrawLine", "const ticks: Integer; const red, green, blue: byte; const x1, y1, x2, y2: Integer", "iiiiiiii", Line},
    {"DrawText", "const ticks : Integer; const txt : string; const align : Integer; const x, y : Integer", "isiii",
     Text},
    {"DrawLeftText", "const ticks : Integer; const txt : string; const x, y : Integer", "isii", AlignedText<0>},
    {"DrawRightText", "const ticks : Integer; const txt : string; const x, y : Integer", "isii", AlignedText<1>},
    {"DrawCenterText", "const ticks : Integer; const txt : string; const x, y : Integer", "isii", AlignedText<2>},
};



// "(params)" or nothing for an empty list.
std::string ParamList(const overlayop_t& op) { return *op.params ? std::string("(") + op.params + ")" : ""; }

}  // namespace

void PS_AddOverlayProcedures(TProcedureList& list) {
  for (const overlayop_t& op : kOps)
    list.Add(std::string("procedure Overlay") + op.method + ParamList(op) + ";", [run = op.run](TPLNativeCall& call) {
      run({call, 0});
      return true;
    });
}

void PS_ClearOverlay() {
  if (P_OverlayHooks.Clear) P_OverlayHooks.Clear();
}

void PS_DeclareOverlayClass(TPLCompiler& compiler) {
  std::string decl = "type TOverlay = class(!TObject) constructor Create;";
  for (const overlayop_t& op : kOps) decl += std::string(" procedure ") + op.method + ParamList(op) + ";";
  compiler.Declare(decl + " end;");
  compiler.Declare("var Overlay: TOverlay;");
}

void PS_BindOverlayClass(TPSKurnRuntimeClassImporter& importer) {
  importer.Add("TOVERLAY.CREATE", ":o", [](TPLNativeCall& call) {
    call.ReturnObject(kScriptObject);
    return true;
  });
  for (const overlayop_t& op : kOps) {
    importer.Add("TOVERLAY." + UpperCaseAscii(op.method), std::string("o") + op.letters + ":v", [run = op.run](TPLNativeCall& call) {
      if (call.Object(0) == kDrawerObject) run({call, 1});
      return true;
    });
  }
}

void PS_SetOverlayVariable(TPLExec& exec) { exec.SetGlobalObject("OVERLAY", kDrawerObject); }
