// Models drawn by libraries: off without -modellibraries, the procedure
// names looked up, the chain of procedures, the placement matrix, and one
// private, unlinked copy per library shared by every model naming it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/platform/i_oslibrary.h"
#include "OPENGL/gl_dllmodel.h"
#include "OPENGL/gl_models.h"
#include "gl_fixture.h"
#include "model_fixture.h"
#include "resources/i_tmpfiles.h"
#include "scripting/ps_dlls.h"
#include "support/test_support.h"

namespace {

// Builds models that are drawn by procedures in shared libraries, then asks those libraries what
// they were called with. The fixture opens a GL context, turns model libraries on and packs the
// test libraries into an archive; models name them as .DLL, while the loaded list knows them as
// .so. The call records live inside the loaded library, so a test has to read them while a model
// still holds it. Teardown drops the archive first, then the library list, temporary files,
// folders and arguments, and the context last.
std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a library reports about its latest call, with the number of calls so far. In proc, 1 stands
// for draw and 3 for _Spin.
struct TCall {
  int32_t count, frame, next, proc;
  float factor;
};

class DLLModels : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    // Comes before any library is loaded, so that the temporary copies land under the folder where
    // TempFiles counts them.
    I_SetWritableBaseFolder(base_.Path());
    PS_InitDllList();
    Switch(true);
    files_ = std::make_unique<TModelFiles>();
    // DRAW and DRAW2 are the same bytes under two names, so they load as two libraries, each with
    // its own counts and answer.
    files_->Archive({{"DLL/DRAW.so", FileBytes(MOX_TEST_MODEL_DRAW)},
                     {"DLL/DRAW2.so", FileBytes(MOX_TEST_MODEL_DRAW)},
                     {"DLL/SPIN.so", FileBytes(MOX_TEST_MODEL_SPIN)},
                     {"DLL/NONE.so", FileBytes(MOX_TEST_MODEL_NONE)},
                     {"DLL/JUNK.so", "not a library at all, but long enough"}});
  }
  void TearDown() override {
    files_.reset();
    PS_ShutDownDllList();
    I_ShutDownTempFiles();
    I_ResetPathFolders();
    M_ResetArgv();
    GLContextTest::TearDown();
  }
  // Rebuilds the argument list from nothing, so switching off removes the option that SetUp added.
  static void Switch(bool on) {
    M_ResetArgv();
    M_AddParam("moxgl");
    if (on) M_AddParam("-modellibraries");
  }
  std::unique_ptr<TModel> Make(const std::string& name, const std::string& proc = "",
                               const std::vector<std::string>* merge = nullptr, float scale = 1, float xoffset = 0) {
    TCapturePrint quiet;
    return std::make_unique<TModel>(name, proc, xoffset, 0, 0, scale, scale, scale, merge);
  }
  static void* Module(const std::string& name) {
    const THandleClass* h = PS_FindDll(name);
    return h ? h->Module : nullptr;
  }
  static TCall Calls(const std::string& library) {
    auto calls = reinterpret_cast<int32_t (*)(int32_t*, int32_t*, float*, int32_t*)>(
        I_OSLibraryProc(Module(library), "model_calls"));
    // Zeroed first, so a library that does not export model_calls reads as never called.
    TCall c{};
    if (calls) c.count = calls(&c.frame, &c.next, &c.factor, &c.proc);
    return c;
  }
  static void Answer(const std::string& library, uint8_t result) {
    auto set = reinterpret_cast<void (*)(uint8_t)>(I_OSLibraryProc(Module(library), "model_setresult"));
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_NE(set, nullptr) << library;
    set(result);
  }
  size_t TempFiles() const {
    size_t n = 0;
    const std::string folder = base_.Path() + "/DATA/TMP";
    if (!std::filesystem::exists(folder)) return 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file();
    return n;
  }

  TTempDir base_;
  std::unique_ptr<TModelFiles> files_;
};

TEST_F(DLLModels, WithoutTheSwitchALibraryModelWarnsOnceAndDrawsNothing) {
  // SetUp turned the libraries on, and the switch has to be off before the model is built, since
  // loading happens in the constructor.
  Switch(false);
  TCapturePrint print;
  // Built directly because Make would swallow the printed text that is checked next.
  TModel model("SPIN.DLL", "Spin", 0, 0, 0, 1, 1, 1, nullptr);
  EXPECT_EQ(model.modelkind, MODEL_DLL);
  EXPECT_EQ(print.Text(),
            "  Found external model SPIN.DLL\r\n"
            "I_Warning: TDLLModel.LoadFrom(): Model libraries are disabled, start with -modellibraries: SPIN.DLL\r\n");
  EXPECT_EQ(PS_FindDll("SPIN.so"), nullptr);
  print.Clear();
  model.DrawInterpolated(1, 2, 0.5f);
  model.DrawFrame(3);
  EXPECT_EQ(print.Text(), "");
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(DLLModels, ProcedureNamesAreTriedPlainThenWithAnUnderscoreThenDraw) {
  auto spin = Make("SPIN.DLL", "Spin");
  spin->DrawInterpolated(4, 5, 0.25f);
  TCall c = Calls("SPIN.so");
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.proc, 3) << "_Spin";
  EXPECT_EQ(c.frame, 4);
  EXPECT_EQ(c.next, 5);
  EXPECT_EQ(c.factor, 0.25f);

  auto draw = Make("DRAW.DLL");
  // A single frame reaches the library as both frame and next, with a factor of 0.
  draw->DrawFrame(7);
  c = Calls("DRAW.so");
  EXPECT_EQ(c.proc, 1) << "draw before _draw";
  EXPECT_EQ(c.frame, 7);
  EXPECT_EQ(c.next, 7);
  EXPECT_EQ(c.factor, 0.0f);
  EXPECT_EQ(draw->lastframe, 7);

  // A procedure name the library lacks falls back to draw.
  auto fallback = Make("DRAW2.DLL", "Missing");
  fallback->DrawFrame(1);
  EXPECT_EQ(Calls("DRAW2.so").proc, 1);
}

