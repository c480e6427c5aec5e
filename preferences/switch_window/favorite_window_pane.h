// favorite_window_pane.h: the favourite-window page of the Switch Window section: the favourite
// window's hot key, the window picker that chooses the favourite on screen, the current choice
// (application icon and window title) and a button that clears it. Choosing stores
// "FavoriteWindowDict" {"path" with "~", "title"}, synchronises, and only then tells Zentile
// ("ZentilePreferences.updateFavoriteWindowDict"), which keeps the live window. Main thread.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "preferences/framework/shortcut_pane.h"
#include "preferences/framework/window_picker.h"

namespace preferences {

class PFavoriteWindowViewController : public PShortCutViewController,
                                      public PSelectWindowViewControllerDelegate,
                                      public PSelectWindowWindowControllerDelegate {
  Q_OBJECT

 public:
  PFavoriteWindowViewController(QString title, QWidget* parent = nullptr);
  ~PFavoriteWindowViewController() override;

  ui::ShortcutRecorder* favoriteWindowHotKey = nullptr;
  QLabel* favoriteWindowAppIconImageView = nullptr;
  QLabel* favoriteWindowTitleTextField = nullptr;
  QPushButton* selectButton = nullptr;
  QPushButton* clearButton = nullptr;
  bool favoriteWindowEnableFlag = false;
  PSelectWindowWindowController* picker() const { return picker_; }

  void setFavoriteWindowDict(const platform::PlistValue& value);
  void selectFavoriteWindow();
  void clearFavoriteWindow();

  void choosedInPSelectWindowViewController(PSelectWindowViewController* controller) override;
  void windowDidCloseInPSelectWindowWindowController(PSelectWindowWindowController* controller) override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void post(const platform::PlistDictionary& userInfo);
  platform::PlistValue shown_;
  QPointer<PSelectWindowWindowController> picker_;
  QPointer<QWidget> settingsWindow_;
  std::shared_ptr<platform::SettingsStore::Subscription> binding_;
};

}  // namespace preferences
