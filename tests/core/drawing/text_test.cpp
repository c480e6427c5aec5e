// Shortening texts to a width: the result fits, keeps whole characters, and what happens when not
// even the ellipsis fits.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include "core/drawing/text.h"

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

QFont font() {
  QFont f;
  f.setPointSize(13);
  return f;
}
double widthOf(const QString& s) { return QFontMetricsF(font()).horizontalAdvance(s); }

// True when `prefix` ends on a boundary between characters of `whole`.
bool endsOnCharacterBoundary(const QString& whole, const QString& prefix) {
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, whole);
  f.setPosition(prefix.size());
  return f.isAtBoundary();
}

TEST(LimitLengthString, FittingTextIsKept) {
  const QString s = QStringLiteral("Untitled");
  EXPECT_EQ(MyMethod::limitLengthString(s, widthOf(s), font()), s);
  EXPECT_EQ(MyMethod::limitLengthString(QString(), 0, font()), QString());
}

// Texts whose characters are more than one 16-bit unit: a cut between units would leave half a
// character on screen.
TEST(LimitLengthString, ShortensToAWholeCharacterPrefixThatFits) {
  const QString texts[] = {
      QStringLiteral("Quarterly report – final version.pdf"),
      QString::fromUtf8("\xF0\x9F\x93\x81\xF0\x9F\x93\x81\xF0\x9F\x93\x81\xF0\x9F\x93\x81 Folders and more folders"),
      QString::fromUtf8("Cafe\xCC\x81 Cafe\xCC\x81 Cafe\xCC\x81 Cafe\xCC\x81 Cafe\xCC\x81 Cafe\xCC\x81"),
      QString::fromUtf8("\xF0\x9D\x90\x80\xF0\x9D\x90\x81\xF0\x9D\x90\x82\xF0\x9D\x90\x83\xF0\x9D\x90\x84\xF0\x9D\x90"
                        "\x85\xF0\x9D\x90\x86"),
  };
  for (const QString& s : texts) {
    for (double fraction : {0.9, 0.6, 0.35, 0.15}) {
      const double maximum = widthOf(s) * fraction;
      const QString out = MyMethod::limitLengthString(s, maximum, font());
      SCOPED_TRACE(s.toStdString() + " at " + std::to_string(fraction));
      if (maximum < widthOf(kEllipsis)) {
        EXPECT_EQ(out, QString());
        continue;
      }
      ASSERT_TRUE(out.endsWith(kEllipsis));
      const QString prefix = out.chopped(kEllipsis.size());
      EXPECT_TRUE(s.startsWith(prefix));
      EXPECT_TRUE(endsOnCharacterBoundary(s, prefix));
      EXPECT_LE(widthOf(out), maximum + 0.01);
    }
  }
}

TEST(LimitLengthString, RoomForTheEllipsisOnlyAndLess) {
  const QString s = QStringLiteral("Window title");
  const double ellipsis = widthOf(kEllipsis);
  EXPECT_EQ(MyMethod::limitLengthString(s, ellipsis, font()), kEllipsis);
  // Not even the ellipsis fits: nothing does.
  EXPECT_EQ(MyMethod::limitLengthString(s, ellipsis / 2, font()), QString());
  EXPECT_EQ(MyMethod::limitLengthString(s, -5, font()), QString());
}

}  // namespace
