#include "drawing/movie_writer.h"

#include <stdexcept>

#include "batch/output_folder.h"
#include "drawing/gif_encoder.h"
#include "drawing/run_pictures.h"
#include "drawing/shares_chart.h"
#include "model/input_error.h"
#include "view/chart_view.h"
#include "view/map_view.h"

namespace vestrel {
namespace {

constexpr int kMsPerGifTick = 10;

// Checked before any run (CheckPictureSize): within GIF's 16-bit sizes.
QSize FrameSize(const ModelParams& params, PictureStyle style) {
  const PixelSize frame = FramePixels(params.width, params.height, style);
  return {static_cast<int>(frame.width), static_cast<int>(frame.height)};
}

// One run's movie, drawn and encoded on the thread that plays the run and
// streamed into its staged file.
class MovieWatch final : public RunWatch {
 public:
  // `emptyChart` is the window's chart before the first round, unused for the whole run's chart.
  MovieWatch(OutputFolder& folder, int run, const ModelParams& params, const QImage& emptyChart, MovieTiming timing,
             PictureStyle style)
      : folder_(folder),
        file_(std::make_unique<StagedFile>(folder.FileOf(run, ".gif").string())),
        params_(params),
        timing_(timing),
        style_(style),
        chart_(emptyChart),
        gif_(FrameSize(params, style).width(), FrameSize(params, style).height(), timing.delayMs / kMsPerGifTick) {}

  void RoundEnded(const LatticeGrid& lattice, const RunRecord& record) override {
    if (style_.wholeRunChart)  // its round axis reaches this round
      chart_ = SharesChart(record, params_.opinionCount, lattice.CellCount());
    else if (record.rounds > 0)
      DrawChartColumn(chart_, record, record.rounds, params_.opinionCount, lattice.CellCount());
    AddFrame(lattice);
  }
  std::int32_t UpdateStep() const override { return timing_.everyUpdates; }
  void Updated(const LatticeGrid& lattice, std::int32_t) override { AddFrame(lattice); }
  void Finished(const RunRecord&) override {
    Encoded([&] { gif_.Finish(timing_.holdMs / kMsPerGifTick); });
    file_->Finish();
    folder_.Stage(std::move(file_));
  }

 private:
  void AddFrame(const LatticeGrid& lattice) {
    const QImage frame = MovieFrame(MapPicture(lattice, style_.cell), chart_);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(frame.constBits());
    Encoded([&] { gif_.AddFrame({pixels, static_cast<std::size_t>(frame.width()) * frame.height()}); });
  }

  // Runs an encoder step and moves what it made into the staged file.
  template <typename Step>
  void Encoded(Step step) {
    try {
      step();
    } catch (const std::runtime_error& e) {
      throw InputError(file_->Path() + ": " + e.what());
    }
    file_->Write(gif_.TakeBytes());
  }

  OutputFolder& folder_;
  std::unique_ptr<StagedFile> file_;
  const ModelParams params_;
  const MovieTiming timing_;
  const PictureStyle style_;
  QImage chart_;
  GifEncoder gif_;
};

class Movies final : public FolderOutput {
 public:
  Movies(const FolderPlan& plan, MovieTiming timing, PictureStyle style)
      : FolderOutput("movies", plan, {"\\.gif"}),
        timing_(timing),
        style_(style),
        drawing_(StartDrawing("vestrel-batch")),
        emptyChart_(style.wholeRunChart ? QImage() : EmptyChart()) {}

  std::unique_ptr<RunWatch> Watch(int run, const ModelParams& params) override {
    return std::make_unique<MovieWatch>(folder_, run, params, emptyChart_, timing_, style_);
  }
  bool ReadsEveryRound() const override { return true; }  // each frame's chart

 private:
  MovieTiming timing_;
  PictureStyle style_;
  std::shared_ptr<void> drawing_;  // outlives the picture below
  QImage emptyChart_;
};

}  // namespace

std::unique_ptr<RunOutput> MovieOutput(const FolderPlan& plan, MovieTiming timing, PictureStyle style) {
  return std::make_unique<Movies>(plan, timing, style);
}

}  // namespace vestrel
