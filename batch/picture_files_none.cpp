// --png and --movie in a build without the drawing code.

#include "batch/batch_error.h"
#include "batch/movie_writer.h"
#include "batch/picture_files.h"

namespace vestrel {

struct PictureWriter::Impl {};

PictureWriter::PictureWriter(const std::string&, int, RunRange) {
  throw BatchError("--png: this vestrel-batch was built without the drawing code (Qt), so it cannot draw pictures");
}

PictureWriter::~PictureWriter() = default;

// The constructor above throws on every call, so no object it was building gets here; the empty
// bodies only satisfy the linker.
void PictureWriter::Add(int, const ModelParams&, const RunRecord&) {}

void PictureWriter::Commit(bool) {}

// Throws whatever the arguments, so a caller never receives a null output.
std::unique_ptr<RunOutput> MovieOutput(const std::string&, MovieTiming, int, RunRange) {
  throw BatchError("--movie: this vestrel-batch was built without the drawing code (Qt), so it cannot draw movies");
}


}  // namespace vestrel
