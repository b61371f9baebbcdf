// Statements.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// Stops in front of end1 or end2 and leaves that keyword for the caller to consume; end2 may be
// null. Running out of tokens also returns quietly, so the caller's check for its keyword reports
// the missing end. The semicolon before the closing keyword is optional.
void TImpl::StatementList(const char* end1, const char* end2) {
  for (;;) {
    if (Tok().kind == PT_End || IsKw(end1) || (end2 && IsKw(end2))) return;
    Statement();
    if (!AcceptSym(";")) {
      if (Tok().kind == PT_End || IsKw(end1) || (end2 && IsKw(end2))) return;
      Fail("';' expected");
    }
  }
}

void TImpl::Statement() {
  Enter();
  while (IsLabelHere()) PlaceLabel();
  size_t at = Tok().offset;
  // Temporaries taken by this statement lie above these counts and are released at the end by
  // restoring them. A nested statement starts from the higher counts, so it can't reuse cells its
  // outer statement still holds, such as the limit of a for loop.
  uint32_t cells = cur->cells, refs = cur->refs;
  uint32_t outerCells = stmtCells, outerRefs = stmtRefs;
  stmtCells = cells;
  stmtRefs = refs;
  producerPc = SIZE_MAX;
  if (Tok().kind != PT_End && !IsSym(";") && !IsKw("END")) Line(at);
  if (AcceptKw("BEGIN")) {
    StatementList("END");
    ExpectKw("END");
  } else if (AcceptKw("IF")) {
    IfStatement();
  } else if (AcceptKw("WHILE")) {
    WhileStatement();
  } else if (AcceptKw("REPEAT")) {
    RepeatStatement();
  } else if (AcceptKw("FOR")) {
    ForStatement();
  } else if (AcceptKw("CASE")) {
    CaseStatement();
  } else if (AcceptKw("TRY")) {
    TryStatement();
  } else if (AcceptKw("EXIT")) {
    if (AcceptSym("(")) {
      if (cur->resultType == PL_NoType) FailAt(at, PLW_NoResult);
      // The result is written before LeaveTries, so the finally parts run after the value has been
      // computed and stored.
      cur->resultSet = true;
      size_t vat = Tok().offset;
      TPLVal v = Expr();
      ExpectSym(")");
      TPLPlace r;
      r.type = cur->resultType;
      r.slot = cur->resultSlot;
      Write(r, v, vat);
    }
    // From 0 on means all open try blocks; their finally parts are compiled here, ahead of the
    // jump.
    LeaveTries(0);
    cur->exits.push_back(EmitJump(OP_JMP, {}));
  } else if (Tok().kind == PT_Ident && (Tok().text == "BREAK" || Tok().text == "CONTINUE") && !Find(Tok().text)) {
    // Break and Continue are plain identifiers, and a declaration of the same name takes
    // precedence over them.
    if (cur->loops.empty()) Fail(PLW_NotInLoop);
    bool brk = Tok().text == "BREAK";
    ++pos;
    // Only try blocks opened inside the loop are left. A try around the whole loop stays open, and
    // its finally part is not run here.
    LeaveTries(TriesOutsideLoop());
    (brk ? cur->loops.back().breaks : cur->loops.back().continues).push_back(EmitJump(OP_JMP, {}));
  } else if (AcceptKw("WITH")) {
    WithStatement();
  } else if (AcceptKw("GOTO")) {
    GotoStatement();
  } else if (Tok().kind == PT_Ident || IsKw("CHR") || IsKw("ORD")) {
    TPLPlace place;
    Designator(false, &place, true);
    // Designator handles both calls and assignment targets; gotPlace tells whether something
    // assignable was found.
    if (gotPlace) {
      size_t vat = Tok().offset;
      ExpectSym(":=");
      Write(place, Expr(), vat + 3);
    } else if (IsSym(":=")) {
      Fail(PLW_VariableExpected);
    }
  } else if (!IsSym(";") && !IsKw("END") && !IsKw("UNTIL") && !IsKw("EXCEPT") && !IsKw("FINALLY") && !IsKw("ELSE") &&
             Tok().kind != PT_End) {
    // The tokens excluded above make an empty statement and stay unread for the enclosing
    // construct.
    Fail(Tok().kind == PT_Keyword ? PLW_ReservedWord : PLW_SyntaxError);
  }
  cur->cells = cells;
  cur->refs = refs;
  stmtCells = outerCells;
  stmtRefs = outerRefs;
  producerPc = SIZE_MAX;
  Leave();
}

void TImpl::IfStatement() {
  size_t at = Tok().offset;
  std::vector<size_t> skip;
  CondJump(Expr(), false, skip, at);
  ExpectKw("THEN");
  Statement();
  // A nested if has already taken its own ELSE inside Statement, so an ELSE binds to the nearest
  // IF.
  if (AcceptKw("ELSE")) {
    // This jump has to be emitted before skip is patched, so that a false condition lands behind
    // it, at the ELSE part.
    size_t over = EmitJump(OP_JMP, {});
    PatchAll(skip, Here());
    Statement();
    Patch(over, Here());
  } else {
    PatchAll(skip, Here());
  }
}

