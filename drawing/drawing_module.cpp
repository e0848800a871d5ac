// The drawing module's one export (see drawing_outputs.h).

#include "batch/drawing_outputs.h"

#ifdef _WIN32
#define VESTREL_EXPORTED __declspec(dllexport)
#else
#define VESTREL_EXPORTED __attribute__((visibility("default")))
#endif

// The table has static storage and is built at compile time, so the returned pointer stays valid
// while the module is loaded.
extern "C" VESTREL_EXPORTED const vestrel::DrawingOutputs* vestrel_drawing_outputs() {
  static constexpr vestrel::DrawingOutputs outputs{vestrel::PictureOutput, vestrel::MovieOutput};
  return &outputs;
}
