#pragma once
// --png and --movie are drawn by the window's drawing code on Qt, which the
// runner keeps apart in a module (drawing_module.cpp) beside its executable
// and loads only when one of them is asked for: every other run starts
// without Qt and the libraries it brings. The module takes whatever else it
// needs (staged files, output folders) from the executable that loads it,
// so that one copy of the runner's code and state serves both.

#include "drawing/movie_writer.h"
#include "drawing/picture_files.h"

namespace vestrel {

// What the module hands the runner.
struct DrawingOutputs {
  decltype(&PictureOutput) pictures;
  decltype(&MovieOutput) movies;
};

// The module exports one function, under this name, that returns its outputs.
inline constexpr const char* kDrawingEntry = "vestrel_drawing_outputs";
using DrawingEntry = const DrawingOutputs* (*)();

// Loads the module from the executable's own folder, for `flag` ("--png")
// that asks for `what` ("pictures"). Throws InputError naming the flag, and
// the module's file, when it cannot be loaded or the build has no drawing
// code (drawing_none.cpp).
const DrawingOutputs& LoadDrawingOutputs(const char* flag, const char* what);

}  // namespace vestrel
