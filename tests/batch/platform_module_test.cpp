// The platform seam's module loader: the program's own folder, and
// functions of modules loaded from an absolute path.

#include <gtest/gtest.h>

#include <filesystem>

#include "experiment/platform.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// The test module beside this program (loadable_module.cpp).
fs::path TestModule() { return platform::ExecutableFolder() / VESTREL_TEST_MODULE; }

TEST(ExecutableFolder, HoldsTheRunningProgram) {
  const fs::path folder = platform::ExecutableFolder();
  EXPECT_TRUE(folder.is_absolute()) << folder;
  EXPECT_TRUE(fs::is_regular_file(folder / VESTREL_TEST_PROGRAM)) << folder;
}

TEST(LoadModuleFunction, CallsAModulesFunctionWhateverTheCurrentFolderHolds) {
  ScratchDir dir;
  // A file of the module's name in the current folder, which must not be what loads.
  dir.Write(VESTREL_TEST_MODULE, "not a module");
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path(""));
  std::string why;
  const auto function = platform::LoadModuleFunction(TestModule(), "vestrel_test_answer", why);
  fs::current_path(before);
  ASSERT_NE(function, nullptr) << why;
  EXPECT_EQ(reinterpret_cast<int (*)()>(function)(), 42);
}

struct Unloadable {
  const char* name;
  const char* file;  // in the scratch folder, or "" for the test module
  const char* function;
};
void PrintTo(const Unloadable& c, std::ostream* out) { *out << c.name; }

class UnloadableModules : public testing::TestWithParam<Unloadable> {};

TEST_P(UnloadableModules, GiveNoFunctionAndSayWhy) {
  ScratchDir dir;
  dir.Write("text.module", "not a module\n");
  const fs::path file = *GetParam().file ? fs::path(dir.Path(GetParam().file)) : TestModule();
  std::string why;
  EXPECT_EQ(platform::LoadModuleFunction(file, GetParam().function, why), nullptr);
  EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadableModules,
                         testing::Values(Unloadable{"Missing", "missing.module", "vestrel_test_answer"},
                                         Unloadable{"NotAModule", "text.module", "vestrel_test_answer"},
                                         Unloadable{"WithoutTheFunction", "", "vestrel_no_such_function"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vestrel
