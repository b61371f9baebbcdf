// The with statement: fields of records and members of objects named alone.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// "with a, b do s" opens a, then b; each stays open for s. A value that is
// no place is held in a temporary of the statement.
void TImpl::WithStatement() {
  size_t opened = 0;
  do {
    size_t at = Tok().offset;
    TPLPlace p;
    TPLVal v = Designator(false, &p, false);
    if (!gotPlace) {
      p = TPLPlace();
      p.kind = TPLPlace::Temp;
      p.type = v.type;
      p.slot = Materialize(v);
    }
    uint8_t kind = T(p.type).kind;
    if (kind != PLK_Record && kind != PLK_Class) FailAt(at, PLW_RecordOrClassExpected);
    cur->withs.push_back(std::move(p));
    ++opened;
  } while (AcceptSym(","));
  ExpectKw("DO");
  Statement();
  cur->withs.resize(cur->withs.size() - opened);
}

// A name inside with statements: the innermost record field or object
// member of that name, before any variable.
bool TImpl::WithMember(const std::string& name, TPLPlace& p, TPLVal& v, bool& havePlace, bool statement, size_t at) {
  if (!cur) return false;
  for (size_t i = cur->withs.size(); i-- > 0;) {
    const TPLPlace& w = cur->withs[i];
    if (T(w.type).kind == PLK_Class) {
      const TPLMember* m = FindMember(w.type, name);
      if (!m) continue;
      p = w;
      v = UseMember(p, m, havePlace, statement, at);
      return true;
    }
    for (const TPLField& f : T(w.type).fields) {
      if (f.name != name) continue;
      p = TPLPlace();
      p.kind = TPLPlace::Field;
      p.type = f.type;
      p.slot = f.index;
      p.base.push_back(w);
      havePlace = true;
      return true;
    }
  }
  return false;
}
