#include "view/fonts.h"

#include <QStringList>

namespace vestrel {

void SubstituteFonts() {
  QFont::insertSubstitutions(kGothicP, {"IPAPGothic", "IPA Pゴシック"});
  QFont::insertSubstitutions(kGothic, {"IPAGothic", "IPAゴシック"});
  // Debian has no black weight of a wide sans; the boldest Noto Sans stands in.
  QFont::insertSubstitutions(kArialBlack, {"Noto Sans", "Liberation Sans"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans"});
}

void UseFreeTypeOnWindows() {
#ifdef _WIN32
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", kFreeTypePlatform);
#endif
#ifdef __MINGW32__
  // The FreeType database matches regular expressions on whichever thread
  // first asks for a font, and their just-in-time compiler keeps a stack in
  // a thread_local, whose destructor MinGW-w64 may run on freed storage: the
  // thread then crashed as it ended. Interpreted, they keep no such stack.
  qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

QFont HintedAsOnLinux(QFont font) {
#ifdef _WIN32
  font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
  return font;
}

QFont PixelFont(const char* family, int pixels, bool bold, bool underline) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return HintedAsOnLinux(font);
}

}  // namespace vestrel
