/*
 * Keeps the table of script units and ties each native's declaration to its implementation in two
 * stages. The fillers put declarations and natives into a list; declaring that list to a compiler
 * then gives each item the run-time name and signature under which an executor can bind it.
 * RegisterCompileTime therefore has to run before RegisterRunTime, which passes over items without
 * a name. The table must be built before units can be looked up.
 */
#include "scripting/ps_units.h"

#include <algorithm>

#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_game.h"
#include "scripting/ps_sysfuncs.h"

namespace {

std::vector<std::unique_ptr<TProcedureList>> unittable;

bool NameLess(const std::unique_ptr<TProcedureList>& a, const std::unique_ptr<TProcedureList>& b) {
  return UpperCaseAscii(a->Name) < UpperCaseAscii(b->Name);
}

std::unique_ptr<TProcedureList> NewList(const char* name, void (*fill)(TProcedureList&)) {
  auto list = std::make_unique<TProcedureList>(name);
  fill(*list);
  return list;
}

}  // namespace

void TProcedureList::Add(std::string_view decl, TPLNative proc) { AddClassResult(decl, "", std::move(proc)); }

void TProcedureList::AddClassResult(std::string_view decl, std::string_view resultclass, TPLNative proc) {
  std::string text = TrimText(decl);
  if (text.empty()) return;
  if (text.back() != ';') text += ';';
  Items.push_back({std::move(proc), text, "", "", std::string(resultclass)});
}

bool TProcedureList::RegisterCompileTime(TPLCompiler& compiler) {
  bool ok = true;
  for (TProcedureItem& item : Items) {
    std::string decl = item.Decl;
    // Goes in before the closing ';' that AddClassResult ensures: "function F(x: integer);" with
    // the class TFoo becomes "function F(x: integer): TFoo;".
    if (!item.ResultClass.empty()) decl.insert(decl.size() - 1, ": " + item.ResultClass);
    TPLImport native;
    if (!compiler.Declare(decl) || !compiler.LastNative(native)) {
      // The other items are still declared; this one keeps the binding it had, if it had one.
      ok = false;
      continue;
    }
    item.RunTimeName = native.name;
    item.Signature = native.signature;
  }
  return ok;
}

void TProcedureList::RegisterRunTime(TPLExec& exec) const {
  for (const TProcedureItem& item : Items)
    if (!item.RunTimeName.empty()) exec.RegisterNative(item.RunTimeName, item.Signature, item.Proc);
}

void PS_InitProcedureLists() {
  // Destroys the old lists, so pointers from an earlier PS_FindProcedureList end here.
  unittable.clear();
  unittable.push_back(NewList("SYSTEM", PS_AddSystemProcedures));
  unittable.push_back(NewList("PS_GAME", PS_AddGameProcedures));
  unittable.push_back(NewList("PS_FIXED", PS_AddFixedProcedures));
  unittable.push_back(NewList("PS_OVERLAY", PS_AddOverlayProcedures));
  std::stable_sort(unittable.begin(), unittable.end(), NameLess);
}

void PS_FreeProcedureLists() { unittable.clear(); }

TProcedureList* PS_FindProcedureList(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  for (const auto& list : unittable)
    if (UpperCaseAscii(list->Name) == upper) return list.get();
  return nullptr;
}

const std::vector<std::unique_ptr<TProcedureList>>& PS_ProcedureLists() { return unittable; }

bool PS_ScriptOnUses(TPLCompiler& compiler, const std::string& name, std::vector<std::string>& used) {
  if (std::find(used.begin(), used.end(), name) != used.end()) return true;
  if (name == "SYSTEM") {
    PS_DeclareSystemUnit(compiler);
  } else if (name == "ALL") {
    for (const auto& list : unittable) {
      const std::string unit = UpperCaseAscii(list->Name);
      // Going through the recursive call enters each unit in `used`, so naming it again later
      // declares nothing twice.
      if (unit != "SYSTEM") PS_ScriptOnUses(compiler, unit, used);
    }
  } else if (TProcedureList* list = PS_FindProcedureList(name)) {
    list->RegisterCompileTime(compiler);
  } else {
    compiler.AddMessage(TPLMessageKind::Error, "Unknown identifier ''");
    return false;
  }
  used.push_back(name);
  return true;
}
