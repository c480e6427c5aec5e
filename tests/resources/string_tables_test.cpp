// The shipped English string tables against the keys the code looks up.
//
// Each module that looks texts up keeps the list of its keys beside its code, as `core::TextKey`
// constants (the key and how many "%@" arguments its text is filled with) that its call sites use:
// core/core_texts.h, settings/settings_texts.h, ui/ui_texts.h. kRegistries below gathers those
// lists and says which program's table must hold them: Zentile's, the settings application's, or
// both for the layers both programs link and call (core utilities, shared widgets).
//
// A change that looks up a new text:
//   1. adds a `TextKey` constant for it to its module's texts header (or, for keys built from a
//      table such as the hot-key display names, makes the module's list walk that table) and uses
//      that constant at the call site;
//   2. for a module without such a header yet (a feature folder, the settings application), adds
//      `<module>_texts.h` with a function returning its keys, and one row to kRegistries here;
//   3. writes the English text into resources/zentile/Localizable.json and/or
//      resources/preferences/Localizable.json, with exactly as many placeholders as arguments.
// The sources are read too: a look-up by a literal key, a key made on the spot or an alert button's
// literal text fails with its file and line, and so does a key constant that no list gathers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/panels/update_alert.h"
#include "app/recently_minimised/recently_minimised_texts.h"
#include "app/script_runs/script_run_texts.h"
#include "app/settings_link/settings_link_texts.h"
#include "app/status_menu/no_tray_texts.h"
#include "core/core_texts.h"
#include "core/keys/key_notation.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/input/overlay_gestures.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "features/split_assist/split_assist_texts.h"
#include "features/tweak/tweak_texts.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_list/actions/list_menus.h"
#include "features/window_list/controls/control_app_texts.h"
#include "features/window_list/controls/list_control_texts.h"
#include "features/window_list/input/list_mouse_gestures.h"
#include "features/window_list/window_list_texts.h"
#include "features/window_operation/preset_view/preset_parameter_view.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/key_display_notation.h"
#include "platform/keys.h"
#include "preferences/desktop_windows/dw_gesture_panes.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/general_texts.h"
#include "preferences/hot_corners/hc_texts.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/mouse_trigger/mo_texts.h"
#include "preferences/preferences_texts.h"
#include "preferences/switch_window/sw_texts.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "preferences/window_list/wl_controller_pane.h"
#include "preferences/window_list/wl_exclusion_pane.h"
#include "preferences/window_list/wl_gesture_pane.h"
#include "preferences/window_list/wl_key_assign_texts.h"
#include "preferences/window_list/wl_preview_items.h"
#include "preferences/window_list/wl_search_texts.h"
#include "preferences/window_list/wl_trackpad_pane.h"
#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "preferences/window_manager/window_snap_texts.h"
#include "preferences/window_operation/tweak_gesture_pane.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/settings_texts.h"
#include "tests/support/log_capture.h"
#include "ui/ui_texts.h"

