// wl_search_field.h: the Window List's search-field page: what the list's search field looks in, and
// the three prefix characters the list recognises at the start of the search text (a typed command,
// all windows, the active space). A prefix is one whole character that is neither a letter, a mark,
// a number nor the space, and no two prefixes that are on share one; a value that reaches the
// settings otherwise is cut to its first character or switched off ("(null)"). Each prefix has a
// one-character field with its own restore-default and remembered-value menu
// (PWLPrefixCharacterTextField). A button opens the command list (wl_command_list.h).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preferences/framework/pane_base.h"
#include "settings/preference_spec.h"

namespace preferences {

class PWLCommandListViewController;

// A one-character field for a prefix setting (`defaultsKey`; empty: a plain field). Typing keeps the
// character just typed; Return or leaving the field commits it (prefixCommitted). Its context menu
// restores the registered default and sets, remembers and forgets a value under settings::recordKeyNamed(key) in
// the settings application's own domain.
class PWLPrefixCharacterTextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit PWLPrefixCharacterTextField(QWidget* parent = nullptr);
  std::string defaultsKey;

  // The context menu; with `optionHeld` the clear item stands in the record item's place.
  QMenu* makeContextMenu(bool optionHeld);
  void restoreDefault();
  void setRecordValue(const QString& value);
  void recordCurrentValue();
  void clearRecordValue();
  // How menus pop up (tests answer them).
  std::function<void(QMenu*, const QPoint&)> popUpContextMenu;

 signals:
  // The field's action: the user committed its text.
  void prefixCommitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void keepOneCharacter(const QString& text);
};

class PWLSearchFieldViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PWLSearchFieldViewController(QString title, QWidget* parent = nullptr);
  ~PWLSearchFieldViewController() override;

  // The three prefixes in their order: command, all windows, active space.
  enum Prefix { Command = 0, AllWindows = 1, ActiveSpace = 2 };
  static const std::array<std::string, 3>& prefixKeys();

  // The settings' mirrors and their enable flags (on exactly when the prefix is not "(null)").
  const std::string& prefixCharacter(Prefix p) const { return mirrors_[p]; }
  void setPrefixCharacter(Prefix p, const std::string& value);
  bool enableFlag(Prefix p) const { return enableFlags_[p]; }

  // Repairs a stored prefix (any writer's): the field shows one valid character or nothing.
  void updatePrefixCharacter(const std::string& value, PWLPrefixCharacterTextField* field);
  // The fields' action.
  void changePrefixCharacterTextField(PWLPrefixCharacterTextField* sender);
  PWLCommandListViewController* sheetCommandList();
  void updateImageViews();
  // The names of the three images shown, as the system version chose them.
  std::array<QString, 3> imageNames() const;

  std::array<QLabel*, 3> imageViews{};
  std::array<PWLPrefixCharacterTextField*, 3> textFields{};
  QWidget* windowListSearchSpecialPrefixCharacterView = nullptr;
  QPushButton* commandListButton = nullptr;

 signals:
  void enableFlagsChanged();

 private:
  void setImage(Prefix p, const QString& name);
  void giveFocusBack(PWLPrefixCharacterTextField* field);

  std::array<std::string, 3> mirrors_;
  std::array<bool, 3> enableFlags_{};
  std::array<bool, 3> loaded_{};
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  bool committing_ = false;
};

}  // namespace preferences
