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

// Text on Windows drawn as on Linux, by Qt's FreeType engine hinted
// vertically only: Windows' own rasteriser hints fully, which widens a bold
// made up for a font without one by a pixel a letter, and captions overran
// their boxes. Elsewhere both leave Qt's choice.
#ifdef _WIN32
inline constexpr const char* kFreeTypePlatform = "windows:fontengine=freetype";
#endif
// Unless the environment names a platform, the application will start on
// kFreeTypePlatform; in MinGW builds Qt's regular expressions run without
// their just-in-time compiler (fonts.cpp says why). Called before the
// application is made.
void UseFreeTypeOnWindows();
// `font`, hinted vertically only on Windows.
QFont HintedAsOnLinux(QFont font);

// A font of `pixels` character height, hinted as on Linux.
QFont PixelFont(const char* family, int pixels, bool bold = false, bool underline = false);

}  // namespace vestrel
