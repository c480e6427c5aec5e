// The window manager's basic page offscreen: the sheets it opens sized to the screen's visible area
// less the title bar, the operations menu's item list opened through its maker (a plain sheet here)
// with its button hidden until there is one, and the settings window moving up to keep that sheet
// on screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "preferences/window_manager/window_operation_basic_pane.h"
#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using preferences::PWOBasicViewController;
using preferences::PWOMenuItemListSheet;
using preferences::windowTopKeepingSheetOnScreen;

TEST(WindowTopKeepingSheetOnScreen, MovesUpJustEnoughButNeverPastTheVisibleTop) {
  const QRect visible(0, 25, 1440, 875);  // bottom at 900
  const QRect window(100, 300, 800, 500);
  struct Case {
    QRect sheet, visible;
    std::optional<int> top;
  } cases[] = {
      {QRect(100, 336, 800, 500), visible, std::nullopt},  // ends at 836
      {QRect(100, 336, 800, 564), visible, std::nullopt},  // ends exactly at the bottom
      {QRect(100, 336, 800, 664), visible, 200},           // 100 below: up by 100
      {QRect(100, 336, 800, 964), visible, 25},            // 400 below: only up to the top
      {QRect(100, 336, 800, 964), QRect(), std::nullopt},  // no screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(windowTopKeepingSheetOnScreen(window, c.sheet, c.visible), c.top) << c.sheet.height();
}

// The stand-in for the operations menu's list: a sheet that notes what its opener set.
class PlainMenuItemListSheet : public PWOMenuItemListSheet {
 public:
  PlainMenuItemListSheet() : PWOMenuItemListSheet("PWOMenuItemListViewController", QString()) {}
  void initializeArrangement() override {
    ++arranged;
    arrangedBeforeShown = sheetWindow() == nullptr;
    heightWhenArranged = menuItemListHeight;
  }
  int arranged = 0;
  bool arrangedBeforeShown = false;
  int heightWhenArranged = 0;
};

class BasicPaneSheetsTest : public PreferencesAppTest {
 protected:
  PWOBasicViewController& page() {
    start();
    page_ = std::make_unique<PWOBasicViewController>("Basic");
    page_->setGeometry(0, 200, 600, 300);
    page_->show();
    rt.drain();
    return *page_;
  }
  static QRect visible() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  std::unique_ptr<PWOBasicViewController> page_;
};

// The hot-key list opens at its own size (a little smaller than the settings window, at least
// 560 x 420), within the visible area less the title bar; not over the whole screen.
TEST_F(BasicPaneSheetsTest, TheHotKeyListOpensAtItsOwnSizeWithinTheVisibleArea) {
  PWOBasicViewController& p = page();
  p.shortCutListButton->click();
  auto* sheet = p.findChild<QDialog*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->size(), QSize(560, 420).boundedTo(QSize(visible().width(), visible().height() - 36)));
  EXPECT_LT(sheet->width(), visible().width());
  sheet->done(QDialog::Rejected);
}

TEST_F(BasicPaneSheetsTest, TheMenuItemListOpensThroughItsMakerAndStaysOnScreen) {
  PWOBasicViewController& p = page();
  EXPECT_FALSE(p.menuItemListButton->isVisible()) << "no list to open yet";
  EXPECT_EQ(p.sheetMenuItemList(), nullptr);

  PlainMenuItemListSheet* made = nullptr;
  p.setMenuItemListMaker([&made] { return made = new PlainMenuItemListSheet; });
  EXPECT_TRUE(p.menuItemListButton->isVisible());
  p.menuItemListButton->click();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->arranged, 1);
  EXPECT_TRUE(made->arrangedBeforeShown);
  EXPECT_EQ(made->heightWhenArranged, visible().height() - 36);
  EXPECT_EQ(made->menuItemListMinHeight, p.frameGeometry().height() - 36);
  QWidget* sheet = made->sheetWindow();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->height(), visible().height() - 36);

  // Grown past the visible bottom: the window and its sheet go up by the overhang.
  p.move(0, 200);
  sheet->setGeometry(0, 236, 600, 300);
  rt.drain();
  const int windowTop = p.frameGeometry().y();
  const int sheetTop = sheet->frameGeometry().y();
  const int overhang = 100;
  ASSERT_LT(overhang, windowTop - visible().y());
  const int frameExtra = sheet->frameGeometry().height() - sheet->height();
  sheet->resize(600, visible().y() + visible().height() - sheetTop + overhang - frameExtra);
  rt.drain();
  EXPECT_EQ(p.frameGeometry().y(), windowTop - overhang);
  EXPECT_EQ(sheet->frameGeometry().y(), sheetTop - overhang);
  // Far too tall: the window stops at the top of the visible area.
  sheet->resize(600, visible().height() + 200);
  rt.drain();
  EXPECT_EQ(p.frameGeometry().y(), visible().y());
  made->closeSheetWindow();
}

TEST_F(BasicPaneSheetsTest, TheMenuBarPictureDimsAndTheFitDescriptionHidesWithTheirSettings) {
  PWOBasicViewController& p = page();
  EXPECT_FALSE(p.FlagWindowOperationContextMenuShowInMenuBar()) << "off by default";
  EXPECT_DOUBLE_EQ(p.menuBarImageAlpha(), 0.25);
  p.checkWindowOperationContextMenuShowInMenuBar->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagWindowOperationContextMenuShowInMenuBar"));
  EXPECT_DOUBLE_EQ(p.menuBarImageAlpha(), 1.0);
  zentile->set("FlagWindowOperationContextMenuShowInMenuBar", platform::PlistValue::boolean(false));
  rt.drain();
  EXPECT_DOUBLE_EQ(p.menuBarImageAlpha(), 0.25);
  // The operations menu's number keys, which Zentile reads, off by default.
  EXPECT_FALSE(p.checkWindowOperationContextMenuNumberShortCut->isChecked());
  p.checkWindowOperationContextMenuNumberShortCut->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagWindowOperationContextMenuNumberShortCut"));

  auto* description = p.windowOperationFitWindowSnapDescriptionTextField;
  EXPECT_TRUE(description->isVisibleTo(&p)) << "the default code is 1";
  struct Case {
    int code;
    bool shown;
  } cases[] = {{0, false}, {2, true}, {1, true}};
  for (const Case& c : cases) {
    auto* popUp = p.windowOperationFitWindowSnapPopUpButton;
    popUp->setCurrentIndex(popUp->findData(c.code));
    emit popUp->activated(popUp->currentIndex());
    rt.drain();
    EXPECT_EQ(zentile->integerForKey("TagWindowOperationFitWindowSnap"), c.code);
    EXPECT_EQ(description->isVisibleTo(&p), c.shown) << c.code;
  }
}

}  // namespace
