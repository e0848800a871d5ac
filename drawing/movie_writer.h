#pragma once
// --movie: each run as an animated GIF, one frame for the start and one for
// every round's end (and, when asked, every few updates within the rounds
// of asynchronous runs), each the map with the evolution chart to its
// right as --png draws them. Drawn by the drawing module (see
// drawing_outputs.h).

#include <memory>
#include <string>

#include "batch/output_folder.h"
#include "batch/picture_style.h"
#include "batch/run_output.h"
#include "experiment/shard.h"

namespace vestrel {

struct MovieTiming {
  int delayMs = 100;     // between frames, a multiple of 10
  int holdMs = 2000;     // the last frame's, a multiple of 10
  int everyUpdates = 0;  // extra frames within asynchronous rounds; 0 for none
};

// Frames drawn in `style`; with the whole run's chart, each frame's chart
// shows the run up to that frame's round. Makes the plan's folder when
// missing and checks it (see OutputFolder), and starts Qt (StartDrawing).
// Throws InputError when it cannot.
std::unique_ptr<RunOutput> MovieOutput(const FolderPlan& plan, MovieTiming timing, PictureStyle style);

}  // namespace vestrel