void TImpl::WhileStatement() {
  size_t at = Tok().offset;
  size_t top = Here();
  std::vector<size_t> exit;
  CondJump(Expr(), false, exit, at);
  ExpectKw("DO");
  cur->loops.push_back({});
  OpenBlock();
  Statement();
  CloseBlock();
  // Continue goes back to the condition, which is evaluated again on every round.
  PatchAll(cur->loops.back().continues, top);
  Emit(OP_JMP, {static_cast<uint32_t>(top)});
  PatchAll(exit, Here());
  PatchAll(cur->loops.back().breaks, Here());
  cur->loops.pop_back();
}

void TImpl::RepeatStatement() {
  size_t top = Here();
  cur->loops.push_back({});
  OpenBlock();
  StatementList("UNTIL");
  CloseBlock();
  ExpectKw("UNTIL");
  // Continue lands on the UNTIL condition and not on the top, so it can still end the loop.
  PatchAll(cur->loops.back().continues, Here());
  size_t at = Tok().offset;
  std::vector<size_t> again;
  CondJump(Expr(), false, again, at);
  PatchAll(again, top);
  PatchAll(cur->loops.back().breaks, Here());
  cur->loops.pop_back();
}

void TImpl::ForStatement() {
  size_t at = Tok().offset;
  TPLPlace var;
  if (Tok().kind != PT_Ident) Fail(PLW_VariableExpected);
  Designator(true, &var, false);
  // Fields, elements and other places are refused as counters.
  if ((var.kind != TPLPlace::Local && var.kind != TPLPlace::Global) || !IsOrdinal(var.type)) FailAt(at, PLW_VariableExpected);
  ExpectSym(":=");
  size_t fat = Tok().offset;
  TPLVal from = Coerce(Expr(), var.type, fat);
  bool down = AcceptKw("DOWNTO");
  if (!down) ExpectKw("TO");
  size_t tat = Tok().offset;
  TPLVal to = Coerce(Expr(), var.type, tat);
  ExpectKw("DO");
  // The loop counts in a cell of this frame; a global counter is stored on each round.
  uint32_t counter = var.kind == TPLPlace::Local ? var.slot : TempCell();
  // The limit is computed once and kept in its own cell for all rounds.
  uint32_t limit = TempCell();
  MaterializeInto(from, counter);
  MaterializeInto(to, limit);
  // Skips the body entirely when the start is already past the limit, as in 5 to 3. This test lies
  // before top, so it runs once.
  size_t skip = EmitJump(down ? OP_JLT_I : OP_JGT_I, {counter, limit});
  size_t top = Here();
  if (var.kind == TPLPlace::Global) Emit(OP_STG, {var.slot, counter});
  cur->loops.push_back({});
  OpenBlock();
  Statement();
  CloseBlock();
  PatchAll(cur->loops.back().continues, Here());
  // The body may have assigned the global, so the step starts from its current value. Continue
  // lands before this reload.
  if (var.kind == TPLPlace::Global) Emit(OP_LDG, {counter, var.slot});
  Emit(down ? OP_FORDN : OP_FORUP, {counter, limit, static_cast<uint32_t>(top)});
  Patch(skip, Here());
  PatchAll(cur->loops.back().breaks, Here());
  cur->loops.pop_back();
}

void TImpl::CaseStatement() {
  size_t at = Tok().offset;
  TPLVal sel = Expr();
  if (!IsOrdinal(sel.type)) FailAt(at, PLW_TypeMismatch);
  // The selector is evaluated once and every label is tested against this slot.
  uint32_t s = Materialize(sel);
  ExpectKw("OF");
  std::vector<size_t> ends;
  while (!IsKw("END") && !IsKw("ELSE") && Tok().kind != PT_End) {
    std::vector<size_t> hits;
    do {
      LabelTest(s, sel.type, true, hits, Tok().offset);
    } while (AcceptSym(","));
    ExpectSym(":");
    // Reached when no label of this arm matched. For "1, 2: s" the code is test 1, test 2, this
    // jump, s, jump to the end; a hit lands on s, and this jump leads to the next arm.
    size_t next = EmitJump(OP_JMP, {});
    PatchAll(hits, Here());
    Statement();
    ends.push_back(EmitJump(OP_JMP, {}));
    Patch(next, Here());
    // Without a semicolon no further arm may follow, only ELSE or END.
    if (!AcceptSym(";")) break;
  }
  if (AcceptKw("ELSE")) StatementList("END");
  ExpectKw("END");
  PatchAll(ends, Here());
}
