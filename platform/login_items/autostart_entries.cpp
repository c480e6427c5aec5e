// autostart_entries.cpp: see autostart_entries.h.
#include "platform/login_items/autostart_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/platform_log.h"

namespace platform {

namespace {

// A desktop entry's string value with its escapes (\s \n \t \r \\) undone.
std::string unescapedEntryValue(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\' || i + 1 >= v.size()) {
      out += v[i];
      continue;
    }
    const char c = v[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string escapedEntryValue(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

struct AutostartEntryFacts {
  std::optional<std::string> exec;
  bool hidden = false;
};

// The Exec and Hidden keys of the main group; nothing for a file that cannot be read.
std::optional<AutostartEntryFacts> readAutostartEntry(const QString& path) {
  QFile f(path);
  // An entry is a few lines; a huge file is not one.
  if (f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  AutostartEntryFacts facts;
  bool inMain = false;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const std::string line = raw.trimmed().toStdString();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (!inMain) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (key == "Exec") facts.exec = unescapedEntryValue(value);
    else if (key == "Hidden") facts.hidden = value == "true";
  }
  return facts;
}

}  // namespace

AutostartEntries::AutostartEntries(std::string folder)
    : folder_(folder.empty() ? standardFolder() : std::move(folder)) {}
AutostartEntries::~AutostartEntries() = default;

std::string AutostartEntries::standardFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/autostart";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/autostart";
  return {};
}

std::optional<std::string> AutostartEntries::programOfExec(const std::string& exec) {
  std::size_t i = exec.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  std::string word;
  if (exec[i] == '"') {
    bool closed = false;
    for (++i; i < exec.size(); ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else if (exec[i] == '"') {
        closed = true;
        break;
      } else {
        word += exec[i];
      }
    }
    if (!closed) return std::nullopt;
  } else {
    for (; i < exec.size() && exec[i] != ' '; ++i) word += exec[i];
  }
  // "%%" stands for one percent sign.
  std::string out;
  for (std::size_t j = 0; j < word.size(); ++j) {
    out += word[j];
    if (word[j] == '%' && j + 1 < word.size() && word[j + 1] == '%') ++j;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string AutostartEntries::execForProgram(const std::string& programPath) {
  std::string quoted = "\"";
  for (char c : programPath) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  return quoted + "\"";
}

bool AutostartEntries::commandStarts(const std::string& command, const std::string& programPath) {
  if (command.empty() || command.find('/') != std::string::npos || programPath.empty()) return false;
  const QString found = QStandardPaths::findExecutable(QString::fromStdString(command));
  if (found.isEmpty()) return false;
  std::error_code a, b;
  const auto target = std::filesystem::canonical(found.toStdString(), a);
  const auto program = std::filesystem::canonical(programPath, b);
  return !a && !b && target == program;
}

std::vector<std::string> AutostartEntries::entriesFor(const std::string& programPath) const {
  std::vector<std::string> found;
  if (folder_.empty() || programPath.empty()) return found;
  const QDir dir(QString::fromStdString(folder_));
  for (const QString& name : dir.entryList({"*.desktop"}, QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString path = dir.filePath(name);
    const auto facts = readAutostartEntry(path);
    if (!facts || facts->hidden || !facts->exec) continue;
    const auto program = programOfExec(*facts->exec);
    if (!program) continue;
    if (*program == programPath || commandStarts(*program, programPath)) found.push_back(path.toStdString());
  }
  return found;
}

bool AutostartEntries::isLoginItem(const std::string& programPath) const { return !entriesFor(programPath).empty(); }

int AutostartEntries::insertLoginItem(const std::string& programPath, const std::string& name,
                                      const std::string& fileStem, const std::string& command) {
  if (folder_.empty() || programPath.empty() || fileStem.empty()) return -1;
  // Never a second entry for the same program.
  if (isLoginItem(programPath)) return 0;
  QDir dir(QString::fromStdString(folder_));
  if (!dir.mkpath(".")) {
    qCWarning(lcPlatform) << "the autostart folder" << dir.path() << "cannot be made";
    return -1;
  }
  // A file of that name that starts something else (another copy of the program) stays.
  QString path = dir.filePath(QString::fromStdString(fileStem) + ".desktop");
  for (int n = 2; QFile::exists(path) && n < 100; ++n)
    path = dir.filePath(QString::fromStdString(fileStem) + "-" + QString::number(n) + ".desktop");
  if (QFile::exists(path)) return -1;
  const bool byCommand = commandStarts(command, programPath);
  // A plain command name needs no quotes (a menu entry's own form).
  const bool plain = byCommand && command.find_first_not_of(
                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                      "0123456789._+-") == std::string::npos;
  const std::string exec = plain ? command : byCommand ? execForProgram(command) : execForProgram(programPath);
  const std::string text = "[Desktop Entry]\nType=Application\nName=" + escapedEntryValue(name) +
                           "\nExec=" + escapedEntryValue(exec) +
                           "\nTryExec=" + escapedEntryValue(byCommand ? command : programPath) +
                           "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
      !file.commit()) {
    qCWarning(lcPlatform) << "the autostart entry" << path << "cannot be written:" << file.errorString();
    return -1;
  }
  return 0;
}

int AutostartEntries::removeLoginItem(const std::string& programPath) {
  int status = 0;
  for (const std::string& path : entriesFor(programPath)) {
    if (!QFile::remove(QString::fromStdString(path))) {
      qCWarning(lcPlatform) << "the autostart entry" << path.c_str() << "cannot be removed";
      status = -1;
    }
  }
  return status;
}

std::shared_ptr<void> AutostartEntries::watch(std::function<void()> changed) const {
  auto watcher = std::make_shared<QFileSystemWatcher>();
  const QString folder = QString::fromStdString(folder_);
  QFileSystemWatcher* raw = watcher.get();
  // The folder may not exist yet: its parent tells when it appears. The entries themselves are
  // watched too, since a file written in place changes no listing (its first, empty state does).
  const auto follow = [raw, folder] {
    const QString parent = QFileInfo(folder).path();
    if (QFileInfo::exists(parent) && !raw->directories().contains(parent)) raw->addPath(parent);
    if (!QFileInfo::exists(folder)) return;
    if (!raw->directories().contains(folder)) raw->addPath(folder);
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.desktop"}, QDir::Files | QDir::Hidden))
      if (!raw->files().contains(dir.filePath(name))) raw->addPath(dir.filePath(name));
  };
  follow();
  QObject::connect(raw, &QFileSystemWatcher::directoryChanged, raw, [follow, changed](const QString&) {
    follow();
    changed();
  });
  QObject::connect(raw, &QFileSystemWatcher::fileChanged, raw, [changed](const QString&) { changed(); });
  return watcher;
}

}  // namespace platform
