// --png and --movie in a build with the drawing code: its module lies beside
// the executable, in the build tree and once installed, and is found there
// only, never through the current folder or the environment.

#include <system_error>

#include "batch/drawing_outputs.h"
#include "experiment/platform.h"
#include "model/input_error.h"

namespace vestrel {

const DrawingOutputs& LoadDrawingOutputs(const char* flag, const char* what) {
  const std::string cannot = std::string(flag) + ": cannot draw " + what + " without the drawing code ";
  std::filesystem::path file;
  try {
    file = platform::ExecutableFolder() / VESTREL_DRAWING_MODULE;
  } catch (const std::system_error& e) {
    throw InputError(cannot + VESTREL_DRAWING_MODULE + ": cannot find the program's own folder: " + e.code().message());
  }
  std::string why;
  const auto entry = reinterpret_cast<DrawingEntry>(platform::LoadModuleFunction(file, kDrawingEntry, why));
  // The system's reason often begins with the file's name, which the line names already.
  const std::string named = file.string() + ": ";
  if (why.starts_with(named)) why.erase(0, named.size());
  if (!entry) throw InputError(cannot + file.string() + ": " + why);
  return *entry();
}

}  // namespace vestrel
