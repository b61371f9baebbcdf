// Imported classes: the host's class declarations, member look-up, member
// access on objects, and object casts and values.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_text.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

namespace {

bool IsWord(const TPLToken& t, const char* word) { return t.kind == PT_Ident && t.text == word; }

}  // namespace

// "class(Parent) members end", "class(Parent)" alone declares the class
// before its members; a later declaration of the same class adds members.
uint32_t TImpl::ParseClassType(const std::string& name, const std::string& spelling, size_t at) {
  ExpectKw("CLASS");
  uint32_t parent = PL_NoType;
  if (AcceptSym("(")) {
    size_t pat = Tok().offset;
    auto it = namedTypes.find(ExpectIdent());
    if (it == namedTypes.end() || T(it->second).kind != PLK_Class) FailAt(pat, PLW_ClassExpected);
    parent = it->second;
    ExpectSym(")");
  }
  uint32_t cls;
  auto old = namedTypes.find(name);
  // For a class, elem holds the parent. The class is reopened if no parent is named or the same
  // one is; any other reuse of the name is a duplicate.
  if (old != namedTypes.end() && T(old->second).kind == PLK_Class && (parent == PL_NoType || T(old->second).elem == parent)) {
    cls = old->second;
  } else {
    if (old != namedTypes.end() || globals.count(name)) FailAt(at, PLW_Duplicate(name));
    TPLType t;
    t.name = spelling;
    t.kind = PLK_Class;
    t.base = PLB_Class;
    t.elem = parent;
    cls = AddType(t);
    // The name is registered before the members are parsed, so they can use the class in their own
    // parameters and results.
    namedTypes[name] = cls;
    classes[cls];
  }
  if (IsSym(";")) return cls;
  while (!IsKw("END")) {
    if (Tok().kind == PT_End) Fail("'END' expected");
    // Visibility words are accepted and have no effect on the members that follow.
    if (AcceptKw("PRIVATE") || AcceptKw("PUBLIC") || AcceptKw("PROTECTED") || AcceptKw("PUBLISHED")) continue;
    if (AcceptKw("PROPERTY")) ParseProperty(cls);
    else if (IsKw("CONSTRUCTOR") || IsKw("PROCEDURE") || IsKw("FUNCTION")) ParseMethod(cls);
    else Fail(PLW_SyntaxError);
  }
  ExpectKw("END");
  return cls;
}

// Declares the method as a native named "CLASS.NAME". A method takes the object as its first
// parameter, SELF; a constructor has no SELF and returns the class.
void TImpl::ParseMethod(uint32_t cls) {
  bool ctor = IsKw("CONSTRUCTOR"), fn = IsKw("FUNCTION");
  ++pos;
  size_t at = Tok().offset;
  std::string name = ExpectIdent();
  TPLCallee sig;
  sig.name = PL_UpperCase(T(cls).name) + "." + name;
  if (!ctor) sig.params.push_back({"SELF", cls, PLM_Value});
  ParseParams(sig.params);
  // A member declared as a procedure may still name a result and then acts as a function.
  if (fn || (!ctor && IsSym(":"))) {
    ExpectSym(":");
    sig.result = ParseType();
  }
  if (ctor) sig.result = cls;
  ExpectSym(";");
  while (AcceptKw("VIRTUAL") || AcceptKw("OVERRIDE")) ExpectSym(";");
  TPLClassInfo& info = classes[cls];
  // Only this class's own members are checked, so a class may redeclare an inherited name, but two
  // members of one class cannot share one.
  if (info.members.count(name)) FailAt(at, PLW_Duplicate(name));
  TPLMember m;
  m.kind = ctor ? TPLMember::Constructor : TPLMember::Method;
  m.native = AddNative(sig);
  info.members[name] = m;
}

// "property Name[Index: T]: T read [Getter] write [Setter]; default;" A
// property without a named accessor reads through the native
// "CLASS.NAME.READ" and writes through "CLASS.NAME.WRITE".
void TImpl::ParseProperty(uint32_t cls) {
  size_t at = Tok().offset;
  std::string name = ExpectIdent();
  TPLMember m;
  m.kind = TPLMember::Property;
  if (AcceptSym("[")) ParseParamList(m.index, "]");
  ExpectSym(":");
  m.type = ParseType();
  std::string prefix = PL_UpperCase(T(cls).name) + "." + name;
  // Consumes READ or WRITE and returns the index of the native that does the access. A following
  // name must be a method already declared in this class or an ancestor.
  auto accessor = [&](bool write) -> int64_t {
    ++pos;
    // After READ, the word WRITE starts the next accessor, so "read write" declares two unnamed
    // ones.
    if (Tok().kind == PT_Ident && !IsWord(Tok(), "WRITE")) {
      size_t mat = Tok().offset;
      const TPLMember* named = FindMember(cls, ExpectIdent());
      if (!named || named->kind != TPLMember::Method) FailAt(mat, PLW_UnknownIdent(TokAt(pos - 1).text));
      return named->native;
    }
    TPLCallee sig;
    sig.name = prefix + (write ? ".WRITE" : ".READ");
    // The order is object, indexes, then the new value; UseMember collects its arguments in the
    // same order, so the two must agree.
    sig.params.push_back({"SELF", cls, PLM_Value});
    sig.params.insert(sig.params.end(), m.index.begin(), m.index.end());
    if (write) sig.params.push_back({"VALUE", m.type, PLM_Value});
    else sig.result = m.type;
    return AddNative(sig);
  };
  if (IsWord(Tok(), "READ")) m.getter = accessor(false);
  if (IsWord(Tok(), "WRITE")) m.setter = accessor(true);
  ExpectSym(";");
  TPLClassInfo& info = classes[cls];
  if (IsWord(Tok(), "DEFAULT")) {
    ++pos;
    ExpectSym(";");
    // A default property is reached by "[" right after the object, so it must have an index.
    if (m.index.empty()) FailAt(at, PLW_TypeMismatch);
    info.defaultProperty = name;
  }
  if (info.members.count(name)) FailAt(at, PLW_Duplicate(name));
  info.members[name] = m;
}

