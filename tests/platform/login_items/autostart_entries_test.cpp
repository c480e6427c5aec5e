// The session's autostart entries as login items: the Exec quoting both ways, one entry per
// program however often it is added, entries of other programs and hidden ones left alone, every
// matching entry removed, and a folder that cannot be written reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "platform/login_items/autostart_entries.h"

namespace {

using platform::AutostartEntries;

constexpr const char* kAutostartProgram = "/opt/Zentile.app/Contents/MacOS/Zentile";

class AutostartEntriesTest : public ::testing::Test {
 protected:
  std::string folder() const { return dir.filePath("autostart").toStdString(); }
  void writeEntry(const QString& name, const std::string& body) {
    QDir(dir.path()).mkpath("autostart");
    QFile f(dir.filePath("autostart/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(body));
  }
  QTemporaryDir dir;
};

TEST(AutostartExec, ProgramsRoundTripThroughTheQuoting) {
  for (const std::string& program : {std::string(kAutostartProgram), std::string("/home/a b/Zentile"),
                                     std::string("/x/100%/\"q\"/$HOME/`t`/back\\slash")}) {
    const std::string exec = AutostartEntries::execForProgram(program);
    EXPECT_EQ(AutostartEntries::programOfExec(exec), program) << exec;
  }
  const struct {
    const char* exec;
    std::optional<std::string> program;
  } cases[] = {
      {"/usr/bin/zentile --hidden", "/usr/bin/zentile"},
      {"  \"/a b/c\" %u", "/a b/c"},
      {"/bin/50%%", "/bin/50%"},
      {"\"/unclosed", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AutostartEntries::programOfExec(c.exec), c.program) << c.exec;
}

TEST_F(AutostartEntriesTest, AddingTwiceLeavesOneEntryAndRemovingTakesEveryMatch) {
  AutostartEntries entries(folder());
  EXPECT_FALSE(entries.isLoginItem(kAutostartProgram));
  ASSERT_EQ(entries.insertLoginItem(kAutostartProgram, "Zentile", "org.zentile.Zentile"), 0) << "makes the folder";
  EXPECT_TRUE(entries.isLoginItem(kAutostartProgram));
  ASSERT_EQ(entries.insertLoginItem(kAutostartProgram, "Zentile", "org.zentile.Zentile"), 0);
  EXPECT_EQ(entries.entriesFor(kAutostartProgram).size(), 1U) << "never a second entry";

  // Another copy elsewhere, a hidden entry and an entry the user wrote by hand for this copy.
  writeEntry("other.desktop", "[Desktop Entry]\nType=Application\nExec=/elsewhere/Zentile\n");
  writeEntry("hidden.desktop", std::string("[Desktop Entry]\nExec=") + kAutostartProgram + "\nHidden=true\n");
  writeEntry("by-hand.desktop", std::string("[Desktop Entry]\nName=Z\nExec=") + kAutostartProgram + " --quiet\n");
  EXPECT_EQ(entries.entriesFor(kAutostartProgram).size(), 2U);
  EXPECT_FALSE(entries.isLoginItem("/elsewhere/Zentile/"));

  EXPECT_EQ(entries.removeLoginItem(kAutostartProgram), 0);
  EXPECT_FALSE(entries.isLoginItem(kAutostartProgram));
  EXPECT_TRUE(QFile::exists(dir.filePath("autostart/other.desktop"))) << "another copy's entry stays";
  EXPECT_TRUE(QFile::exists(dir.filePath("autostart/hidden.desktop")));
  EXPECT_TRUE(entries.isLoginItem("/elsewhere/Zentile"));
  EXPECT_EQ(entries.removeLoginItem(kAutostartProgram), 0) << "nothing left to remove";
}

TEST_F(AutostartEntriesTest, AnEntryNamedLikeOursForAnotherCopyIsKeptBeside) {
  writeEntry("org.zentile.Zentile.desktop", "[Desktop Entry]\nExec=/elsewhere/Zentile\n");
  AutostartEntries entries(folder());
  ASSERT_EQ(entries.insertLoginItem(kAutostartProgram, "Zentile", "org.zentile.Zentile"), 0);
  EXPECT_EQ(entries.entriesFor(kAutostartProgram),
            std::vector<std::string>{dir.filePath("autostart/org.zentile.Zentile-2.desktop").toStdString()});
  EXPECT_TRUE(entries.isLoginItem("/elsewhere/Zentile"));
}

// An installed copy: bin/zentile links to the program. The entry starts the command by name with a
// TryExec (skipped once the package is gone) and still counts as this program's; a command that
// leads elsewhere, or none on the search path, leaves the program's own path in the entry, and in
// its TryExec.
TEST_F(AutostartEntriesTest, AnInstalledCopyIsStartedByItsCommandWithATryExec) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("root/libexec") && QDir(dir.path()).mkpath("root/bin"));
  const std::string program = dir.filePath("root/libexec/Zentile").toStdString();
  const std::string other = dir.filePath("root/libexec/Other").toStdString();
  for (const std::string& file : {program, other}) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ASSERT_TRUE(QFile::link("../libexec/Zentile", dir.filePath("root/bin/zentile")));
  ASSERT_TRUE(QFile::link("../libexec/Other", dir.filePath("root/bin/other")));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir.filePath("root/bin").toUtf8() + ":" + path);
  const auto entryText = [&] {
    QFile f(dir.filePath("autostart/org.zentile.Zentile.desktop"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  };
  // A build's own path (a clone's) is tried as the command is: the entry is skipped once it is gone.
  const std::string byPath = "\nExec=" + AutostartEntries::execForProgram(program) + "\nTryExec=" + program + "\n";
  const struct {
    const char* command;
    std::string exec;
  } cases[] = {
      {"zentile", "\nExec=zentile\nTryExec=zentile\n"},
      {"other", byPath},
      {"not-on-the-path", byPath},
      {"", byPath},
  };
  AutostartEntries entries(folder());
  for (const auto& c : cases) {
    ASSERT_EQ(entries.insertLoginItem(program, "Zentile", "org.zentile.Zentile", c.command), 0) << c.command;
    const std::string text = entryText();
    EXPECT_NE(text.find(c.exec), std::string::npos) << c.command << ": " << text;
    EXPECT_EQ(text.find("TryExec="), text.rfind("TryExec=")) << c.command << ": one TryExec: " << text;
    EXPECT_TRUE(entries.isLoginItem(program)) << c.command;
    EXPECT_FALSE(entries.isLoginItem(other)) << c.command;
    EXPECT_EQ(entries.removeLoginItem(program), 0) << c.command;
    EXPECT_EQ(entryText(), "") << c.command << ": removed";
  }
  qputenv("PATH", path);
}

TEST_F(AutostartEntriesTest, AFolderThatCannotBeWrittenFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  QDir(dir.path()).mkpath("autostart");
  ASSERT_EQ(::chmod(folder().c_str(), 0500), 0);
  AutostartEntries entries(folder());
  EXPECT_EQ(entries.insertLoginItem(kAutostartProgram, "Zentile", "org.zentile.Zentile"), -1);
  EXPECT_FALSE(entries.isLoginItem(kAutostartProgram));
  ::chmod(folder().c_str(), 0700);
}

TEST_F(AutostartEntriesTest, AFileWhereTheFolderShouldBeFails) {
  QFile blocker(dir.filePath("autostart"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  AutostartEntries entries(folder());
  EXPECT_EQ(entries.insertLoginItem(kAutostartProgram, "Zentile", "org.zentile.Zentile"), -1);
  EXPECT_FALSE(entries.isLoginItem(kAutostartProgram));
}

}  // namespace
