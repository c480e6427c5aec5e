// A toggling title-bar maximise restores when the history says the window came to its frame by the
// same operation (a slim maximise of any side counts as one), or when it already spans the area.
#include "features/mouse_operations/targets/maximize_or_restore.h"

#include <gtest/gtest.h>

#include "features/window_operation/engine/restore_history.h"

namespace {

using namespace mouse_operations;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

PlistDictionary recordOf(std::int64_t type, const Rect& after) {
  return PlistDictionary{{"type", PlistValue::integer(type)}, {"afterRect", WindowOperation::rectValue(after)}};
}

TEST(MaximizeOrRestoreTest, RestoresWhenTheWindowCameThereByTheOperationOrAlreadySpansTheArea) {
  const Rect area{0, 25, 1440, 875};
  const Rect w{100, 100, 600, 400};
  const Rect tall{100, 25, 600, 875};
  const Rect wide{0, 100, 1440, 400};
  struct Case {
    const char* what;
    std::optional<PlistDictionary> record;
    Rect window;
    std::int32_t operation;
    bool restores;
  };
  const Case cases[] = {
      {"no record, somewhere", std::nullopt, w, 10, false},
      {"no record, filling the area", std::nullopt, Rect{0.5, 25, 1440, 875}, 10, true},
      {"maximised by it", recordOf(10, w), w, 10, true},
      {"moved since", recordOf(10, w), Rect{102, 100, 600, 400}, 10, false},
      {"another operation's record", recordOf(4, w), w, 10, false},
      {"slim maximise, recorded right", recordOf(83, w), w, 80, true},
      {"vertical, spanning the height", std::nullopt, tall, 13, true},
      {"vertical, not spanning it", std::nullopt, w, 13, false},
      {"horizontal, spanning the width", std::nullopt, wide, 14, true},
      {"slim, spanning the height", std::nullopt, tall, 80, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(restoresInsteadOfMaximizing(c.record, c.window, area, c.operation), c.restores) << c.what;
}

}  // namespace
