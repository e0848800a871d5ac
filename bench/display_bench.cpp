// Measures what the window's displays cost a run: the window is shown, then
// a fixed number of default rounds is played twice from the same seed, once
// reporting to the window and once to a display that does nothing. The
// difference per agent update is the display's cost.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "model/null_view.h"
#include "model/run_driver.h"
#include "view/fonts.h"
#include "model/window_params.h"
#include "window/form1.h"
#include "window/x11_flush.h"

namespace {

// Seconds taken by `rounds` rounds reported to `view`, from seed 1.
double TimeRounds(vestrel::ModelState& state, const vestrel::ModelParams& params, vestrel::RunView& view, int rounds) {
  state.Rng = vestrel::Random::Seeded(1);
  vestrel::RunDriver driver(state, params, view);
  driver.ReadRunSettings();
  driver.InitRun();
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < rounds; ++round) driver.PlayRound();
  return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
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

  const vestrel::ModelParams settings = vestrel::ParamsOf(form.CurrentSettings());
  vestrel::NullView none;
  const double model = TimeRounds(form.Model(), settings, none, rounds);
  const double shown = TimeRounds(form.Model(), settings, form, rounds);
  const double updates = static_cast<double>(rounds) * settings.width * settings.height;
  std::printf("%d default rounds of %d agent updates on %s\n", rounds, settings.width * settings.height,
              qPrintable(QGuiApplication::platformName()));
  std::printf("time per round:                  %8.1f ms (model alone %.1f ms)\n", 1e3 * shown / rounds,
              1e3 * model / rounds);
  std::printf("display cost per agent update:   %8.1f us\n", 1e6 * (shown - model) / updates);
  return 0;
}
