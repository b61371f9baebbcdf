/*
 * Compiles map scripts into a tagged container and loads such containers into an executor. The
 * compiler puts a header before the bytecode that names the game and the units the script used.
 * LoadData checks that header, registers the natives of those units, loads the bytecode and then
 * sets the predeclared objects. The class natives come from an importer, which gathers them once
 * and registers them with each executor built from it.
 */
#include "scripting/ps_kurn.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "scripting/ps_dlls.h"
#include "scripting/ps_game.h"
#include "scripting/ps_globals.h"
#include "scripting/ps_overlay.h"
#include "scripting/ps_units.h"

namespace {

// The number of live TKurnCompiler objects, never meant to pass one.
int32_t instances = 0;

// Writes the low byte first on any machine, as GetInt32 reads it: 258 becomes 2, 1, 0, 0.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The 1-based offset of a row and column of the text; 0 past its end.
int32_t OffsetOf(const std::string& text, int row, int col) {
  if (row < 1 || col < 1) return 0;
  size_t at = 0;
  // Each pass moves just behind one line feed. In "ab\ncd", row 2 and column 1 start from index 3
  // and give offset 4, the c.
  for (int r = 1; r < row; ++r) {
    at = text.find('\n', at);
    if (at == std::string::npos) return 0;
    ++at;
  }
  at += static_cast<size_t>(col);
  return at <= text.size() ? static_cast<int32_t>(at) : 0;
}

}  // namespace

TPSKurnRuntimeClassImporter::TPSKurnRuntimeClassImporter() {
  // A script's plain TObject.Create yields object 0 and makes nothing.
  Add("!TOBJECT.CREATE", ":o", [](TPLNativeCall& call) {
    call.ReturnObject(0);
    return true;
  });
  // The objects scripts reach belong to the engine.
  Add("!TOBJECT.FREE", "o:v", [](TPLNativeCall&) { return true; });
  PS_RegisterVariableRuntimeClasses(*this);
  PS_RegisterGameRuntimeClasses(*this);
  PS_BindOverlayClass(*this);
}

void TPSKurnRuntimeClassImporter::Add(const std::string& name, const std::string& signature, TPLNative fn) {
  bindings_.push_back({name, signature, std::move(fn)});
}

void TPSKurnRuntimeClassImporter::RegisterWith(TPLExec& exec) const {
  for (const TBinding& b : bindings_) exec.RegisterNative(b.name, b.signature, b.fn);
}

TKurnCompiler::TKurnCompiler() {
  if (instances != 0) I_Error("TKurnCompiler.CreateKurnCompiler(): Compiler is already active!");
  ++instances;
  Compiler.options.include = [](const std::string& name) { return PAK_ReadFileAsText(name); };
  // The callback keeps this pointer, so the compiler must stay where it was built.
  Compiler.options.uses = [this](const std::string& unit, TPLCompiler& c) {
    return PS_ScriptOnUses(c, unit, UsedUnits);
  };
}

TKurnCompiler::~TKurnCompiler() { --instances; }

