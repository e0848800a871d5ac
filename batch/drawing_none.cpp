// --png and --movie in a build without the drawing code (no Qt).

#include "model/input_error.h"
#include "batch/drawing_outputs.h"

namespace vestrel {

const DrawingOutputs& LoadDrawingOutputs(const char* flag, const char* what) {
  throw InputError(std::string(flag) +
                   ": this vestrel-batch was built without the drawing code (Qt), so it cannot draw " + what);
}

}  // namespace vestrel
