// Labels and goto inside one routine. A goto may leave loops and try blocks
// but never enter one.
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
  if ((Tok().kind != PT_Ident && Tok().kind != PT_Int) || toks[pos + 1].kind != PT_Symbol || toks[pos + 1].text != ":") return false;
  return cur->labels.count(LabelName()) != 0;
}

void TImpl::PlaceLabel() {
  size_t at = Tok().offset;
  std::string name = LabelName();
  pos += 2;
  TPLLabel& label = cur->labels[name];
  if (label.target != SIZE_MAX) FailAt(at, PLW_Duplicate(name));
  label.target = Here();
  label.blocks = cur->blocks;
  labelAt = Here();
  for (const TPLLabel::TJump& j : label.pending) {
    CheckJump(label, j);
    Patch(j.word, label.target);
  }
  label.pending.clear();
}

void TImpl::GotoStatement() {
  size_t at = Tok().offset;
  if (Tok().kind != PT_Ident && Tok().kind != PT_Int) Fail(PLW_IdentExpected);
  std::string name = LabelName();
  auto it = cur->labels.find(name);
  if (it == cur->labels.end()) Fail(PLW_UnknownIdent(name));
  ++pos;
  TPLLabel::TJump jump{EmitJump(OP_JMP, {}), at, cur->blocks};
  TPLLabel& label = it->second;
  if (label.target == SIZE_MAX) {
    label.pending.push_back(std::move(jump));
    return;
  }
  CheckJump(label, jump);
  Patch(jump.word, label.target);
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
