// The send-key recorder: a key pressed alone is recorded with its display text and character
// (Escape, a letter, a keypad key), a key pressed with a modifier beeps and is not; held modifiers
// show with the caution icon; clearing empties it and tells the delegate once; a delegate that
// does not take keys never gets one; a stored favourite presets it.
#include "features/menu_bar/editor/send_key_assign_view.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>

#include "platform/keys.h"
#include "tests/support/sim_scenarios.h"

namespace {

class CountingKeyDelegate : public menu_bar::KeyAssignViewDelegate {
 public:
  bool shouldKeyAssign(menu_bar::KeyAssignView&, std::int32_t, const std::string&) override { return takes; }
  void performedKeyAssign(menu_bar::KeyAssignView&) override { ++performed; }
  bool takes = true;
  int performed = 0;
};

class KeyAssignViewTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    view.setDelegate(&delegate);
  }
  menu_bar::KeyAssignView view;
  CountingKeyDelegate delegate;
};

TEST_F(KeyAssignViewTest, RecordsKeysAloneAndRefusesModifiedOnes) {
  struct Case {
    std::int32_t code;
    const char* characters;
    const char* display;
    const char* equivalent;
    const char* stored;
  };
  const Case cases[] = {{53, "\x1b", "\xE2\x8E\x8B", "\xE2\x8E\x8B", "\xE2\x8E\x8B"},
                        {0, "a", "A", "a", "A"},
                        {87, "5", "Pad 5", "5", "5"}};
  for (const Case& c : cases) {
    view.recordKey(c.code, c.characters, false);
    EXPECT_EQ(view.keyAssignCode(), c.code);
    EXPECT_EQ(view.keyAssignString(), c.display);
    EXPECT_EQ(view.keyAssignEquivalent(), c.equivalent);
    EXPECT_EQ(view.sendKeyCmdChar(), c.stored);
    // A stored favourite gives the same view back.
    menu_bar::KeyAssignView preset;
    preset.sendKeySetKeyAssign(c.code, c.stored);
    EXPECT_EQ(preset.keyAssignString(), c.display) << c.code;
  }
  EXPECT_EQ(delegate.performed, 3);

  log().clear();
  view.recordKey(1, "s", true);  // Command-S
  EXPECT_EQ(view.keyAssignCode(), 87) << "unchanged";
  EXPECT_THAT(log().texts({platform::sim::LogKind::Sound}), ::testing::ElementsAre("beep"));

  view.showHeldModifiers(platform::kModifierShift);
  EXPECT_TRUE(view.cautionShown());
  EXPECT_EQ(view.shownText().toStdString(), "\xE2\x87\xA7");
  view.showHeldModifiers(0);
  EXPECT_FALSE(view.cautionShown());
  EXPECT_EQ(view.shownText().toStdString(), "Pad 5");

  view.clearKeyAssign();
  EXPECT_EQ(view.keyAssignCode(), -1);
  EXPECT_EQ(view.keyAssignString(), "");
  EXPECT_EQ(delegate.performed, 4);

  delegate.takes = false;
  view.recordKey(0, "a", false);
  EXPECT_EQ(view.keyAssignCode(), -1) << "a delegate that takes no key gets none";
  EXPECT_EQ(delegate.performed, 4);
}

}  // namespace
