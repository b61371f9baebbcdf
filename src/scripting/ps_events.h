// The map script's event procedures, linked by name after it loads.
#pragma once

struct TPLExportInfo;
class TPLCompiler;
class TKurnExec;

class TScriptEvents {
 public:
  explicit TScriptEvents(TKurnExec& exec) : exec_(exec) {}
  // Forgets every link.
  void Clear();
  // Links the event procedures of the program the executor holds.
  void LinkEvents();

 private:
  TKurnExec& exec_;
};

// The compiler's check of every script procedure; false refuses it.
bool PS_CheckEventDeclaration(const TPLExportInfo& info, TPLCompiler& compiler);
