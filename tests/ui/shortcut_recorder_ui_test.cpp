// The keyboard-shortcut recorder control: starting, taking, refusing, cancelling and clearing a
// combination, with its delegate's say, driven by Qt key and mouse events.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/keys.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/shortcut_recorder.h"

namespace {

using namespace platform;
using ui::ShortcutRecorder;
using ui::ShortcutValue;

struct RecorderDelegateLog : ui::ShortcutRecorderDelegate {
  bool allowBegin = true;
  std::optional<bool> canRecord;
  std::vector<std::string> calls;
  bool shortcutRecorderShouldBeginRecording(ShortcutRecorder&) override {
    calls.push_back("shouldBegin");
    return allowBegin;
  }
  std::optional<bool> shortcutRecorderCanRecord(ShortcutRecorder&, std::int32_t keyCode, ModifierFlags flags) override {
    calls.push_back("canRecord " + std::to_string(keyCode) + " " + std::to_string(flags));
    return canRecord;
  }
  void shortcutRecorderDidEndRecording(ShortcutRecorder&) override { calls.push_back("didEnd"); }
};

class ShortcutRecorderTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    recorder.setSettingsKey("windowListAlt1HotKey");
    recorder.setEnableKey("FlagWindowListAlt1ShortCut");
    recorder.setIdentifier("Zentile.hotkey.windowListAlt1");
    recorder.setDelegate(&delegate);
    recorder.resize(200, 24);
  }
  void startByClick() { QTest::mouseClick(&recorder, Qt::LeftButton); }

  ShortcutRecorder recorder;
  RecorderDelegateLog delegate;
};

TEST_F(ShortcutRecorderTest, AClickStartsRecordingAndAnAllowedCombinationEndsItWithTheNewValue) {
  QSignalSpy ended(&recorder, &ShortcutRecorder::recordingEnded);
  startByClick();
  EXPECT_TRUE(recorder.isRecording());
  QTest::keyClick(&recorder, Qt::Key_W, Qt::AltModifier | Qt::MetaModifier);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(recorder.value().keyCode, kVK_ANSI_W);
  EXPECT_EQ(recorder.value().modifierFlags, kModifierOption | kModifierCommand);
  EXPECT_EQ(recorder.value().charactersIgnoringModifiers, "w");
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"shouldBegin", "canRecord 13 1572864", "didEnd"}));
  EXPECT_EQ(recorder.displayText(), "⌥⌘W");
  EXPECT_EQ(recorder.settingsKey(), "windowListAlt1HotKey");
  EXPECT_EQ(recorder.identifier(), "Zentile.hotkey.windowListAlt1");
}

TEST_F(ShortcutRecorderTest, CombinationsOutsideTheRulesLeaveItRecording) {
  recorder.setAllowedModifierFlags(kModifierCommand | kModifierOption);
  recorder.setForbiddenKeyCodes({kVK_Tab});
  recorder.setKeyCodesAllowedWithoutModifiers({kVK_ANSI_KeypadEnter});
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    bool taken;
    std::int32_t keyCode;
  } cases[] = {
      {Qt::Key_W, Qt::ControlModifier | Qt::MetaModifier, false, -1},  // Control is not allowed
      {Qt::Key_W, Qt::NoModifier, false, -1},                          // a letter needs a modifier
      {Qt::Key_Tab, Qt::MetaModifier, false, -1},                      // forbidden key
      {Qt::Key_F5, Qt::NoModifier, true, kVK_F5},                      // function keys go alone
      {Qt::Key_Enter, Qt::NoModifier, true, kVK_ANSI_KeypadEnter},
      {Qt::Key_Exclam, Qt::MetaModifier, true, kVK_ANSI_1},  // a shifted symbol is its key
  };
  for (const Case& c : cases) {
    recorder.setValue(ShortcutValue{});
    ASSERT_TRUE(recorder.beginRecording());
    QTest::keyClick(&recorder, static_cast<Qt::Key>(c.qtKey), c.modifiers);
    EXPECT_EQ(recorder.isRecording(), !c.taken) << c.qtKey;
    EXPECT_EQ(recorder.value().keyCode, c.keyCode) << c.qtKey;
    recorder.endRecording();
  }
  // The delegate's test has the last word.
  delegate.canRecord = false;
  recorder.beginRecording();
  QTest::keyClick(&recorder, Qt::Key_K, Qt::MetaModifier);
  EXPECT_TRUE(recorder.isRecording());
}

TEST_F(ShortcutRecorderTest, EscapeCancelsDeleteClearsAndARefusedStartDoesNotRecord) {
  recorder.setValue(ShortcutValue{kVK_ANSI_K, kModifierCommand, "k", "k"});
  startByClick();
  QTest::keyClick(&recorder, Qt::Key_Escape);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_EQ(recorder.value().keyCode, kVK_ANSI_K);
  EXPECT_TRUE(recorder.lastRecordingCancelled());

  startByClick();
  QTest::keyClick(&recorder, Qt::Key_Backspace);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_TRUE(recorder.value().isEmpty());
  EXPECT_FALSE(recorder.lastRecordingCancelled());

  delegate.allowBegin = false;
  startByClick();
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_FALSE(recorder.beginRecording());
}

// Leaving the control ends the recording at once; a window that loses the keyboard (while a hot
// key another program holds is down) goes on recording when it has it back within a second.
TEST_F(ShortcutRecorderTest, LeavingEndsTheRecordingAndAWindowWithoutTheKeyboardForAMomentDoesNot) {
  const auto focus = [&](QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(&recorder, &event);
  };
  startByClick();
  focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_TRUE(recorder.lastRecordingCancelled());

  startByClick();
  focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  rt.advance(0.5);
  focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  rt.advance(2);
  EXPECT_TRUE(recorder.isRecording()) << "the keyboard came back";

  focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  rt.advance(0.9);
  EXPECT_TRUE(recorder.isRecording());
  rt.advance(0.2);
  EXPECT_FALSE(recorder.isRecording()) << "the window stayed without the keyboard";
  EXPECT_TRUE(recorder.lastRecordingCancelled());
}

TEST_F(ShortcutRecorderTest, EndingByCallWithAValueOrClearingTellsTheDelegate) {
  QSignalSpy changed(&recorder, &ShortcutRecorder::valueChanged);
  recorder.beginRecording();
  recorder.endRecordingWithValue(ShortcutValue{kVK_F5, kModifierCommand, "", ""});
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_EQ(changed.count(), 1);
  recorder.beginRecording();
  recorder.clearAndEndRecording();
  EXPECT_TRUE(recorder.value().isEmpty());
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "didEnd"), 2);
}

TEST(ShortcutValues, StoredFormRoundTripsAndBadRecordsReadAsNoShortcut) {
  const ShortcutValue v{kVK_ANSI_W, kModifierOption, "∑", "w"};
  EXPECT_EQ(ShortcutValue::fromPlist(v.toPlist()), v);
  EXPECT_EQ(ShortcutValue{}.toPlist(), (PlistDictionary{{"noHotKey", PlistValue::boolean(true)}}));
  const PlistDictionary bad[] = {
      {{"keyCode", PlistValue::string("13")}, {"modifierFlags", PlistValue::integer(0)}},
      {{"keyCode", PlistValue::integer(-4)}},
      {{"keyCode", PlistValue::integer(13)}, {"noHotKey", PlistValue::boolean(true)}},
      {},
  };
  for (const PlistDictionary& d : bad) EXPECT_TRUE(ShortcutValue::fromPlist(d).isEmpty());
}

}  // namespace