TEST_F(DLLModels, ALibraryWithoutAProcedureOrNotALibraryIsFatal) {
  // Three ways to fail: NONE has no usable procedure, JUNK is not a library and GONE is not in the
  // archive.
  for (const std::string name : {"NONE.DLL", "JUNK.DLL", "GONE.DLL"})
    EXPECT_EQ(FatalOf([&] { Make(name, "Spin"); }), "TDLLModel.LoadFrom(): Can not load model " + name) << name;
  EXPECT_EQ(FatalOf([&] { Make("SPIN.DLL"); }), "TDLLModel.LoadFrom(): Can not load model SPIN.DLL")
      << "no procedure name: only draw counts";
  EXPECT_EQ(PS_FindDll("NONE.so"), nullptr) << "a library without the procedure is released";
  EXPECT_EQ(PS_FindDll("JUNK.so"), nullptr);
}

TEST_F(DLLModels, TheFirstProcedureAnsweringNonZeroEndsTheChain) {
  // The merged library's procedure is chained after the model's own.
  const std::vector<std::string> merge = {"DRAW2.DLL"};
  auto model = Make("DRAW.DLL", "", &merge);
  // A non-zero answer means the drawing is done, so DRAW2 is not called.
  Answer("DRAW.so", 1);
  model->DrawInterpolated(2, 3, 0.5f);
  EXPECT_EQ(Calls("DRAW.so").count, 1);
  EXPECT_EQ(Calls("DRAW2.so").count, 0);
  Answer("DRAW.so", 0);
  model->DrawInterpolated(2, 3, 0.5f);
  // The counts add up over both draws: DRAW ran each time, DRAW2 only after DRAW answered 0.
  EXPECT_EQ(Calls("DRAW.so").count, 2);
  EXPECT_EQ(Calls("DRAW2.so").count, 1);
  EXPECT_EQ(model->lastframe, 2);
}

TEST_F(DLLModels, ProceduresDrawUnderTheScaleAppliedToTheOffset) {
  // Scale 2 and x offset 64: v ends at 2/128 × (v + 0.5).
  auto model = Make("DRAW.DLL", "", nullptr, 2, 64);
  glMatrixMode(GL_MODELVIEW);
  // Starting from the identity, the matrix the library sees is the model's placement alone.
  glLoadIdentity();
  model->DrawFrame(0);
  auto matrix = reinterpret_cast<const float* (*)()>(I_OSLibraryProc(Module("DRAW.so"), "model_matrix"))();
  EXPECT_FLOAT_EQ(matrix[0], 2.0f / 128);
  EXPECT_FLOAT_EQ(matrix[5], 2.0f / 128);
  // GL matrices are stored by column, so element 12 is the x translation: 2/128 × 64/128 =
  // 0.0078125.
  EXPECT_FLOAT_EQ(matrix[12], 2.0f / 128 * 0.5f);
  EXPECT_FLOAT_EQ(matrix[13], 0.0f);
  float after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(after[0], 1.0f) << "the matrix is popped";
  EXPECT_EQ(after[12], 0.0f);
}

TEST_F(DLLModels, OneLibraryNamedByTwoModelsLoadsOnceFromAPrivateCopyAndUnloadsWithTheSecond) {
  auto first = Make("SPIN.DLL", "Spin");
  // Differs in letter case and in procedure, yet has to find the library already loaded and only
  // raise its count.
  auto second = Make("spin.dll", "_Spin");
  ASSERT_NE(PS_FindDll("SPIN.so"), nullptr);
  EXPECT_EQ(PS_FindDll("SPIN.so")->LoadCount, 2);
  EXPECT_EQ(PS_FindDll("SPIN.so")->TempFile, "");
  EXPECT_EQ(TempFiles(), 0u) << "the copy is gone once mapped";
  // Dropping one model lowers the count and leaves the library mapped, so the second can still
  // draw.
  first.reset();
  ASSERT_NE(PS_FindDll("SPIN.so"), nullptr);
  EXPECT_EQ(PS_FindDll("SPIN.so")->LoadCount, 1);
  second->DrawFrame(1);
  EXPECT_EQ(Calls("SPIN.so").count, 1);
  second.reset();
  EXPECT_EQ(PS_FindDll("SPIN.so"), nullptr);
}

}  // namespace
