// The stored presets as every reader sees them: elements checked one by one (a bad one skipped, the
// rest kept), references to presets looked up, the setting written without empty lists, and a save
// that lets go of the settings naming a preset that is gone.
#include <gtest/gtest.h>

#include "features/window_operation/presets/preset_store.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using WindowOperation::PresetStore;

PlistValue item(const std::string& title, PlistDictionary more = {}) {
  more["title"] = PlistValue::string(title);
  return PlistValue::dictionary(std::move(more));
}

TEST(PresetStoreTest, EachElementIsCheckedOnItsOwn) {
  const PlistValue stored = PlistValue::dictionary(
      {{"all", PlistValue::array({
                   item("Left", {{"modeType", PlistValue::integer(2)},
                                 {"xValue", PlistValue::string("wide")},
                                 {"widthValue", PlistValue::real(30)},
                                 {"widthType", PlistValue::integer(3)},
                                 {"shortcut", PlistValue::string("yes")},
                                 {"ignoreMargin", PlistValue::integer(1)},
                                 {"hotkey", PlistValue::integer(5)},
                                 {"presetAllID", PlistValue::integer(4)},
                                 {"note", PlistValue::string("kept")}}),
                   PlistValue::string("not a preset"),
                   PlistValue::dictionary({{"modeType", PlistValue::integer(0)}}),  // untitled, no separator
                   PlistValue::dictionary({{"modeType", PlistValue::integer(-1)}, {"hide", PlistValue::boolean(true)}}),
                   item("Grid", {{"modeType", PlistValue::integer(1)}, {"presetAllID", PlistValue::real(0.5)}}),
               })},
       {"XTerm", PlistValue::array({item("Own", {{"presetAllID", PlistValue::integer(7)}})})},
       {"broken", PlistValue::string("no list")},
       {"empty", PlistValue::array({PlistValue::integer(3)})}});
  const PlistDictionary presets = PresetStore::checkedPresets(stored);

  ASSERT_EQ(presets.size(), 2u) << "a key without a list and a list left empty are left out";
  const PlistArray& all = presets.at("all").toArray();
  ASSERT_EQ(all.size(), 3u);
  const PlistDictionary& left = all[0].toDictionary();
  EXPECT_EQ(left.at("modeType").toInt(), 0) << "an unknown mode reads as value mode";
  EXPECT_EQ(left.count("xValue"), 0u) << "a field of the wrong kind falls back to its default";
  EXPECT_EQ(left.at("widthValue").toDouble(), 30);
  EXPECT_EQ(left.count("shortcut"), 0u);
  EXPECT_EQ(left.at("ignoreMargin"), PlistValue::boolean(true));
  EXPECT_EQ(left.count("hotkey"), 0u);
  EXPECT_EQ(left.at("presetAllID").toInt(), 4);
  EXPECT_EQ(left.at("note").toString(), "kept") << "a field of no known meaning stays";
  EXPECT_TRUE(PresetStore::isSeparator(all[1].toDictionary()));
  EXPECT_TRUE(PresetStore::isHidden(all[1].toDictionary()));
  EXPECT_EQ(all[2].toDictionary().at("modeType").toInt(), 1);
  EXPECT_EQ(all[2].toDictionary().count("presetAllID"), 0u) << "an identifier must be a whole number of 1 or more";
  EXPECT_EQ(presets.at("XTerm").toArray()[0].toDictionary().count("presetAllID"), 0u)
      << "only presets of all applications have an identifier";

  EXPECT_TRUE(PresetStore::checkedPresets(PlistValue::string("garbage")).empty());
}

TEST(PresetStoreTest, ReferencesNameOnlyTitledPresetsOfAllApplications) {
  const PlistDictionary presets{
      {"all", PlistValue::array({item("Five", {{"presetAllID", PlistValue::integer(5)}}),
                                 PlistValue::dictionary({{"modeType", PlistValue::integer(-1)},
                                                         {"presetAllID", PlistValue::integer(6)}})})},
      {"XTerm", PlistValue::array({item("Mine")})}};
  EXPECT_EQ(PresetStore::title(*PresetStore::itemForReference(presets, 10000005)), "Five");
  EXPECT_EQ(PresetStore::title(*PresetStore::allItemWithID(presets, 5)), "Five");
  for (std::int64_t reference : {10000000LL, 5LL, 0LL, -10000005LL, 10000006LL, 10000007LL})
    EXPECT_FALSE(PresetStore::itemForReference(presets, reference)) << reference;
  EXPECT_EQ(PresetStore::applicationItems(presets, "XTerm")->size(), 1u);
  EXPECT_EQ(PresetStore::applicationItems(presets, ""), nullptr);
  EXPECT_EQ(PresetStore::identifiers(presets), (std::set<std::int64_t>{5, 6}));
}

