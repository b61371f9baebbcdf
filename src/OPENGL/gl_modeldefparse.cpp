// The MODELDEF language: model blocks give a file its placement, state
// blocks bind a model, a texture and frames to a state.
#include <memory>
#include <string>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "Base/sc_tokens.h"
#include "OPENGL/gl_modeldefs.h"
#include "OPENGL/gl_models.h"
#include "render_soft/core/r_deflisting.h"
#include "scripting/sc_statenames.h"

namespace {

// The values are positions in the list built by Keywords, so the two must change together:
// "FRAME2, ENDFRAME, NEXTFRAME" is entry 6, and MK_FRAME2 is 6.
enum TModelKeyword : int32_t {
  MK_MODELDEF,
  MK_STATE,
  MK_OFFSET,
  MK_SCALE,
  MK_TEXTURE,
  MK_FRAME,
  MK_FRAME2,
  MK_MODEL,
  MK_FRAMEMERGE,
  MK_TRANSPARENCY,
  MK_XOFFSET,
  MK_YOFFSET,
  MK_XSCALE,
  MK_YSCALE,
  MK_ZSCALE,
  MK_PROC
};

// Built on first use and kept. Spellings within one entry are aliases and give the same keyword.
const TTokenList& Keywords() {
  static const std::unique_ptr<TTokenList> list = [] {
    auto l = std::make_unique<TTokenList>();
    for (const char* entry :
         {"MODELDEF, MODELDEFINITION", "STATE", "OFFSET, ZOFFSET, OFFSETZ", "SCALE", "TEXTURE",
          "FRAME, FRAME1, STARTFRAME", "FRAME2, ENDFRAME, NEXTFRAME", "MODEL", "FRAMEMERGE", "TRANSPARENCY",
          "XOFFSET, OFFSETX", "YOFFSET, OFFSETY", "XSCALE, SCALEX", "YSCALE, SCALEY", "ZSCALE, SCALEZ", "PROC"})
      l->Add(entry);
    return l;
  }();
  return *list;
}

// Model blocks and the MODEL line of state blocks both shape file names here, so the same name
// written in either place comes out equal, including where it is cut.
std::string UpperName(const std::string& token) { return UpperCaseAscii(token).substr(0, MODELDEF_NAMESIZE); }

// Run reads a top-level word and hands over to a block method, which consumes settings until it
// meets a word it does not know. That word is put back for Run to read again, so blocks need no
// closing mark.
class TModelDefParser {
 public:
  explicit TModelDefParser(std::string_view text) : sc_(text) {}

  void Run() {
    bool more = true;
    while (more && sc_.GetString()) {
      const int32_t keyword = Keyword();
      // The block methods answer false once the text has run out, which ends the loop. Other words
      // are warned about and skipped one at a time.
      if (keyword == MK_MODELDEF) more = ModelBlock();
      else if (keyword == MK_STATE) more = StateBlock();
      else
        I_Warning("SC_ParseModelDefinition(): Unknown token \"%s\" at line %d\r\n", UpperCaseAscii(sc_.CurrentToken()),
                  sc_.Line());
    }
  }

 private:
  int32_t Keyword() const { return Keywords().IndexOfToken(UpperCaseAscii(sc_.CurrentToken())); }

  // The block's argument, or false after the warning at the end of the text.
  bool Argument() {
    if (sc_.GetString()) return true;
    I_Warning("SC_ParseModelDefinition(): Token expected at line %d\r\n", sc_.Line());
    return false;
  }

  // A number the tokenizer cannot read keeps its warning and current value.
  float Float() {
    sc_.MustGetFloat();
    return sc_.Float();
  }
  int32_t Integer() {
    sc_.MustGetInteger();
    return sc_.Number();
  }

  // False at the end of the text. A nameless block commits nothing.
  bool ModelBlock() {
    modeldef_t def;
    def.mergelist = std::make_unique<std::vector<std::string>>();
    if (!Argument()) return false;
    def.filename = UpperName(sc_.CurrentToken());
    bool more;
    // Keeps the reason the loop ended: false when the text ran out, still true after the break
    // below.
    while ((more = sc_.GetString())) {
      const int32_t keyword = Keyword();
      if (keyword == MK_OFFSET) def.zoffset = Float();
      else if (keyword == MK_XOFFSET) def.xoffset = Float();
      else if (keyword == MK_YOFFSET) def.yoffset = Float();
      else if (keyword == MK_SCALE) def.xscale = def.yscale = def.zscale = Float();
      else if (keyword == MK_XSCALE) def.xscale = Float();
      else if (keyword == MK_YSCALE) def.yscale = Float();
      else if (keyword == MK_ZSCALE) def.zscale = Float();
      else if (keyword == MK_FRAMEMERGE) {
        if (sc_.MustGetString()) def.mergelist->push_back(UpperCaseAscii(sc_.CurrentToken()));
      } else if (keyword == MK_PROC) {
        if (sc_.MustGetString()) def.procname = sc_.CurrentToken().substr(0, MODELDEF_PROCSIZE);
      } else {
        // A misspelled setting ends the block as well; Run then warns about it and about the
        // settings after it, which mean nothing at the top level.
        sc_.UnGet();
        break;
      }
    }
    // Reached by both ways out of the loop, so a block that ends with the text is registered too.
    SC_RegisterModelDef(def);
    return more;
  }

  bool StateBlock() {
    modelstate_t record;
    if (!Argument()) {
      // Unlike a model block, a STATE without a name still registers a record, holding the default
      // values.
      SC_RegisterModelState(record);
      return false;
    }
    const std::string name = sc_.CurrentToken();
    record.state = SC_StateNameIndex(UpperCaseAscii(name));
    if (record.state < 0) {
      I_Warning("SC_ParseModelDefinition(): Unknown state \"%s\" at line %d\r\n", name, sc_.Line());
      // The rest of the block is still read, and its record goes to state 0.
      record.state = 0;
    }
    bool more;
    while ((more = sc_.GetString())) {
      const int32_t keyword = Keyword();
      if (keyword == MK_TEXTURE) {
        if (sc_.MustGetString()) record.textureidx = SC_RegisterModelTexture(UpperCaseAscii(sc_.CurrentToken()));
      } else if (keyword == MK_FRAME) {
        record.startframe = Integer();
        // With nextframe still negative, FRAME 3 alone gives 3 and 3. A FRAME2 5 before or after
        // it leaves 3 and 5.
        if (record.nextframe < 0) record.nextframe = record.startframe;
      } else if (keyword == MK_FRAME2) {
        record.nextframe = Integer();
      } else if (keyword == MK_MODEL) {
        if (!sc_.MustGetString()) continue;
        modeldef_t def;
        def.filename = UpperName(sc_.CurrentToken());
        // The definition carries just the file name here; the record keeps the index that
        // registration answers.
        record.modelidx = SC_RegisterModelDef(def);
      } else if (keyword == MK_TRANSPARENCY) {
        record.transparency = Float();
      } else {
        sc_.UnGet();
        break;
      }
    }
    SC_RegisterModelState(record);
    return more;
  }

  TScriptEngine sc_;
};

}  // namespace

void SC_ParseModelDefinition(std::string_view text) {
  // Listed before parsing, so the text appears ahead of any warnings about it.
  if (devparm) R_ListDefinitionText("SC_ParseModelDefinition(): Parsing MODELDEF lump:\r\n", text);
  TModelDefParser(text).Run();
}
