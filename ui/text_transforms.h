// text_transforms.h: string transliterations (full and half width, hiragana and katakana, Latin and
// kana, any script to Latin) for the window list's search and typed commands, and the text images
// of the menu-bar tools. Pure functions; the receiver string is never changed.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace ui {

// Transform identifiers (the system's names for them).
inline constexpr const char* kStringTransformFullwidthHalfwidth = "Fullwidth-Halfwidth";
inline constexpr const char* kStringTransformHiraganaKatakana = "Hiragana-Katakana";
inline constexpr const char* kStringTransformLatinHiragana = "Latin-Hiragana";
inline constexpr const char* kStringTransformLatinKatakana = "Latin-Katakana";
inline constexpr const char* kStringTransformToLatin = "Any-Latin";

// A copy of `text` with the transform applied to all of it (reverse: the other direction); the
// copy unchanged when the transform cannot be applied.
QString stringTransformWithTransform(const QString& text, const char* transform, bool reverse);

inline QString stringToFullwidth(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformFullwidthHalfwidth, true);
}
inline QString stringToHalfwidth(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformFullwidthHalfwidth, false);
}
inline QString stringKatakanaToHiragana(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformHiraganaKatakana, true);
}
inline QString stringHiraganaToKatakana(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformHiraganaKatakana, false);
}
inline QString stringHiraganaToLatin(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformLatinHiragana, true);
}
inline QString stringLatinToHiragana(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformLatinHiragana, false);
}
inline QString stringKatakanaToLatin(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformLatinKatakana, true);
}
inline QString stringLatinToKatakana(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformLatinKatakana, false);
}
inline QString stringToLatin(const QString& s) {
  return stringTransformWithTransform(s, kStringTransformToLatin, false);
}

// The text's drawing attributes.
struct TextAttributes {
  QFont font;
  QColor color = Qt::black;
};

// An image of exactly `size` with `text` drawn once, its text box centred (not rounded); a text
// wider than the size starts left of the image and is clipped.
QImage imageWithString(const QString& text, const TextAttributes& attributes, QSizeF size);
// Where imageWithString puts the text box.
QRectF textBoxForString(const QString& text, const TextAttributes& attributes, QSizeF size);

}  // namespace ui
