// The basic page's choices weighed against the Dock's own corners on the simulated desktop: no
// alert where the Dock's corner does nothing; keeping both, cancelling and removing the Dock's
// action after the alert; the Dock's modifier keys left to it through the corner's disabling keys.
#include <gtest/gtest.h>

#include "platform/dock.h"
#include "platform/platform.h"
#include "preferences/hot_corners/hc_basic_pane.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::DockCornerAction;
using platform::PlistValue;
using platform::ScreenCorner;

class HotCornerDockConflictTest : public PreferencesSimTest {
 protected:
  // Chooses the item tagged `tag` in corner `corner`'s pop-up as a user would.
  void choose(preferences::PHCBasicViewController& page, int corner, int tag) {
    QComboBox* popUp = page.popUpButtons[static_cast<std::size_t>(corner)];
    popUp->setCurrentIndex(popUp->findData(tag));
    emit popUp->activated(popUp->currentIndex());
    rt.drain();
  }
};

TEST_F(HotCornerDockConflictTest, AChoiceIsWeighedAgainstTheDocksOwnCorner) {
  preferences::PHCBasicViewController page("Basic");
  rt.drain();
  // The Dock does nothing at the top-left: stored without a word.
  choose(page, 0, 1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(zentile->integerForKey("HotCornerLeftTopCorner"), 1);

  // Mission Control at the bottom-right: the alert names the corner and the action; kept both.
  ASSERT_TRUE(platform::dock().setExposeCornerAction(ScreenCorner::BottomRight, {DockCornerAction::MissionControl, 0}));
  choose(page, 2, 2);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, "The Bottom right corner of the Dock is set to “Mission Control”.");
  EXPECT_FALSE(alerts[0].showsSuppressionButton);
  EXPECT_EQ(zentile->integerForKey("HotCornerRightBottomCorner"), 2);
  // Changed again while assigned: no alert.
  choose(page, 2, 3);
  EXPECT_EQ(alerts.size(), 1u);

  // Cancel: the corner goes back to no action.
  ASSERT_TRUE(platform::dock().setExposeCornerAction(ScreenCorner::TopRight, {DockCornerAction::Desktop, 0}));
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  choose(page, 3, 1);
  EXPECT_EQ(alerts.size(), 2u);
  EXPECT_EQ(zentile->integerForKey("HotCornerRightTopCorner"), 0);
  EXPECT_EQ(page.popUpButtons[3]->currentData().toInt(), 0);

  // Remove the Dock's action: Zentile's choice stays, the Dock's corner does nothing.
  ASSERT_TRUE(platform::dock().setExposeCornerAction(ScreenCorner::BottomLeft, {DockCornerAction::Launchpad, 0}));
  alertAnswer = platform::kAlertFirstButtonReturn + 2;
  choose(page, 1, 2);
  EXPECT_EQ(zentile->integerForKey("HotCornerLeftBottomCorner"), 2);
  EXPECT_EQ(platform::dock().exposeCornerAction(ScreenCorner::BottomLeft).action, DockCornerAction::None);
}

TEST_F(HotCornerDockConflictTest, TheDocksModifierKeysAreLeftToItThroughTheDisablingKeys) {
  preferences::PHCBasicViewController page("Basic");
  rt.drain();
  ASSERT_TRUE(
      platform::dock().setExposeCornerAction(ScreenCorner::BottomRight, {DockCornerAction::MissionControl, 0x100000}));
  alertSuppressed = true;
  choose(page, 2, 2);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(alerts[0].showsSuppressionButton);
  EXPECT_EQ(zentile->integerForKey("HotCornerRightBottomCornerDisableModifierFlags"), 0x100000);
  EXPECT_TRUE(page.popUpButtons[2]->currentText().endsWith(" - ⌘"))
      << page.popUpButtons[2]->currentText().toStdString();
  // An item that needs other keys than the Dock's: no alert, and the disabling keys go.
  alertSuppressed = false;
  choose(page, 2, 2 | 0x80000);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(zentile->integerForKey("HotCornerRightBottomCornerDisableModifierFlags"), 0);
  // Back to no action: nothing asked.
  choose(page, 2, 0);
  EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace
