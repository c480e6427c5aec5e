// The desktop entries in the two bundles start the programs they name: a desktop's menu reads the
// Exec line through the format's two levels of escaping (string value, then quoted argument).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <map>
#include <string>

#include "platform/bundle_identity.h"

namespace {

std::map<std::string, std::string> readDesktopEntry(const std::string& path) {
  std::map<std::string, std::string> entry;
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return entry;
  const QList<QByteArray> lines = f.readAll().split('\n');
  if (lines.isEmpty() || lines.first() != "[Desktop Entry]") return entry;
  for (const QByteArray& line : lines) {
    const int eq = line.indexOf('=');
    if (eq > 0) entry[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
  }
  return entry;
}

// The one quoted argument of an Exec value, unescaped as a desktop would.
std::string execProgram(const std::string& value) {
  std::string unescaped;  // string-value level: "\\" is one backslash
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    unescaped += value[i];
  }
  if (unescaped.size() < 2 || unescaped.front() != '"' || unescaped.back() != '"') return {};
  std::string program;  // quoted-argument level
  for (std::size_t i = 1; i + 1 < unescaped.size(); ++i) {
    if (unescaped[i] == '\\' && i + 2 < unescaped.size()) ++i;
    program += unescaped[i];
  }
  return program;
}

TEST(DesktopEntries, EachBundleHasOneThatStartsItsProgram) {
  struct Case {
    std::string bundle, identifier, name, program;
  };
  const Case cases[] = {
      {ZENTILE_APP_DIR, platform::bundle::kZentileIdentifier, platform::bundle::kZentileName, ZENTILE_PROGRAM},
      {ZENTILE_PREFS_APP_DIR, platform::bundle::kPreferencesIdentifier, platform::bundle::kPreferencesName,
       ZENTILE_PREFERENCES_PROGRAM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = readDesktopEntry(c.bundle + "/Contents/" + c.identifier + ".desktop");
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], c.name);
    EXPECT_FALSE(entry["Comment"].empty());
    const std::string program = execProgram(entry["Exec"]);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program;
  }
}

}  // namespace
