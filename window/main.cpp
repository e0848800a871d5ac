// The desktop program: one window, open until it is closed.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "window/fonts.h"
#include "window/form1.h"
#include "window/x11_flush.h"

int main(int argc, char* argv[]) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fputs(
        "vestrel: no display found. To run the window on a virtual screen:\n"
        "  xvfb-run -s '-screen 0 1024x768x24' vestrel\n",
        stderr);
    return 1;
  }
  vestrel::PreferSocketFlushes();
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  vestrel::TForm1 form;
  form.show();
  return application.exec();
}