class PresetStoreSaveTest : public PreferencesTest {};

TEST_F(PresetStoreSaveTest, DeletingAPresetLetsGoOfEverySettingThatNamedIt) {
  registered();
  store->set("WindowOperationWindowSnapCtlTopEdge", PlistValue::integer32(10000003));
  store->set("WindowOperationWindowSnapTopEdgeSnapBarList",
             PlistValue::array({PlistValue::integer32(10000003), PlistValue::integer32(10000004)}));
  store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer32(10000003));
  store->set("TagRightControlDoublePressPopUpButton", PlistValue::integer32(10000003));
  store->set("TagLeftOptionDoublePressPopUpButton", PlistValue::integer32(10000004));
  store->set("TagRightOptionDoublePressPopUpButton", PlistValue::integer32(10000000));
  store->set("WindowOperationHotKeyAssistWithPresetItemList",
             PlistValue::array({PlistValue::integer32(3), PlistValue::integer32(4)}));
  store->set("WindowOperationWindowSnapAssistWithPresetItemList", PlistValue::array({PlistValue::integer32(3)}));

  PlistDictionary presets{
      {"all", PlistValue::array({item("Three", {{"presetAllID", PlistValue::integer(3)}}),
                                 item("Four", {{"presetAllID", PlistValue::integer(4)}}), item("Plain")})},
      {"XTerm", PlistValue::array({item("Own")})}};
  std::vector<int> told;
  // The editor saves with "Three" gone.
  PlistDictionary saved{
      {"all", PlistValue::array({item("Four", {{"presetAllID", PlistValue::integer(4)}}), item("Plain")})},
      {"XTerm", PlistValue::array({item("Own")})}};
  PresetStore::save(*store, presets, saved, [&](int number) { told.push_back(number); });

  const PlistDictionary stored = store->storedValues();
  EXPECT_EQ(store->integerForKey("WindowOperationWindowSnapCtlTopEdge"), 0);
  EXPECT_EQ(stored.at("WindowOperationWindowSnapTopEdgeSnapBarList"),
            PlistValue::array({PlistValue::integer32(10000004)}));
  EXPECT_EQ(stored.count("TagLeftControlDoublePressPopUpButton"), 0u) << "a left key's default is no action";
  EXPECT_EQ(stored.at("TagRightControlDoublePressPopUpButton").toInt(), 0) << "a right key's default is not 0";
  EXPECT_EQ(stored.at("TagLeftOptionDoublePressPopUpButton").toInt(), 10000004) << "a kept preset stays";
  EXPECT_EQ(stored.at("TagRightOptionDoublePressPopUpButton").toInt(), 10000000) << "the base names no preset";
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_EQ(store->object("WindowOperationHotKeyAssistWithPresetItemList"),
            PlistValue::array({PlistValue::integer32(4)}));
  EXPECT_EQ(presets, saved);
  EXPECT_EQ(store->object("WindowOperationPresetDict"), PlistValue::dictionary(saved));

  // Deleting an item that had no identifier cleans nothing, though settings still name presets.
  store->set("WindowOperationWindowSnapCtlTopEdge", PlistValue::integer32(10000009));
  PresetStore::save(*store, presets,
                    {{"all", PlistValue::array({item("Four", {{"presetAllID", PlistValue::integer(4)}})})}});
  EXPECT_EQ(store->integerForKey("WindowOperationWindowSnapCtlTopEdge"), 10000009);
  EXPECT_EQ(presets.count("XTerm"), 0u);

  // Every list emptied: the setting goes.
  PresetStore::save(*store, presets, {{"all", PlistValue::array()}});
  EXPECT_TRUE(presets.empty());
  EXPECT_EQ(store->storedValues().count("WindowOperationPresetDict"), 0u);
  EXPECT_EQ(store->integerForKey("WindowOperationWindowSnapCtlTopEdge"), 0) << "identifier 4 is gone too";
}

}  // namespace
