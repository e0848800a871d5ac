#pragma once
// --png: each run's final map and evolution chart as PNG files, drawn by the
// drawing module (see drawing_outputs.h).

#include <memory>
#include <string>

#include "batch/output_folder.h"
#include "batch/picture_style.h"
#include "batch/run_output.h"
#include "experiment/shard.h"

namespace vestrel {

// Stages run-NNNN-map.png and run-NNNN-chart.png for each run in the plan's
// folder, drawn in `style`. Makes the folder when it is missing, checks it
// (see OutputFolder), and starts Qt (StartDrawing). Throws InputError when
// the folder cannot be made or written.
std::unique_ptr<RunOutput> PictureOutput(const FolderPlan& plan, PictureStyle style);

}  // namespace vestrel