bool TKurnCompiler::Compile(const std::string& source, std::vector<uint8_t>& compiled) {
  // Set afresh for each compile, so DEVPARM follows the current flag and the defines do not pile
  // up.
  Compiler.options.defines = {UpperCaseAscii(PS_GameName)};
  if (devparm) Compiler.options.defines.push_back("DEVPARM");
  // The uses callback fills this list during the compile; names left from an earlier script would
  // end up in the header.
  UsedUnits.clear();
  std::vector<uint8_t> bytecode;
  const bool ok = Compiler.Compile(source, bytecode);
  std::string header = std::string(PS_GameName) + "\r\n";
  for (const std::string& unit : UsedUnits) header += unit + "\r\n";
  // The tag is at 0, the version at 4, the header length n at 8, the header at 12 and the bytecode
  // at 12 + n. The container is built after a failed compile too, so callers must go by the
  // result.
  compiled.assign({'Q', 'Z', 'P', 'S'});
  PutInt32(compiled, PS_CompiledVersion);
  PutInt32(compiled, static_cast<int32_t>(header.size()));
  compiled.insert(compiled.end(), header.begin(), header.end());
  compiled.insert(compiled.end(), bytecode.begin(), bytecode.end());
  // A message the uses handling adds has no place: it takes the unit name's,
  // where the compiler's own message that follows it stands.
  messages_.clear();
  const std::vector<TPLMessage>& raw = Compiler.Messages();
  for (size_t i = 0; i < raw.size(); ++i) {
    TMessage m{raw[i], 0};
    // Stops at the first later message with a row: rows 0, 0, 7 all become 7. With none behind it,
    // the message keeps row 0 and so gets position 0.
    for (size_t j = i + 1; m.message.row == 0 && j < raw.size(); ++j)
      if (raw[j].row != 0) {
        m.message.file = raw[j].file;
        m.message.row = raw[j].row;
        m.message.col = raw[j].col;
      }
    // Offsets refer to the main source, which has no file name; a message from a named file keeps
    // position 0.
    if (m.message.file.empty()) m.Position = OffsetOf(source, m.message.row, m.message.col);
    messages_.push_back(std::move(m));
  }
  return ok;
}

TKurnExec::TKurnExec(const TPSKurnRuntimeClassImporter& importer) {
  importer.RegisterWith(Exec);
  Exec.clock = PS_ScriptClock;
  Exec.libraries = PS_LibraryHost();
}

bool TKurnExec::LoadData(const std::vector<uint8_t>& data) {
  // Every refusal leaves the executor empty, with the executor's own text.
  auto refuse = [this] {
    Exec.Load(nullptr, 0);
    return false;
  };
  if (data.size() <= 3) return refuse();
  // Data without the tag is taken as bare bytecode: it gets the SYSTEM unit alone, and no
  // predeclared objects are set.
  if (std::memcmp(data.data(), "QZPS", 4) != 0) {
    RegisterRTLUnit(Exec, "SYSTEM");
    return Exec.Load(data);
  }
  if (data.size() <= 15 || GetInt32(&data[4]) != PS_CompiledVersion) return refuse();
  // Held in 64 bits so that n + 12 cannot overflow in the test below.
  const int64_t n = GetInt32(&data[8]);
  if (n < 0 || static_cast<int64_t>(data.size()) < n + 12) return refuse();
  TDStringList lines;
  lines.SetTextStr(std::string_view(reinterpret_cast<const char*>(&data[12]), static_cast<size_t>(n)));
  // The game name and at least one unit are required.
  if (lines.Count() < 2) return refuse();
  if (lines.Get(0) != PS_GameName) {
    I_Warning("TKurnExec.LoadData(): Can not load \"%s\" compiled script while playing \"%s\"\r\n", lines.Get(0),
              PS_GameName);
    return refuse();
  }
  // An unknown unit only brings a warning and does not stop the load by itself.
  for (int32_t i = 1; i < lines.Count(); ++i) RegisterRTLUnit(Exec, lines.Get(i));
  const size_t start = static_cast<size_t>(n) + 12;
  if (!Exec.Load(data.data() + start, data.size() - start)) return false;
  // The objects are variables of the loaded program, so they can be set only after a successful
  // load.
  PS_BindVariableGlobals(Exec);
  PS_BindGameGlobals(Exec);
  PS_SetOverlayVariable(Exec);
  return true;
}

bool RegisterRTLUnit(TPLExec& exec, const std::string& name) {
  // Lists are searched first, so a unit with the name ALL would be found before the special word.
  if (const TProcedureList* list = PS_FindProcedureList(name)) {
    list->RegisterRunTime(exec);
    return true;
  }
  if (UpperCaseAscii(name) == "ALL") {
    for (const auto& unit : PS_ProcedureLists()) unit->RegisterRunTime(exec);
    return true;
  }
  I_Warning("RegisterRTLUnit(): Unknown RTL unit %s\r\n", name);
  return false;
}
