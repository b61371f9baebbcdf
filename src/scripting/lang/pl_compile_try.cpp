// try..except and try..finally, and leaving a try..finally early.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// The token after this try block's FINALLY, or 0 when it ends in EXCEPT.
size_t TImpl::FindFinally() const {
  int depth = 0;
  for (size_t i = pos; toks[i].kind != PT_End; ++i) {
    if (toks[i].kind != PT_Keyword) continue;
    const std::string& w = toks[i].text;
    if (w == "BEGIN" || w == "TRY" || w == "CASE") ++depth;
    else if (w == "END" && --depth < 0) return 0;
    else if (depth == 0 && w == "EXCEPT") return 0;
    else if (depth == 0 && w == "FINALLY") return i + 1;
  }
  return 0;
}

// Before exit, break or continue leaves the try blocks opened inside the
// innermost `loops` loops: their finally parts run here, innermost first.
void TImpl::LeaveTries(size_t loops) {
  size_t saved = pos;
  std::vector<TPLTry> open = cur->tries;
  for (size_t i = open.size(); i-- > 0 && open[i].loops >= loops;) {
    if (!open[i].finallyPos) continue;
    size_t from = Here();
    cur->tries.assign(open.begin(), open.begin() + static_cast<ptrdiff_t>(i));
    pos = open[i].finallyPos;
    StatementList("END");
    // Neither this block nor those inside it guard the copy.
    for (size_t j = i; j < open.size(); ++j) open[j].unguarded.push_back({from, Here()});
  }
  cur->tries = std::move(open);
  pos = saved;
}

// The guarded range without the copies of finally parts inside it.
void TImpl::AddHandlers(const TPLTry& t, size_t start, size_t end, size_t target) {
  std::vector<TPLHandler>& handlers = prog.routines[cur->index].handlers;
  size_t from = start;
  for (const auto& [a, b] : t.unguarded) {
    if (a > from) handlers.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(a), static_cast<uint32_t>(target)});
    from = b;
  }
  if (end > from) handlers.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(end), static_cast<uint32_t>(target)});
}

void TImpl::TryStatement() {
  size_t start = Here();
  TPLTry self;
  self.finallyPos = FindFinally();
  self.loops = cur->loops.size();
  cur->tries.push_back(self);
  OpenBlock();
  StatementList("EXCEPT", "FINALLY");
  CloseBlock();
  self = std::move(cur->tries.back());
  cur->tries.pop_back();
  size_t end = Here();
  OpenBlock();
  if (AcceptKw("EXCEPT")) {
    size_t over = EmitJump(OP_JMP, {});
    size_t handler = Here();
    StatementList("END");
    CloseBlock();
    ExpectKw("END");
    Patch(over, Here());
    AddHandlers(self, start, end, handler);
    return;
  }
  ExpectKw("FINALLY");
  // The finally part is compiled twice: once on the normal road, once on the
  // road of an exception, which ends by raising it again.
  size_t finallyPos = pos;
  StatementList("END");
  ExpectKw("END");
  size_t after = pos;
  size_t over = EmitJump(OP_JMP, {});
  size_t handler = Here();
  pos = finallyPos;
  std::vector<TPLLoop> loops = std::move(cur->loops);
  cur->loops.clear();
  StatementList("END");
  cur->loops = std::move(loops);
  CloseBlock();
  Emit(OP_RERAISE, {});
  pos = after;
  Patch(over, Here());
  AddHandlers(self, start, end, handler);
}
