// elided_text.h: a title cut to a width with an ellipsis, as QFontMetricsF::elidedText cuts it,
// remembered: the window list lays out the same titles at the same widths at each opening, and
// each cut shapes the whole title anew. Main thread only.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, double width);

}  // namespace ui