namespace {

enum Program : unsigned { kZentile = 1, kPreferences = 2, kBoth = kZentile | kPreferences };

struct Registry {
  const char* module;
  std::vector<core::TextKey> (*keys)();
  unsigned programs;
};

const Registry kRegistries[] = {
    {"core utilities", core::texts::sharedUtilityTextKeys, kBoth},
    {"core model", core::texts::modelTextKeys, kZentile},
    {"settings object", settings::texts::settingsTextKeys, kZentile},
    {"hot-key display names", settings::hotKeyDisplayNameTextKeys, kZentile},
    {"double-press key names", settings::doublePressKeyNameTextKeys, kZentile},
    {"shared widgets", ui::texts::uiTextKeys, kBoth},
    {"script and workflow runs", app::texts::scriptRunTextKeys, kZentile},
    {"window operation engine", WindowOperation::texts::windowOperationTextKeys, kZentile},
    {"frame editor view", WindowOperation::presetParameterViewTextKeys, kBoth},
    {"window list", window_list::texts::windowListTextKeys, kZentile},
    {"window list's recent-use separators", window_list::texts::listSeparatorTextKeys, kBoth},
    {"window list's menus", window_list::texts::listMenuTextKeys, kZentile},
    {"window list's gestures", window_list::mouseGestureTextKeys, kZentile},
    {"window list's control row", window_list::texts::controlRowTextKeys, kZentile},
    {"window list's application controls", window_list::texts::controlAppTextKeys, kZentile},
    {"desktop windows", desktop_windows::texts::desktopWindowsTextKeys, kZentile},
    {"desktop windows' display headers", desktop_windows::texts::desktopWindowsViewTextKeys, kBoth},
    {"application tools", app_tools::texts::appToolsTextKeys, kZentile},
    {"split assist's panels", split_assist::texts::splitAssistTextKeys, kBoth},
    {"menu-bar tools", menu_bar::texts::menuBarTextKeys, kZentile},
    {"tweak overlay", tweak::texts::tweakTextKeys, kZentile},
    {"tweak overlay's gestures", tweak::tweakGestureTextKeys, kZentile},
    {"application shell", app::texts::appTextKeys, kZentile},
    {"shell's helpers of the settings object", app::texts::settingsLinkTextKeys, kZentile},
    {"update alert", app::texts::updateAlertTextKeys, kZentile},
    {"recently minimised windows", app::texts::recentlyMinimisedTextKeys, kZentile},
    {"the message without a tray", app::texts::noTrayTextKeys, kZentile},
    {"settings application", preferences::texts::preferencesTextKeys, kPreferences},
    {"settings application's Snap page and snap sheet", preferences::texts::windowSnapTextKeys, kPreferences},
    {"settings application's Modifier Key Twice and scrolling pages", preferences::texts::modifierScrollTextKeys,
     kPreferences},
    {"settings application's Window List mouse-gesture page", preferences::wlMouseGestureTextKeys, kPreferences},
    {"settings application's Window List trackpad page", preferences::wlTrackpadGestureTextKeys, kPreferences},
    {"settings application's Window List exclusion page", preferences::wlExclusionTextKeys, kPreferences},
    {"settings application's Window List controller page", preferences::wlControllerTextKeys, kPreferences},
    {"settings application's Window List appearance page", preferences::wlAppearanceTextKeys, kPreferences},
    {"settings application's recorders, lists and picker", preferences::texts::recordingTextKeys, kPreferences},
    {"settings application's window operation hot-key list", preferences::windowOperationHotKeyListTextKeys,
     kPreferences},
    {"settings application's general, list and Others pages", preferences::texts::generalPagesTextKeys, kPreferences},
    {"settings application's window list hot keys and conditions", preferences::texts::windowListBasicTextKeys,
     kPreferences},
    {"settings application's in-list key sheet", preferences::texts::wlKeyAssignTextKeys, kPreferences},
    {"settings application's search page and command list", preferences::texts::wlSearchTextKeys, kPreferences},
    {"settings application's window list preview", preferences::texts::wlPreviewTextKeys, kPreferences},
    {"settings application's Desktop Windows pages", preferences::texts::desktopWindowsPaneTextKeys, kPreferences},
    {"settings application's Mouse Trigger pages", preferences::texts::mouseTriggerPaneTextKeys, kPreferences},
    {"settings application's Hot Corner pages", preferences::texts::hotCornerPaneTextKeys, kPreferences},
    {"settings application's Switch Window, Mouse Cursor and Stage Manager pages",
     preferences::texts::switchWindowPaneTextKeys, kPreferences},
    {"settings application's window operation pages", preferences::texts::windowOperationPaneTextKeys, kPreferences},
    {"settings application's tweak gesture page", preferences::tweakGestureTextKeys, kPreferences},
};

using Table = std::map<std::string, std::string>;

// The shipped table of a program; a member that is not text fails the test.
Table shippedTable(const char* program) {
  const QString path = QStringLiteral(ZENTILE_RESOURCES_DIR "/%1/Localizable.json").arg(program);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString() << ": " << error.errorString().toStdString();
  EXPECT_TRUE(doc.isObject()) << path.toStdString();
  Table table;
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    EXPECT_TRUE(it.value().isString()) << program << ": " << it.key().toStdString() << " is not a text";
    table[it.key().toStdString()] = it.value().toString().toStdString();
  }
  return table;
}

// How many arguments a text takes: "%@" in turn, or "%1$@", "%2$@", ... each at least once; "%%"
// is a percent sign. Nothing for a text the formatter would show wrongly (a lone "%", "%d", a mix
// of both kinds, or a positional gap).
std::optional<int> argumentCount(const std::string& text) {
  int sequential = 0;
  std::vector<bool> positions;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return std::nullopt;
    const char next = text[i + 1];
    if (next == '%') {
      ++i;
    } else if (next == '@') {
      ++sequential;
      ++i;
    } else {
      std::size_t j = i + 1;
      std::size_t position = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') position = position * 10 + (text[j++] - '0');
      if (j == i + 1 || position == 0 || j + 1 >= text.size() || text[j] != '$' || text[j + 1] != '@')
        return std::nullopt;
      if (positions.size() < position) positions.resize(position, false);
      positions[position - 1] = true;
      i = j + 1;
    }
  }
  if (positions.empty()) return sequential;
  if (sequential > 0) return std::nullopt;
  for (bool used : positions)
    if (!used) return std::nullopt;
  return static_cast<int>(positions.size());
}

