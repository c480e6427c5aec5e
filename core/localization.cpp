#include "core/localization.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <mutex>
#include <set>

#include "core/bundle_resources.h"
#include "platform/key_display_notation.h"

namespace core {

namespace {

Q_LOGGING_CATEGORY(lcLocalization, "zentile.core.localization", QtWarningMsg)

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::mutex mutex;
  bool loaded = false;
  Table table;
  // Keys already reported missing from this table; a menu rebuilt on every opening warns once.
  std::set<std::string, std::less<>> reported;
};

State& state() {
  static State s;
  return s;
}

std::optional<Table> readTable(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  if (!doc.isObject()) return std::nullopt;
  Table table;
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.value().isString()) table.emplace(it.key().toStdString(), it.value().toString().toStdString());
  }
  return table;
}

// Called with the mutex held. Before a backend says where the bundle is there is no table yet;
// the next look-up tries again.
void loadFromBundleIfNeeded(State& s) {
  if (s.loaded) return;
  const std::string resources = bundleResourcesPath();
  if (resources.empty()) return;
  s.loaded = true;
  s.table = readTable(resources + "/Localizable.json").value_or(Table());
  s.reported.clear();
}

}  // namespace

// Texts name keys through their glyphs in braces ("Holding {⌘} while dragging"); a look-up answers
// them with the names of the running platform's style: "Command" on the simulated desktop, "Super"
// on X11.
std::optional<std::string> localizedStringIfPresent(std::string_view key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  loadFromBundleIfNeeded(s);
  const auto it = s.table.find(key);
  if (it == s.table.end()) return std::nullopt;
  return platform::keyNamesInStyle(it->second, platform::keyNotationStyle());
}

std::string localizedString(std::string_view key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  loadFromBundleIfNeeded(s);
  const auto it = s.table.find(key);
  if (it != s.table.end()) return platform::keyNamesInStyle(it->second, platform::keyNotationStyle());
  // An empty text rather than the key: a raw key on screen reads as a fault, an empty label less so.
  if (s.reported.emplace(key).second)
    qCWarning(lcLocalization, "no text for the key \"%.*s\" %s", static_cast<int>(key.size()), key.data(),
              s.loaded ? "in the string table" : "(the string table is not read yet)");
  return {};
}

bool loadLocalizationTable(const std::string& path) {
  std::optional<Table> table = readTable(path);
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded = true;
  s.table = table.value_or(Table());
  s.reported.clear();
  return table.has_value();
}

void setLocalizationTable(std::map<std::string, std::string, std::less<>> table) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded = true;
  s.table = std::move(table);
  s.reported.clear();
}

void resetLocalizationTable() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.table.clear();
  s.reported.clear();
}

}  // namespace core
