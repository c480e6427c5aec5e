// text.h: shortening a text to a width with an ellipsis, for titles and names drawn in panels,
// menus and thumbnails. Pure apart from the font's measurements; any thread that may use fonts.
#pragma once

#include <QFont>
#include <QString>

namespace MyMethod {

// The string when it fits `maximum` points in `font`; otherwise its longest beginning that fits
// together with "…", followed by "…". Never cuts inside a character: a surrogate pair, a base
// letter with its combining marks or an emoji sequence stays whole. When not even "…" fits, the
// answer is the empty string, which is the only text that fits.
QString limitLengthString(const QString& string, double maximum, const QFont& font);

}  // namespace MyMethod
