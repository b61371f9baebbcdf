// try..except and try..finally, and leaving a try..finally early.
#include <algorithm>

#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// The token after this try block's FINALLY, or 0 when it ends in EXCEPT.
size_t TImpl::FindFinally() const {
  int depth = 0;
  for (size_t i = pos; !EndsAt(i); ++i) {
    if (TokAt(i).kind != PT_Keyword) continue;
    const std::string& w = TokAt(i).text;
    if (w == "BEGIN" || w == "TRY" || w == "CASE") ++depth;
    else if (w == "END" && --depth < 0) return 0;
    else if (depth == 0 && w == "EXCEPT") return 0;
    else if (depth == 0 && w == "FINALLY") return i + 1;
  }
  return 0;
}

// The END that closes the statement list starting at token `from`.
size_t TImpl::BlockEnd(size_t from) const {
  int depth = 0;
  size_t i = from;
  for (; !EndsAt(i); ++i) {
    if (TokAt(i).kind != PT_Keyword) continue;
    const std::string& w = TokAt(i).text;
    if (w == "BEGIN" || w == "TRY" || w == "CASE") ++depth;
    else if (w == "END" && --depth < 0) break;
  }
  return i;
}

// Compiles the finally part once more. Its labels are placed afresh in the
// copy, so that its gotos stay inside it, and then read as before.
void TImpl::FinallyCopy(size_t finallyPos) {
  size_t end = BlockEnd(finallyPos);
  auto inside = [&](const TPLLabel& l) { return l.tokenPos >= finallyPos && l.tokenPos < end; };
  std::map<std::string, TPLLabel> before = cur->labels;
  for (auto& [name, l] : cur->labels) {
    if (inside(l)) l = TPLLabel{};
    l.pending.clear();
  }
  pos = finallyPos;
  OpenBlock();
  StatementList("END");
  CloseBlock();
  for (auto& [name, l] : cur->labels) {
    const TPLLabel& old = before.at(name);
    if (inside(l)) l = old;
    else l.pending.insert(l.pending.begin(), old.pending.begin(), old.pending.end());
  }
}

// Code that leaves the try blocks open[first..] runs their finally parts
// here, innermost first; neither a block left nor those inside it guard the
// copy of its finally part, the blocks around it do. Code placed after
// `closed` blocks gets their handlers for the copies they guard.
void TImpl::RunFinallies(std::vector<TPLTry>& open, size_t first, bool closed) {
  size_t saved = pos;
  for (size_t i = open.size(); i-- > first;) {
    if (!open[i].finallyPos) continue;
    size_t from = Here();
    cur->tries.assign(open.begin(), open.begin() + static_cast<ptrdiff_t>(i));
    FinallyCopy(open[i].finallyPos);
    for (size_t k = 0; k < i; ++k) open[k].unguarded = std::move(cur->tries[k].unguarded);
    for (size_t k = i; k < open.size(); ++k) open[k].unguarded.push_back({from, Here()});
    for (size_t k = i; closed && k-- > first;) AddHandlers(open[k], from, Here(), cur->handlerOf.at(open[k].block));
  }
  pos = saved;
}

// Before exit, break, continue or goto leaves the open try blocks from
// `first` on.
void TImpl::LeaveTries(size_t first) {
  std::vector<TPLTry> open = std::move(cur->tries);
  RunFinallies(open, first, false);
  cur->tries = std::move(open);
}

// The open try blocks outside the innermost loop.
size_t TImpl::TriesOutsideLoop() const {
  size_t n = 0;
  while (n < cur->tries.size() && cur->tries[n].loops < cur->loops.size()) ++n;
  return n;
}

// The leading try blocks whose guarded parts are among `blocks`.
size_t TImpl::TriesKept(const std::vector<TPLTry>& tries, const std::vector<uint32_t>& blocks) const {
  size_t n = 0;
  while (n < tries.size() && std::find(blocks.begin(), blocks.end(), tries[n].block) != blocks.end()) ++n;
  return n;
}

// The guarded range without the copies of finally parts inside it.
void TImpl::AddHandlers(TPLTry t, size_t start, size_t end, size_t target) {
  std::vector<TPLHandler>& handlers = prog.routines[cur->index].handlers;
  std::sort(t.unguarded.begin(), t.unguarded.end());
  size_t from = start;
  for (const auto& [a, b] : t.unguarded) {
    size_t to = std::min(a, end);
    if (to > from) handlers.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(to), static_cast<uint32_t>(target)});
    from = std::max(from, b);
  }
  if (end > from) handlers.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(end), static_cast<uint32_t>(target)});
}

void TImpl::TryStatement() {
  size_t start = Here();
  TPLTry self;
  self.finallyPos = FindFinally();
  self.loops = cur->loops.size();
  self.block = cur->nextBlock;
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
    cur->handlerOf[self.block] = handler;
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
  std::vector<TPLLoop> loops = std::move(cur->loops);
  cur->loops.clear();
  FinallyCopy(finallyPos);
  cur->loops = std::move(loops);
  CloseBlock();
  Emit(OP_RERAISE, {});
  pos = after;
  Patch(over, Here());
  cur->handlerOf[self.block] = handler;
  AddHandlers(self, start, end, handler);
}
