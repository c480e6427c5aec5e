// value_transformers.h: the conversions the panes' bindings put between a stored setting and what
// a control shows: a logarithmic slider, a slider running the other way (100 minus the value), a
// check box that is on while a pop-up's tag is one of given tags, and a label dimmed while the
// setting it describes is off. A value that is not a number gives nothing. Used by the panes and by
// SettingBinding (setting_binding.h).
#pragma once

#include <optional>
#include <vector>

#include "platform/plist_value.h"

namespace preferences {

class ValueTransformer {
 public:
  virtual ~ValueTransformer() = default;
  virtual std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const = 0;
  virtual bool allowsReverseTransformation() const { return true; }
  virtual std::optional<platform::PlistValue> reverseTransformedValue(const platform::PlistValue& value) const {
    return transformedValue(value);
  }
};

// log10 of the value, and back 10 to the power of it, in single precision: 100 <-> 2.
class Log10ValueTransformer : public ValueTransformer {
 public:
  std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const override;
  std::optional<platform::PlistValue> reverseTransformedValue(const platform::PlistValue& value) const override;
};

// 100 minus the value, both ways: 30 <-> 70, 130 -> -30.
class Invert100ValueTransformer : public ValueTransformer {
 public:
  std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const override;
};

// A Boolean: whether the value is one of the tags (compared as numbers), inverted by negate.
class TagIsOneValueTransformer : public ValueTransformer {
 public:
  TagIsOneValueTransformer() = default;
  explicit TagIsOneValueTransformer(bool negate) : negate(negate) {}
  TagIsOneValueTransformer(std::vector<double> tags, bool negate) : negate(negate), tagsArray(std::move(tags)) {}
  std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const override;
  bool allowsReverseTransformation() const override { return false; }
  std::optional<platform::PlistValue> reverseTransformedValue(const platform::PlistValue&) const override {
    return std::nullopt;
  }

  bool negate = false;
  std::vector<double> tagsArray{1};
};

// Which label colour a setting's state gives.
enum class LabelTextColor { Primary, Tertiary };

// The primary label colour while on, the dimmed (tertiary) one while off: on is the value's truth,
// or in tag mode its membership in the tags; negate inverts it.
class LabelTextColorValueTransformer {
 public:
  LabelTextColorValueTransformer() = default;
  explicit LabelTextColorValueTransformer(bool negate) : negate(negate) {}
  LabelTextColorValueTransformer(std::vector<double> tags, bool negate)
      : negate(negate), tagMode(true), tagsArray(std::move(tags)) {}
  std::optional<LabelTextColor> transformedValue(const platform::PlistValue& value) const;

  bool negate = false;
  bool tagMode = false;
  std::vector<double> tagsArray{1};
};

}  // namespace preferences
