// --png in a build without the drawing code.

#include "batch/batch_error.h"
#include "batch/picture_files.h"

namespace vestrel {

struct PictureWriter::Impl {};

PictureWriter::PictureWriter(const std::string&, int) {
  throw BatchError("--png: this vestrel-batch was built without the drawing code (Qt), so it cannot draw pictures");
}

PictureWriter::~PictureWriter() = default;

void PictureWriter::Write(int, const RunRecord&, int) {}

}  // namespace vestrel
