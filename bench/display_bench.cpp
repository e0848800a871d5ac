// Measures what the window's displays cost a run: the window is shown, then
// a default run of a fixed round limit is played twice from the same seed,
// once reporting to the window and once to a display that does nothing. The
// difference per agent update is the display's cost (the start's drawing
// included).

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "model/null_view.h"
#include "model/run_driver.h"
#include "view/fonts.h"
#include "window/form1.h"
#include "window/window_params.h"
#include "window/x11_flush.h"

namespace {

// Seconds taken by a run of `params` reported to `view`, from seed 1, and
// the rounds it played.
std::pair<double, int> TimeRun(vestrel::ModelState& state, const vestrel::ModelParams& params, vestrel::RunView& view) {
  state.Rng = vestrel::Random::Seeded(1);
  vestrel::RunDriver driver(state, params, view);
  QElapsedTimer timer;
  timer.start();
  driver.Run();
  return {static_cast<double>(timer.nsecsElapsed()) * 1e-9, driver.State().Round};
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  vestrel::PreferSocketFlushes();
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  vestrel::TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  QTest::qWait(500);  // let the first paints settle

  vestrel::ModelParams settings = vestrel::ParamsOf(form.CurrentSettings());
  settings.roundLimit = rounds;
  vestrel::NullView none;
  const auto [model, played] = TimeRun(form.Model(), settings, none);
  const double shown = TimeRun(form.Model(), settings, form).first;
  const double updates = static_cast<double>(played) * settings.width * settings.height;
  std::printf("%d default rounds of %d agent updates on %s\n", played, settings.width * settings.height,
              qPrintable(QGuiApplication::platformName()));
  std::printf("time per round:                  %8.1f ms (model alone %.1f ms)\n", 1e3 * shown / played,
              1e3 * model / played);
  std::printf("display cost per agent update:   %8.1f us\n", 1e6 * (shown - model) / updates);
  return 0;
}
