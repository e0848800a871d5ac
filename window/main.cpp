// The desktop program: one window, open until it is closed.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "view/fonts.h"
#include "window/form1.h"
#include "window/x11_flush.h"

int main(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)  // only X11 and Wayland name their display in the environment
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fputs(
        "vestrel: no display found. To run the window on a virtual screen:\n"
        "  xvfb-run -s '-screen 0 1024x768x24' vestrel\n",
        stderr);
    return 1;
  }
#endif
  vestrel::PreferSocketFlushes();
  vestrel::UseFreeTypeOnWindows();
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  vestrel::TForm1 form;
  form.show();
  return application.exec();
}
