// Labels and goto inside one routine. A goto may leave loops and try blocks
// but never enter one.
#include <algorithm>

#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

void TImpl::ParseLabelSection() {
  do {
    size_t at = Tok().offset;
    if (Tok().kind != PT_Ident && Tok().kind != PT_Int) Fail(PLW_IdentExpected);
    std::string name = LabelName();
    ++pos;
    if (cur->labels.count(name)) FailAt(at, PLW_Duplicate(name));
    cur->labels[name];
  } while (AcceptSym(","));
  ExpectSym(";");
}

// A label is an identifier or a digit sequence.
std::string TImpl::LabelName() const { return Tok().kind == PT_Int ? Tok().spelling : Tok().text; }

bool TImpl::IsLabelHere() const {
  if ((Tok().kind != PT_Ident && Tok().kind != PT_Int) || !IsSymAt(pos + 1, ":")) return false;
  return cur->labels.count(LabelName()) != 0;
}

// Gotos that came before the label and leave try..finally blocks on their
// way reach it through a stub here that runs those finally parts; code
// arriving in sequence steps over the stubs.
void TImpl::PlaceLabel() {
  size_t at = Tok().offset;
  std::string name = LabelName();
  TPLLabel& label = cur->labels[name];
  if (label.target != SIZE_MAX) FailAt(at, PLW_Duplicate(name));
  label.tokenPos = pos;
  label.blocks = cur->blocks;
  pos += 2;
  size_t over = SIZE_MAX;
  std::vector<size_t> direct;
  while (!label.pending.empty()) {
    std::vector<TPLLabel::TJump> pending = std::move(label.pending);
    label.pending.clear();
    for (TPLLabel::TJump& j : pending) {
      CheckJump(label, j);
      size_t kept = TriesKept(j.tries, label.blocks);
      bool runs = std::any_of(j.tries.begin() + static_cast<ptrdiff_t>(kept), j.tries.end(), [](const TPLTry& t) { return t.finallyPos != 0; });
      if (!runs) {
        direct.push_back(j.word);
        continue;
      }
      if (over == SIZE_MAX) over = EmitJump(OP_JMP, {});
      Patch(j.word, Here());
      std::vector<TPLTry> open = std::move(cur->tries);
      size_t keep = open.size();
      open.insert(open.end(), j.tries.begin() + static_cast<ptrdiff_t>(kept), j.tries.end());
      RunFinallies(open, keep, true);
      open.resize(keep);
      cur->tries = std::move(open);
      direct.push_back(EmitJump(OP_JMP, {}));
    }
  }
  if (over != SIZE_MAX) Patch(over, Here());
  label.target = Here();
  labelAt = Here();
  PatchAll(direct, label.target);
}

void TImpl::GotoStatement() {
  size_t at = Tok().offset;
  if (Tok().kind != PT_Ident && Tok().kind != PT_Int) Fail(PLW_IdentExpected);
  std::string name = LabelName();
  auto it = cur->labels.find(name);
  if (it == cur->labels.end()) Fail(PLW_UnknownIdent(name));
  ++pos;
  TPLLabel::TJump jump{0, at, cur->blocks, cur->tries};
  if (it->second.target == SIZE_MAX) {
    jump.word = EmitJump(OP_JMP, {});
    it->second.pending.push_back(std::move(jump));
    return;
  }
  CheckJump(it->second, jump);
  LeaveTries(TriesKept(cur->tries, it->second.blocks));
  Patch(EmitJump(OP_JMP, {}), cur->labels[name].target);
}

// The label's blocks must all be open where the goto stands.
void TImpl::CheckJump(const TPLLabel& label, const TPLLabel::TJump& jump) const {
  bool inside = label.blocks.size() <= jump.blocks.size();
  for (size_t i = 0; inside && i < label.blocks.size(); ++i) inside = label.blocks[i] == jump.blocks[i];
  if (!inside) FailAt(jump.at, PLW_JumpIntoBlock);
}

// At the end of a routine every goto has found its label.
void TImpl::CheckLabels() {
  for (const auto& [name, label] : cur->labels)
    if (!label.pending.empty()) FailAt(label.pending.front().at, PLW_LabelNotPlaced(name));
}
