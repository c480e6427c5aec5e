// control_state_transformers.h: one-way transformers for bindings that enable, hide or grey out controls by
// a setting's value: TagIsOneValueTransformer gives whether the value is one of its tags,
// LabelTextColorValueTransformer the label colour or the tertiary (greyed) label colour.
#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include "platform/plist_value.h"

namespace ui {

// The label colours of the running palette: the text colour, and that colour faded for disabled
// labels.
QColor labelColor();
QColor tertiaryLabelColor();

class TagIsOneValueTransformer {
 public:
  // Tags [1], no negation.
  TagIsOneValueTransformer() = default;
  explicit TagIsOneValueTransformer(bool negate) : negate_(negate) {}
  TagIsOneValueTransformer(std::vector<platform::PlistValue> tags, bool negate)
      : negate_(negate), tagsArray_(std::move(tags)) {}

  static bool allowsReverseTransformation() { return false; }
  // No value gives no result; otherwise a boolean: the value is one of the tags (inverted with
  // negation).
  std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const;

  bool negate() const { return negate_; }
  const std::vector<platform::PlistValue>& tagsArray() const { return tagsArray_; }

 private:
  bool negate_ = false;
  std::vector<platform::PlistValue> tagsArray_{platform::PlistValue::integer(1)};
};

class LabelTextColorValueTransformer {
 public:
  // Boolean mode, no negation.
  LabelTextColorValueTransformer() = default;
  explicit LabelTextColorValueTransformer(bool negate) : negate_(negate) {}
  // Tag mode.
  LabelTextColorValueTransformer(std::vector<platform::PlistValue> tags, bool negate)
      : negate_(negate), tagMode_(true), tagsArray_(std::move(tags)) {}

  static bool allowsReverseTransformation() { return false; }
  // No value gives no result. The condition is the value being a tag (tag mode) or its boolean
  // value (a value without one gives the label colour at once); the label colour when it holds
  // (inverted with negation), else the tertiary label colour.
  std::optional<QColor> transformedValue(const platform::PlistValue& value) const;

  bool negate() const { return negate_; }
  bool tagMode() const { return tagMode_; }

 private:
  bool negate_ = false;
  bool tagMode_ = false;
  std::vector<platform::PlistValue> tagsArray_{platform::PlistValue::integer(1)};
};

}  // namespace ui
