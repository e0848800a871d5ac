#pragma once
// The pictures on the Start and End buttons. Each bitmap is 36 x 18: the
// normal 18 x 18 picture and its grey disabled twin side by side, on a
// background whose colour (that of the bottom-left pixel) is transparent.

#include <QIcon>
#include <QImage>

namespace vestrel {

QImage CheckMarkBitmap();  // a green check mark
QImage DoorBitmap();       // an open door

// The two halves of `bitmap` as the normal and the disabled picture, with
// the bottom-left pixel's colour made transparent.
QIcon GlyphIcon(const QImage& bitmap);

}  // namespace vestrel
