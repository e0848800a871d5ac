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

QFont PixelFont(const char* family, int pixels, bool bold, bool underline) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace vestrel