// Searches from the class up through its parents, so the nearest declaration wins. Returns null if
// no class in the chain has the name.
const TPLMember* TImpl::FindMember(uint32_t cls, const std::string& name) const {
  for (uint32_t t = cls; t != PL_NoType; t = T(t).elem) {
    auto info = classes.find(t);
    if (info == classes.end()) continue;
    auto it = info->second.members.find(name);
    if (it != info->second.members.end()) return &it->second;
  }
  return nullptr;
}

const TPLMember* TImpl::DefaultProperty(uint32_t cls) const {
  for (uint32_t t = cls; t != PL_NoType; t = T(t).elem) {
    auto info = classes.find(t);
    // The look-up starts at the class that declared the default, so a member of the same name in a
    // descendant does not replace it.
    if (info != classes.end() && !info->second.defaultProperty.empty()) return FindMember(t, info->second.defaultProperty);
  }
  return nullptr;
}

// A class counts as its own descendant.
bool TImpl::IsDescendant(uint32_t cls, uint32_t ancestor) const {
  for (uint32_t t = cls; t != PL_NoType; t = T(t).elem)
    if (t == ancestor) return true;
  return false;
}

// The member after an object: ".Name", or "[" for the default property.
const TPLMember* TImpl::NextMember(uint32_t cls) {
  size_t at = Tok().offset;
  if (AcceptSym(".")) {
    std::string name = ExpectIdent();
    const TPLMember* m = FindMember(cls, name);
    if (!m) FailAt(at + 1, PLW_UnknownIdent(name));
    return m;
  }
  // The "[" is left unread, because UseMember expects it when it parses the indexes.
  const TPLMember* m = DefaultProperty(cls);
  if (!m) FailAt(at, PLW_TypeMismatch);
  return m;
}

// A member of the object in `p`: a method call's value, or a property place.
TPLVal TImpl::UseMember(TPLPlace& p, const TPLMember* m, bool& havePlace, bool statement, size_t at) {
  // The object is evaluated once into a slot. A property that is both read and written, as in
  // Inc(list.Count), then uses the same object for both.
  TPLVal self = InSlot(p.type, Materialize(Read(p)));
  if (m->kind != TPLMember::Property) {
    // The call's result is a value, not a place; Designator turns it into a temporary if another
    // suffix follows.
    havePlace = false;
    return CallRoutine(natives[m->native], statement, m->kind == TPLMember::Method ? &self : nullptr);
  }
  TPLPlace q;
  q.kind = TPLPlace::Prop;
  q.type = m->type;
  q.member = m;
  q.at = at;
  q.args.push_back(self);
  if (!m->index.empty()) {
    ExpectSym("[");
    for (size_t i = 0; i < m->index.size(); ++i) {
      if (i) ExpectSym(",");
      size_t iat = Tok().offset;
      // Indexes are converted and evaluated here, when the place is formed, not at the later read
      // or write.
      q.args.push_back(InSlot(m->index[i].type, Materialize(Coerce(Expr(), m->index[i].type, iat))));
    }
    ExpectSym("]");
  }
  p = std::move(q);
  havePlace = true;
  return {};
}

// An integer or another object as an object of `cls`: the value's low 32 bits.
TPLVal TImpl::ObjectCast(const TPLVal& v, uint32_t cls, size_t at) {
  if (T(v.type).kind != PLK_Class && !IsInteger(v.type)) FailAt(at, PLW_TypeMismatch);
  if (v.isConst) {
    uint64_t value = v.k & 0xFFFFFFFFu;
    TPLVal r = ConstInt(0, cls);
    // An object holds its class number plus one in the upper 32 bits and its value in the lower
    // ones: class 7 with value 5 gives 8 shl 32 or 5. Adding one keeps the upper half non-zero
    // even for class 0, while value 0 becomes plain 0, which is nil.
    r.k = value ? (static_cast<uint64_t>(cls + 1) << 32) | value : 0;
    return r;
  }
  uint32_t t = TempCell();
  Emit(OP_MKOBJ, {t, Materialize(v), cls});
  return InSlot(cls, t);
}

// An object's 32-bit value (nil is 0).
TPLVal TImpl::ObjectValue(const TPLVal& v, size_t at) {
  // Nil is tested before the type, since a nil value need not carry a class type.
  if (v.isNil) return ConstInt(0, tLongWord);
  if (T(v.type).kind != PLK_Class) FailAt(at, PLW_TypeMismatch);
  if (v.isConst) return ConstInt(static_cast<int64_t>(v.k & 0xFFFFFFFFu), tLongWord);
  uint32_t t = TempCell();
  // Cutting to a LongWord drops the class number in the upper half.
  Emit(OP_TRUNC, {t, Materialize(v), PLB_LongWord});
  return InSlot(tLongWord, t);
}
