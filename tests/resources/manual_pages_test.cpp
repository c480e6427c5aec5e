// The manual pages against what else says the same: zentile(1)'s LIMITS say only what the README
// says of this platform's limits (each of its sentences stands in the README's text), and each
// page's OPTIONS are the options its program's --help lists, described alike.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <string>

#include "platform/bundle_identity.h"

namespace {

QString sourceText(const QString& path) {
  QFile f(QStringLiteral(ZENTILE_SOURCE_ROOT "/") + path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lines of a manual page's section `name`, up to the next section.
QStringList manualSection(const QString& page, const QString& name) {
  QStringList lines;
  bool in = false;
  for (const QString& line : page.split('\n')) {
    if (line.startsWith(QStringLiteral(".SH "))) {
      in = line.mid(4).trimmed() == name;
      continue;
    }
    if (in) lines << line;
  }
  return lines;
}

// A line of roff as it reads: its font macro's words (".BR \-h ", " \-\-help" gives "-h, --help")
// and its escapes undone.
QString readText(QString line) {
  if (line.startsWith(QStringLiteral(".B ")) || line.startsWith(QStringLiteral(".I ")) ||
      line.startsWith(QStringLiteral(".BR ")) || line.startsWith(QStringLiteral(".RB ")) ||
      line.startsWith(QStringLiteral(".IR ")) || line.startsWith(QStringLiteral(".RI "))) {
    line = line.section(' ', 1);
    QString joined;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\"([^\"]*)\"|(\\S+)")).globalMatch(line))
      joined += m.captured(1).isNull() ? m.captured(2) : m.captured(1);
    line = joined;
  }
  line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  line.replace(QStringLiteral("\\(lq"), QStringLiteral("\u201c"))
      .replace(QStringLiteral("\\(rq"), QStringLiteral("\u201d"));
  line.replace(QStringLiteral("\\[u2026]"), QStringLiteral("\u2026"));
  return line;
}

QString collapsed(QString text) {
  return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

TEST(ManualPages, TheLimitsSayWhatTheReadmeSays) {
  const QString readme = collapsed(sourceText(QStringLiteral("README.md")).remove('`'));
  ASSERT_FALSE(readme.isEmpty());
  const QStringList limits = manualSection(sourceText(QStringLiteral("packaging/zentile.1")), QStringLiteral("LIMITS"));
  ASSERT_FALSE(limits.isEmpty()) << "zentile(1) has a LIMITS section";
  QString text;
  for (const QString& line : limits) {
    ASSERT_TRUE(!line.startsWith('.') || line == QStringLiteral(".PP"))
        << "LIMITS is plain text: " << line.toStdString();
    text += ' ' + readText(line == QStringLiteral(".PP") ? QString() : line);
  }
  // Sentences end at a stop before a capital; each is a run of the README's text, its first letter
  // in either case, its stop the README's or a cut.
  const QStringList sentences =
      collapsed(text).split(QRegularExpression(QStringLiteral("(?<=\\.)\\s+(?=[A-Z])")), Qt::SkipEmptyParts);
  EXPECT_GE(sentences.size(), 5);
  for (QString sentence : sentences) {
    if (sentence.endsWith('.')) sentence.chop(1);
    const QString lowered = sentence.left(1).toLower() + sentence.mid(1);
    EXPECT_TRUE(readme.contains(sentence) || readme.contains(lowered))
        << "zentile(1)'s LIMITS say what the README does not: " << sentence.toStdString();
  }
}

TEST(ManualPages, EachPageListsTheOptionsItsProgramTakes) {
  const struct {
    const char* program;
    const char* page;
  } programs[] = {{ZENTILE_PROGRAM, "packaging/zentile.1"},
                  {ZENTILE_PREFERENCES_PROGRAM, "packaging/zentile-preferences.1"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.page);
    QProcess help;
    help.start(QString::fromUtf8(p.program), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(20000));
    // "  -h, --help     show a summary of the options and end"
    QStringList listed;
    for (const QString& line : QString::fromLocal8Bit(help.readAllStandardOutput()).split('\n')) {
      const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^  (-\\S.*?)  +(\\S.*)$")).match(line);
      if (m.hasMatch()) listed << m.captured(1) + " | " + m.captured(2).left(1).toUpper() + m.captured(2).mid(1) + ".";
    }
    EXPECT_EQ(listed.size(), 2) << listed.join('\n').toStdString();
    // Each .TP entry: its tag line, then its text up to the next entry or paragraph.
    QStringList documented;
    const QStringList lines = manualSection(sourceText(QString::fromUtf8(p.page)), QStringLiteral("OPTIONS"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] != QStringLiteral(".TP")) continue;
      QString what;
      for (qsizetype j = i + 2; j < lines.size() && !lines[j].startsWith('.'); ++j) what += ' ' + readText(lines[j]);
      documented << readText(lines[i + 1]) + " | " + collapsed(what);
    }
    EXPECT_EQ(documented, listed);
  }
}

}  // namespace
