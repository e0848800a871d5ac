// The program's window with a seeded generator, so that the window on one
// system can be held to the window on another (scripts/windows.sh): it opens
// and plays as the program does, and once it is closed writes its log lines
// and the map's picture. Once shown it prints where on the screen the map's
// top left corner and the centres of Start and End are, for the script that
// clicks them.
//   seeded_window SEED LOG_FILE MAP_FILE.ppm

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <string>

#include "model/random.h"
#include "view/fonts.h"
#include "window/form1.h"
#include "window/x11_flush.h"

namespace {

class PlacesOnFirstPaint : public QObject {
 public:
  explicit PlacesOnFirstPaint(const vestrel::TForm1& form) : form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !printed_) {
      printed_ = true;
      QTimer::singleShot(0, this, [this] { Print(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Print() const {
    const auto print = [](const char* name, QPoint at) { std::printf("%s %d %d\n", name, at.x(), at.y()); };
    print("map", form_.MapBox->mapToGlobal(QPoint(0, 0)));
    print("start", form_.BitBtn1->mapToGlobal(form_.BitBtn1->rect().center()));
    print("end", form_.BitBtn2->mapToGlobal(form_.BitBtn2->rect().center()));
    std::fflush(stdout);
  }

  const vestrel::TForm1& form_;
  bool printed_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: seeded_window SEED LOG_FILE MAP_FILE.ppm\n", stderr);
    return 2;
  }
  vestrel::PreferSocketFlushes();
  vestrel::UseFreeTypeOnWindows();
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  vestrel::TForm1 form;
  // From the first paint on, whose fresh lattice is the one a run starts from.
  form.Model().Rng = vestrel::Random::Seeded(std::stoull(argv[1]));
  form.show();
  // Once the map is painted the window stands where the system has put it.
  PlacesOnFirstPaint places(form);
  form.MapBox->installEventFilter(&places);
  const int status = application.exec();
  QFile log(QString::fromLocal8Bit(argv[2]));
  const bool written = log.open(QIODevice::WriteOnly) && log.write(form.Memo1->Lines().join('\n').toUtf8() + '\n') > 0;
  if (!written || !form.MapBox->Picture().save(QString::fromLocal8Bit(argv[3]), "PPM")) {
    std::fputs("seeded_window: cannot write the log or the map\n", stderr);
    return 1;
  }
  return status;
}