TEST(StringTablesTest, ArgumentCountReadsTheFormatterPlaceholders) {
  struct Case {
    const char* text;
    std::optional<int> count;
  } cases[] = {
      {"Window List", 0},
      {"100%% done", 0},
      {"“%@” does not exist.", 1},
      {"%@ and “%@”", 2},
      {"%2$@ after %1$@", 2},
      {"%1$@ twice %1$@", 1},
      {"50% off", std::nullopt},
      {"%d windows", std::nullopt},
      {"%@ and %2$@", std::nullopt},
      {"%2$@ alone", std::nullopt},
      {"trailing %", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(argumentCount(c.text), c.count) << c.text;
}

TEST(StringTablesTest, EveryLookedUpKeyHasItsTextInTheTableOfEachProgramThatRunsIt) {
  const std::pair<Program, Table> tables[] = {{kZentile, shippedTable("zentile")},
                                              {kPreferences, shippedTable("preferences")}};
  for (const Registry& registry : kRegistries) {
    const std::vector<core::TextKey> keys = registry.keys();
    EXPECT_FALSE(keys.empty()) << registry.module;
    for (const auto& [program, table] : tables) {
      if (!(registry.programs & program)) continue;
      const char* programName = program == kZentile ? "Zentile" : "Zentile Preferences";
      for (const core::TextKey& key : keys) {
        const auto it = table.find(std::string(key.key));
        if (it == table.end()) {
          ADD_FAILURE() << programName << " has no text for \"" << key.key << "\" (" << registry.module << ")";
          continue;
        }
        EXPECT_FALSE(it->second.empty()) << programName << ": " << key.key;
        EXPECT_EQ(argumentCount(it->second), std::optional<int>(key.arguments))
            << programName << ": \"" << key.key << "\" reads \"" << it->second << "\"";
      }
    }
  }
}

// A source file with its comments blanked out (strings kept, line breaks kept), so that what a
// comment says about a look-up is not taken for one.
std::string withoutComments(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size();) {
    if (out.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(out[i - 1])))) {
      // A raw string: R"delimiter( ... )delimiter".
      const std::size_t open = out.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + out.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = out.find(close, open);
      i = end == std::string::npos ? out.size() : end + close.size();
    } else if (out[i] == '"' || (out[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(out[i - 1]))))) {
      // A string or a character (not a digit separator, 500'000).
      const char quote = out[i++];
      while (i < out.size() && out[i] != quote && out[i] != '\n') i += out[i] == '\\' ? 2 : 1;
      ++i;
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const std::size_t end = out.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

struct SourceFile {
  std::string path;  // from the source root, "preferences/hot_corners/hc_basic_pane.cpp"
  std::string code;  // without comments
};

// The program code of both programs, the layers they are built from.
std::vector<SourceFile> programSources() {
  std::vector<SourceFile> files;
  const QString root = QStringLiteral(ZENTILE_SOURCE_ROOT);
  for (const char* layer : {"app", "core", "features", "platform", "preferences", "settings", "ui"}) {
    QDirIterator it(root + "/" + layer, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      files.push_back({QDir(root).relativeFilePath(path).toStdString(), withoutComments(file.readAll().toStdString())});
    }
  }
  return files;
}

TEST(StringTablesTest, SourceReadingSkipsCommentsButNotStrings) {
  EXPECT_EQ(withoutComments("a(\"//x\"); // b\nc /* d\ne */ f"), "a(\"//x\");     \nc     \n     f");
  EXPECT_EQ(withoutComments("R\"js(// kept)js\" // gone"), "R\"js(// kept)js\"        ");
  EXPECT_EQ(withoutComments("'\"' // gone"), "'\"'        ");
  EXPECT_EQ(withoutComments("500'000; // gone"), "500'000;        ");
}

// Every text the code looks up is named by a key constant that a list gathers for the table of the
// program its layer runs in (the settings application's, Zentile's, or either for the shared
// layers): no look-up by a literal key or by a key made on the spot, no alert button with a literal
// text, no constant the string-table check above never sees.
TEST(StringTablesTest, TheCodeLooksTextsUpOnlyThroughListedKeyConstants) {
  const std::vector<SourceFile> sources = programSources();
  ASSERT_GT(sources.size(), 100u) << ZENTILE_SOURCE_ROOT;
  std::map<std::string, unsigned> gathered;
  for (const Registry& registry : kRegistries)
    for (const core::TextKey& key : registry.keys()) gathered[std::string(key.key)] |= registry.programs;
  // `TextKey kName{"key"}`; a table `TextKey kNames[n] = {...};` or `std::array<TextKey, n> kNames = {...};`.
  const QRegularExpression single(QStringLiteral(R"re(\bTextKey\s+(\w+)\s*\{\s*"([^"]*)")re"));
  const QRegularExpression table(QStringLiteral(
      R"re(\b(?:TextKey\s+(\w+)\s*\[[^\]]*\]|std::array<\s*(?:core::)?TextKey\s*,[^>]*>\s+(\w+))\s*=\s*\{([^;]*)\};)re"));
  const QRegularExpression tableKey(QStringLiteral(R"re(\{\s*"([^"]*)")re"));
  const QRegularExpression literalUse(QStringLiteral(
      R"re(\b(localizedString|localizedStringIfPresent|localizedFormat)\s*\(\s*"|\bTextKey\s*[{(]\s*"|\bbuttons\s*=\s*\{\s*")re"));
  std::size_t constants = 0;
  for (const SourceFile& file : sources) {
    const unsigned program = file.path.rfind("preferences/", 0) == 0                                   ? kPreferences
                             : file.path.rfind("app/", 0) == 0 || file.path.rfind("features/", 0) == 0 ? kZentile
                                                                                                       : kBoth;
    QString code = QString::fromStdString(file.code);
    const auto lineAt = [&code](qsizetype offset) { return 1 + static_cast<int>(code.left(offset).count('\n')); };
    const auto expectGathered = [&](const QString& name, const QString& key, qsizetype at) {
      if (key.isEmpty()) return;  // a table's row without a text
      ++constants;
      const auto found = gathered.find(key.toStdString());
      EXPECT_TRUE(found != gathered.end() && (found->second & program) != 0)
          << file.path << ":" << lineAt(at) << ": " << name.toStdString() << " (\"" << key.toStdString()
          << "\") is in no list of "
          << (program == kPreferences ? "the settings application"
              : program == kZentile   ? "Zentile"
                                      : "either program");
    };
    for (auto it = single.globalMatch(code); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      expectGathered(m.captured(1), m.captured(2), m.capturedStart());
    }
    // A table's entries are constants too; blanked out (lines kept) before looking for keys made on the spot.
    QString rest = code;
    for (auto it = table.globalMatch(code); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
      for (auto k = tableKey.globalMatch(m.captured(3)); k.hasNext();)
        expectGathered(name, k.next().captured(1), m.capturedStart());
      for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
        if (rest[i] != '\n') rest[i] = ' ';
    }
    for (auto it = literalUse.globalMatch(rest); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      ADD_FAILURE() << file.path << ":" << lineAt(m.capturedStart())
                    << ": a text by its literal key or text, not by a listed key constant ("
                    << m.captured(0).toStdString() << ")";
    }
  }
  EXPECT_GT(constants, 1000u) << "the key constants were read";
}

// The features' views that Zentile Preferences draws its previews with (the split assist's
// toolbar, the grid's cells, the corner badges) look their texts up in whichever program runs them:
// every key constant such a file uses, its own or from a header it includes, is gathered for both.
TEST(StringTablesTest, TheViewsBothProgramsDrawWithFindTheirTextsInBothTables) {
  const QStringList shared = QStringLiteral(ZENTILE_PREFERENCES_FEATURE_SOURCES).split(',', Qt::SkipEmptyParts);
  ASSERT_TRUE(shared.contains("features/split_assist/panels/assist_panels.cpp")) << ZENTILE_PREFERENCES_FEATURE_SOURCES;
  std::map<std::string, unsigned> gathered;
  for (const Registry& registry : kRegistries)
    for (const core::TextKey& key : registry.keys()) gathered[std::string(key.key)] |= registry.programs;
  const QRegularExpression single(QStringLiteral(R"re(\bTextKey\s+(\w+)\s*\{\s*"([^"]*)")re"));
  const QRegularExpression table(QStringLiteral(
      R"re(\b(?:TextKey\s+(\w+)\s*\[[^\]]*\]|std::array<\s*(?:core::)?TextKey\s*,[^>]*>\s+(\w+))\s*=\s*\{([^;]*)\};)re"));
  const QRegularExpression tableKey(QStringLiteral(R"re(\{\s*"([^"]*)")re"));
  const QRegularExpression include(QStringLiteral(R"re(#include\s+"([^"]+)")re"));
  // Each file's key constants: name and key.
  std::map<std::string, std::vector<std::pair<QString, std::string>>> declared;
  std::map<std::string, QString> code;
  for (const SourceFile& file : programSources()) {
    const QString text = QString::fromStdString(file.code);
    code[file.path] = text;
    for (auto it = single.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      declared[file.path].emplace_back(m.captured(1), m.captured(2).toStdString());
    }
    for (auto it = table.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
      for (auto k = tableKey.globalMatch(m.captured(3)); k.hasNext();)
        declared[file.path].emplace_back(name, k.next().captured(1).toStdString());
    }
  }
  std::size_t checked = 0;
  for (const QString& path : shared) {
    const auto self = code.find(path.toStdString());
    ASSERT_TRUE(self != code.end()) << path.toStdString();
    std::vector<std::string> from{self->first};
    for (auto it = include.globalMatch(self->second); it.hasNext();)
      from.push_back(it.next().captured(1).toStdString());
    for (const std::string& header : from)
      for (const auto& [name, key] : declared[header]) {
        if (key.empty() || !self->second.contains(QRegularExpression("\\b" + name + "\\b"))) continue;
        ++checked;
        const auto found = gathered.find(key);
        EXPECT_TRUE(found != gathered.end() && found->second == kBoth)
            << self->first << " uses " << name.toStdString() << " (\"" << key << "\", " << header
            << "), which only one program's table is held to hold";
      }
  }
  EXPECT_GT(checked, 5u) << "the shared views' key constants were read";
}

TEST(StringTablesTest, GatheringHoldsEveryHotKeyNameAndOperationTitle) {
  std::set<std::string> gathered;
  for (const Registry& registry : kRegistries)
    for (const core::TextKey& key : registry.keys()) gathered.insert(std::string(key.key));

  for (std::string_view row : settings::hotKeyDisplayNameRows())
    EXPECT_TRUE(gathered.count(settings::hotKeyIdentifier(row) + std::string(settings::kHotKeyNameLocalizationSuffix)))
        << row;
  for (const auto& entry : MyMethod::operationCatalogue()) EXPECT_TRUE(gathered.count(entry.titleKey)) << entry.number;
  for (const auto& entry : MyMethod::menuTagsWithoutOperation())
    EXPECT_TRUE(gathered.count(entry.titleKey)) << entry.tag;
}

// Texts name keys in words only through their glyphs in braces, so that X11 users read Ctrl, Alt,
// Super, Enter and Esc where the simulated desktop reads Control, Option, Command, Return and
// Escape: a key's word written out ("Holding Command while dragging", "Left Alt (⌥):") or a brace
// that is neither a key nor a glyph mark ("{Option}") fails.
TEST(StringTablesTest, TextsNameKeysThroughTheNotationOfThePlatform) {
  const QRegularExpression keyWords(QString::fromUtf8(
      "\\b(Left|Right|left|right|Holding|while|of|with|and) (Control|Option|Command|Shift|Alt|Super|Ctrl)\\b"
      "|\\b(Control|Option|Command|Shift|Ctrl|Alt|Super)[- ](click|key|Return|Enter|drag)"
      "|\\b(Return|Escape|Esc|Backspace)\\b|[⌃⌥⇧⌘]|^(Control|Option|Command|Shift)$"));
  // Shown only beside the glyph where the platform writes glyphs; the last is a search command.
  const std::set<std::string> besideTheGlyph = {"controlKeyNameString", "optionKeyNameString", "shiftKeyNameString",
                                                "commandKeyNameString",
                                                "commandColumnString_PWLCommandListViewController"};
  const QRegularExpression brace(QStringLiteral("\\{([^{}]*)\\}"));
  const QRegularExpression glyphMark(QString::fromUtf8("^ \\([⌃⌥⇧⌘]+\\)$"));
  for (const char* program : {"zentile", "preferences"}) {
    for (const auto& [key, text] : shippedTable(program)) {
      const QString qtext = QString::fromStdString(text);
      QString outside = qtext;
      for (auto it = brace.globalMatch(qtext); it.hasNext();) {
        const QString token = it.next().captured(1);
        EXPECT_TRUE(platform::isKeyNameToken(token.toStdString()) || glyphMark.match(token).hasMatch())
            << program << ": \"" << key << "\" has the brace {" << token.toStdString() << "}";
      }
      outside.remove(brace);
      EXPECT_FALSE(outside.contains('{') || outside.contains('}')) << program << ": \"" << key << "\" reads " << text;
      if (besideTheGlyph.count(key)) continue;
      EXPECT_FALSE(keyWords.match(outside).hasMatch())
          << program << ": \"" << key << "\" names a key in words: " << text;
    }
  }
}

// The look-up answers with the running platform's names, and formats fill in after it: a file name
// with braces stays as it is.
TEST(StringTablesTest, LookUpsNameTheKeysAsThePlatformDoes) {
  ASSERT_TRUE(core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/preferences/Localizable.json"));
  struct Case {
    const char* key;
    const char* glyphs;
    const char* linux;
  };
  const Case cases[] = {
      {"trackingAdjacentDisableString_PWOWindowSnapViewController",
       "Holding Command while dragging leaves the adjacent windows alone",
       "Holding Super while dragging leaves the adjacent windows alone"},
      {"leftOptionString_PModifierFlagDoublePressViewController", "Left Option (⌥):", "Left Alt:"},
      {"tooltipString_PKeyAssignView",
       "Click, then press the key to assign. Control-click or right-click to restore the default.",
       "Click, then press the key to assign. Ctrl-click or right-click to restore the default."},
      {"enterShiftString_PWLKeyAssignListViewController",
       "Shift-Return moves the selected window to the current desktop",
       "Shift-Enter moves the selected window to the current desktop"},
      {"favoriteItemHideEditString_PAppMenuBarViewController", "Show the edit item only while Option is held",
       "Show the edit item only while Alt is held"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::localizedString(c.key), c.glyphs);
    platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
    EXPECT_EQ(core::localizedString(c.key), c.linux);
    EXPECT_EQ(core::localizedStringIfPresent(c.key), std::optional<std::string>(c.linux));
    platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
  }

  ASSERT_TRUE(core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/zentile/Localizable.json"));
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  const std::string informative = core::localizedFormat(
      settings::texts::kDoublePressAlertInformativeFormat,
      {core::localizedString("leftRightCommandString_resetModifierFlagDoublePress_PreferencesController"),
       "/home/a/{⌘}.sh"});
  EXPECT_NE(informative.find("Left and Right Super"), std::string::npos) << informative;
  EXPECT_NE(informative.find("/home/a/{⌘}.sh"), std::string::npos) << informative;
  platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
  core::resetLocalizationTable();
}

// With Zentile's shipped table the real look-ups find every text they ask for: none is missing
// (no warning) and formats come out filled.
TEST(StringTablesTest, ZentileLookUpsFindTheirTextsInTheShippedTable) {
  ASSERT_TRUE(core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/zentile/Localizable.json"));
  zentile_test::LogCapture warnings("zentile.core.localization");

  for (std::string_view row : settings::hotKeyDisplayNameRows()) {
    const auto name = settings::shortCutHotKeyNameForIdentifier(settings::hotKeyIdentifier(row));
    ASSERT_TRUE(name.has_value()) << row;
    EXPECT_FALSE(name->empty()) << row;
  }
  for (std::int64_t tag = 100; tag <= 210; ++tag) MyMethod::windowOperationTitle(tag);
  for (std::int64_t number = 0; number <= 290; ++number)
    MyMethod::windowOperationTitleForResizeRepositionNumber(number);
  EXPECT_EQ(MyMethod::windowOperationTitle(180), MyMethod::windowOperationTitle(103) + " \u2756");
  EXPECT_FALSE(MyMethod::keyGlyphForKeyEquivalent(" ").empty());

  const auto preset = [](const std::string& title) {
    return [title](const std::string&) -> std::optional<std::string> { return title; };
  };
  const std::string titled = *settings::hotKeyOwnerName("Zentile.hotkey.windowOperationPresetItem1", preset("Wide"));
  EXPECT_NE(titled.find("Wide"), std::string::npos) << titled;
  EXPECT_FALSE(settings::hotKeyOwnerName("Zentile.hotkey.windowOperationPresetItem1", preset(""))->empty());
  const std::string sentence =
      settings::hotKeyAlreadyUsedSentence(platform::kVK_ANSI_F, platform::kModifierControl | platform::kModifierCommand,
                                          settings::shortCutHotKeyNameForIdentifier("Zentile.hotkey.windowList"));
  EXPECT_EQ(sentence.rfind("\u201C\u2303\u2318F\u201D", 0), 0u) << sentence;
  EXPECT_NE(sentence.find("Window List"), std::string::npos) << sentence;
  EXPECT_FALSE(settings::hotKeyOwnerText(std::nullopt).empty());

  // The double-press alert names the key before the file.
  const std::string informative =
      core::localizedFormat(settings::texts::kDoublePressAlertInformativeFormat, {"Left Option", "/Users/a/Run.app"});
  EXPECT_LT(informative.find("Left Option"), informative.find("/Users/a/Run.app")) << informative;

  EXPECT_EQ(warnings.lines, std::vector<std::string>());
  core::resetLocalizationTable();
}

// One thing has one name wherever a person meets it: the status menu, the settings sidebar and the
// hot-key names (the alerts and lists that name a hot key) say the same words for the same action,
// as the menus' placeholders and the pages that name the list's orders do.
TEST(StringTablesTest, TheStatusMenuThePagesAndTheHotKeysNameOneThingAlike) {
  const Table zentile = shippedTable("zentile");
  const Table preferences = shippedTable("preferences");
  const std::string hotKey = "_shortCutHotKeyNameForIdentifier_PreferencesController";
  struct Case {
    const Table& leftTable;
    std::string left;
    const Table& rightTable;
    std::string right;
  } cases[] = {
      {zentile, "windowListMenuItemTitle", preferences, "windowListString"},
      {zentile, "desktopWindowsMenuItemTitle", preferences, "desktopWindowsString"},
      {zentile, "windowOperationAssistMenuItemTitle", preferences, "splitAssistString"},
      {zentile, "favoriteWindowSuperMenuItemTitle", preferences, "favoriteWindowString"},
      {zentile, "deactivateAppMenuItemTitle", preferences, "switchActiveAppString"},
      {zentile, "dockMenuItemTitle", preferences, "hideShowDockString"},
      {zentile, "autoResizeRepositionMenuItemTitle", preferences, "adjustWindowsString"},
      {zentile, "Zentile.hotkey.favoriteWindow" + hotKey, preferences, "favoriteWindowString"},
      {zentile, "Zentile.hotkey.hideMouseCursor" + hotKey, preferences, "hideMouseCursorString"},
      {zentile, "Zentile.hotkey.warpMouseCursor" + hotKey, preferences, "warpMouseCursorString"},
      // The page's hot key steps one window back; the menu item sends it behind every other.
      {zentile, "Zentile.hotkey.sendWindowToBack" + hotKey, preferences, "sendWindowBackwardString"},
      {zentile, "sendWindowToBackMenuItemTitle", zentile, "Zentile.hotkey.sendWindowToBackmost" + hotKey},
      // The placeholder of an empty preset menu, in either program's menus.
      {zentile, "noItemString", preferences, "noItemString"},
      // Each order of the list by one name on the settings application's pages and sheets, in
      // their sentence case: the conditions page and the gesture page that quotes it, the key
      // sheet's order pop-ups and its alert.
      {preferences, "order0String_PWLKeyAssignListViewController", preferences,
       "activeString_PWLListConditionsViewController"},
      {preferences, "order1String_PWLKeyAssignListViewController", preferences,
       "spaceString_PWLListConditionsViewController"},
      {preferences, "order2String_PWLKeyAssignListViewController", preferences,
       "appNameString_PWLListConditionsViewController"},
      {preferences, "order3String_PWLKeyAssignListViewController", preferences,
       "windowTitleString_PWLListConditionsViewController"},
      {preferences, "order4String_PWLKeyAssignListViewController", preferences,
       "appActiveString_PWLListConditionsViewController"},
      {preferences, "order5String_PWLKeyAssignListViewController", preferences,
       "fixedString_PWLListConditionsViewController"},
  };
  for (const Case& c : cases) {
    const auto left = c.leftTable.find(c.left), right = c.rightTable.find(c.right);
    ASSERT_TRUE(left != c.leftTable.end()) << c.left;
    ASSERT_TRUE(right != c.rightTable.end()) << c.right;
    EXPECT_EQ(left->second, right->second) << c.left << " against " << c.right;
  }
}

// The grid's gesture page says, row by row, what the grid does with the row's gesture: its text is
// the name Zentile's gesture tooltip gives the action of Zentile's own table, in the page's case
// (both names where the selection decides, as for ↓●), under every value of the two settings the
// page follows.
TEST(StringTablesTest, TheGridsGesturePageNamesTheActionZentileTakesForEachGesture) {
  const Table zentile = shippedTable("zentile");
  const Table preferences = shippedTable("preferences");
  const auto folded = [](const std::string& text) { return QString::fromStdString(text).toCaseFolded(); };
  for (int row = 0; row < preferences::PDWMouseGestureTableModel::kRowCount; ++row) {
    const QString glyphs = QString::fromUtf8(preferences::dwMouseGestureGlyphs(row));
    std::string gesture;
    const bool click = glyphs.endsWith(QChar(0x25CF));
    for (const QChar c : glyphs) {
      if (c == QChar(0x2191)) gesture += 'U';
      else if (c == QChar(0x2193)) gesture += 'D';
      else if (c == QChar(0x2190)) gesture += 'L';
      else if (c == QChar(0x2192)) gesture += 'R';
    }
    for (const std::int64_t rightClick : {0, 1})
      for (const bool moveCursor : {false, true}) {
        const std::string key(preferences::dwMouseGestureRowTextKey(row, rightClick, moveCursor).key);
        ASSERT_TRUE(preferences.count(key)) << key;
        const QString said = folded(preferences.at(key));
        for (const bool minimized : {false, true}) {
          const desktop_windows::DWGestureAction action =
              click ? desktop_windows::dwGesture2Action(gesture, moveCursor, minimized)
                    : desktop_windows::dwGestureAction(gesture, rightClick);
          ASSERT_FALSE(action.name.empty()) << glyphs.toStdString() << " has no action in Zentile's table";
          const std::string name(action.name);
          ASSERT_TRUE(zentile.count(name)) << name;
          const bool both = click && gesture == "D";
          EXPECT_TRUE(both ? said.contains(folded(zentile.at(name))) : said == folded(zentile.at(name)))
              << "row " << row << " " << glyphs.toStdString() << " says \"" << preferences.at(key)
              << "\" where the grid does \"" << zentile.at(name) << "\" (right click " << rightClick
              << ", pointer switch " << moveCursor << ")";
        }
      }
  }
}

// A message that tells the person to tick a setting quotes its title and names its page as the
// settings application shows them, so a renamed switch cannot leave the message pointing nowhere.
TEST(StringTablesTest, AMessageThatNamesASettingQuotesItAsItsPageShowsIt) {
  const Table zentile = shippedTable("zentile");
  const Table preferences = shippedTable("preferences");
  const struct {
    std::string message, setting, page;
  } cases[] = {{"noTrayAlertInformative_watchStatusItemPlace_OrvanAppDelegate",
                "menuDoNotShowInMenuBarString_PGeneralViewController", "generalString"},
               {"unseenTrayAlertInformative_watchStatusItemPlace_OrvanAppDelegate",
                "menuDoNotShowInMenuBarString_PGeneralViewController", "generalString"}};
  for (const auto& c : cases) {
    const auto message = zentile.find(c.message);
    ASSERT_TRUE(message != zentile.end()) << c.message;
    for (const std::string& named : {c.setting, c.page}) {
      const auto title = preferences.find(named);
      ASSERT_TRUE(title != preferences.end()) << named;
      const std::string quoted = named == c.setting ? "“" + title->second + "”" : title->second;
      EXPECT_NE(message->second.find(quoted), std::string::npos) << c.message << " names " << quoted;
    }
  }
}

// One thing has one name in every text a person reads, the shipped tables and the README and
// manual pages alike (their code spans, which quote settings keys, left out): the pointer (never
// the mouse cursor or the mouse pointer), normal windows (never standard ones), an application
// (never an app), the Switch Windows section. Esc is held by the key-notation rule above: the
// tables name it only through its glyph.
TEST(StringTablesTest, OneThingHasOneName) {
  struct Name {
    const char* other;  // what a text must not say
    const char* one;    // the name it says instead
    bool anyCase;
  } names[] = {
      {"\\b(mouse\\s+)?cursors?\\b", "the pointer", true},    {"\\bmouse\\s+pointers?\\b", "the pointer", true},
      {"\\bstandard\\s+windows?\\b", "normal windows", true}, {"\\bapps?\\b", "application", true},
      {"\\bSwitch\\s+Window\\b", "Switch Windows", false},
  };
  std::vector<std::pair<std::string, std::string>> texts;  // where, what
  for (const char* program : {"zentile", "preferences"})
    for (const auto& [key, text] : shippedTable(program)) texts.emplace_back(program + (": \"" + key + "\""), text);
  for (const char* page : {"README.md", "packaging/zentile.1", "packaging/zentile-preferences.1"}) {
    QFile file(QStringLiteral(ZENTILE_SOURCE_ROOT "/") + page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("`[^`]*`")));
    texts.emplace_back(page, text.toStdString());
  }
  for (const Name& name : names) {
    const QRegularExpression other(QString::fromLatin1(name.other), name.anyCase
                                                                        ? QRegularExpression::CaseInsensitiveOption
                                                                        : QRegularExpression::NoPatternOption);
    for (const auto& [where, text] : texts) {
      const QRegularExpressionMatch m = other.match(QString::fromStdString(text));
      EXPECT_FALSE(m.hasMatch()) << where << " says \"" << m.captured(0).toStdString() << "\" for " << name.one;
    }
  }
}

// American spelling throughout, as "minimized", "Maximize" and "Customize" are written, and
// "counterclockwise", "backward" and "toward": in the shipped tables and in the README and manual
// pages (their code spans, which quote settings keys, left out).
TEST(StringTablesTest, TextsUseOneSpelling) {
  const QRegularExpression british(
      QStringLiteral("\\b(favourit\\w*|centr(e|es|ed|ing)|colour\\w*|behaviour\\w*|grey\\w*|anticlockwise|"
                     "(back|for|to)wards|(minimi|maximi|customi|organi|recogni|optimi)s\\w*)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  std::vector<std::pair<std::string, std::string>> texts;  // where, what
  for (const char* program : {"zentile", "preferences"})
    for (const auto& [key, text] : shippedTable(program)) texts.emplace_back(program + (": \"" + key + "\""), text);
  for (const char* page : {"README.md", "packaging/zentile.1", "packaging/zentile-preferences.1"}) {
    QFile file(QStringLiteral(ZENTILE_SOURCE_ROOT "/") + page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("`[^`]*`")));
    texts.emplace_back(page, text.toStdString());
  }
  for (const auto& [where, text] : texts) {
    const QRegularExpressionMatch m = british.match(QString::fromStdString(text));
    EXPECT_FALSE(m.hasMatch()) << where << " writes " << m.captured(0).toStdString();
  }
}

// A key another program holds stays switched on at the start, and is switched off where Zentile
// Preferences records it or switches it on while still held: the start's message says both, as
// the alert Preferences then shows says the second.
TEST(StringTablesTest, TheHeldKeysMessageAtTheStartSaysWhatPreferencesThenDoes) {
  const Table zentile = shippedTable("zentile");
  const std::string start =
      zentile.at("refusedHotKeysAlertInformativeFormatString_reportRefusedHotKeys_OrvanAppDelegate");
  const std::string alert =
      zentile.at("heldElsewhereInformativeString_shortCutRegisterHotKeyError_PreferencesController");
  EXPECT_NE(start.find("They stay switched on"), std::string::npos) << start;
  EXPECT_NE(start.find("still holds it is switched off"), std::string::npos) << start;
  EXPECT_NE(alert.find("switched off now"), std::string::npos) << alert;
}

// The list's and the grid's gesture switches say the same words but for what they work in.
TEST(StringTablesTest, TheListsAndTheGridsGestureSwitchesReadAlike) {
  const Table preferences = shippedTable("preferences");
  for (const char* kind : {"Mouse", "Trackpad"}) {
    const std::string list = preferences.at(std::string("enableString_PWL") + kind + "GestureViewController");
    const std::string grid = preferences.at(std::string("enableString_PDW") + kind + "GestureViewController");
    QString asGrid = QString::fromStdString(list);
    asGrid.replace(QStringLiteral("the window list"), QStringLiteral("the grid"));
    EXPECT_EQ(asGrid.toStdString(), grid) << list;
  }
}

// The about panel's rights notice is the package's copyright line and licence.
TEST(StringTablesTest, TheAboutPanelsRightsNoticeIsThePackagesCopyright) {
  QFile file(QStringLiteral(ZENTILE_SOURCE_ROOT "/packaging/copyright"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString copyright = QString::fromUtf8(file.readAll());
  const QRegularExpressionMatch holder =
      QRegularExpression(QStringLiteral("^Copyright: ([^<\\n]*[^<\\s])"), QRegularExpression::MultilineOption)
          .match(copyright);
  ASSERT_TRUE(holder.hasMatch()) << copyright.toStdString();
  ASSERT_TRUE(copyright.contains(QStringLiteral("License: all-rights-reserved")));
  EXPECT_EQ(shippedTable("zentile").at(std::string(app::texts::kAboutRights.key)),
            "Copyright \u00A9 " + holder.captured(1).toStdString() + ". All rights reserved.");
}

}  // namespace
