#pragma once
// The window's fonts, named as the window has always named them; at start-up
// the names are mapped onto free fonts Debian installs.

#include <QFont>

namespace vestrel {

inline constexpr const char* kGothicP = "ＭＳ Ｐゴシック";  // proportional Japanese UI font
inline constexpr const char* kGothic = "ＭＳ ゴシック";     // fixed-pitch Japanese UI font
inline constexpr const char* kArialBlack = "Arial Black";

// Maps the names above, "Times New Roman" and "Arial" onto IPA P Gothic, IPA
// Gothic, Noto Sans, Liberation Serif and Liberation Sans, so every caption
// renders as text.
void SubstituteFonts();

// A font of `pixels` character height.
QFont PixelFont(const char* family, int pixels, bool bold = false, bool underline = false);

}  // namespace vestrel
