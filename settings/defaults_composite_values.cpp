// defaults_composite_values.cpp: the general table's arrays and dictionaries that have members,
// and the ones that depend on the facts of the running system.
#include "platform/workspace.h"
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

PlistValue windowListOrderItemList() {
  PlistArray items;
  for (int tag : {0, 1, 4, 2, 3, 5})
    items.push_back(
        PlistValue::dictionary({{"itemTag", PlistValue::integer32(tag)}, {"show", PlistValue::boolean(true)}}));
  return PlistValue::array(std::move(items));
}

namespace {
PlistDictionary defaultCustomFrame() {
  return {
      {"path", PlistValue::string("Default")},
      {"modeType", PlistValue::integer32(0)},
      {"transformType", PlistValue::integer32(0)},
      {"variableType", PlistValue::boolean(true)},
      {"ignoreMargin", PlistValue::boolean(false)},
      {"xType", PlistValue::integer32(5)},
      {"yType", PlistValue::integer32(5)},
      {"xValue", PlistValue::real(0.0)},
      {"yValue", PlistValue::real(0.0)},
      {"xGrid", PlistValue::integer32(1)},
      {"yGrid", PlistValue::integer32(1)},
      {"widthGrid", PlistValue::integer32(1)},
      {"heightGrid", PlistValue::integer32(1)},
      {"widthType", PlistValue::integer32(3)},
      {"heightType", PlistValue::integer32(3)},
      {"widthValue", PlistValue::real(66.67)},
      {"heightValue", PlistValue::real(75.0)},
      {"horizontalGrid", PlistValue::integer32(6)},
      {"verticalGrid", PlistValue::integer32(4)},
  };
}
}  // namespace

PlistValue customizeAppList(const RegistryFacts& facts) {
  PlistArray list{PlistValue::dictionary(defaultCustomFrame())};
  if (const auto preferencesPath = registryPreferencesApplicationPath(facts)) {
    // The settings application opens at a fixed 1200 by 700 points.
    PlistDictionary own = defaultCustomFrame();
    own["path"] = PlistValue::string(*preferencesPath);
    own["widthType"] = PlistValue::integer32(1);
    own["widthValue"] = PlistValue::real(1200.0);
    own["heightType"] = PlistValue::integer32(1);
    own["heightValue"] = PlistValue::real(700.0);
    list.push_back(PlistValue::dictionary(std::move(own)));
  }
  return PlistValue::array(std::move(list));
}

PlistValue titlebarManualHeightAppList(const RegistryFacts& facts) {
  // Only systems before 10.15 shipped iTunes with its tall title bar; later ones are not asked.
  if (facts.systemIsAtLeast(10, 15, 0) || !facts.fileExists || !facts.fileExists(kITunesPath))
    return PlistValue::array();
  return PlistValue::array({PlistValue::dictionary({
      {"path", PlistValue::string(platform::abbreviateWithTilde(kITunesPath, facts.homeFolder))},
      {"height", PlistValue::string("45")},
  })});
}

PlistValue autoHideDockAppList(const std::string& finderPath) {
  if (finderPath.empty()) return PlistValue::array();
  return PlistValue::array({PlistValue::dictionary({
      {"path", PlistValue::string(finderPath)},
      {"on", PlistValue::boolean(false)},
  })});
}

PlistValue rebootAppSortDict() {
  return PlistValue::dictionary({{"key", PlistValue::string("activate")}, {"ascending", PlistValue::boolean(false)}});
}

}  // namespace settings::registry_detail
