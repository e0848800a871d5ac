// --png and --movie in a build without the drawing code (no Qt).

#include "batch/drawing_outputs.h"
#include "model/input_error.h"

namespace vestrel {

const DrawingOutputs& LoadDrawingOutputs(const char* flag, const char* what) {
  throw InputError(std::string(flag) +
                   ": this vestrel-batch was built without the drawing code (Qt), so it cannot draw " + what);
}

}  // namespace vestrel
