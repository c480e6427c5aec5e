#include "ui/control_state_transformers.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPalette>

namespace ui {

using platform::PlistValue;

QColor labelColor() { return QGuiApplication::palette().color(QPalette::WindowText); }

QColor tertiaryLabelColor() {
  QColor c = labelColor();
  c.setAlphaF(0.26f);
  return c;
}

namespace {
bool containsTag(const std::vector<PlistValue>& tags, const PlistValue& value) {
  return std::find(tags.begin(), tags.end(), value) != tags.end();
}
}  // namespace

std::optional<PlistValue> TagIsOneValueTransformer::transformedValue(const PlistValue& value) const {
  if (value.isNone()) return std::nullopt;
  return PlistValue::boolean(containsTag(tagsArray_, value) != negate_);
}

std::optional<QColor> LabelTextColorValueTransformer::transformedValue(const PlistValue& value) const {
  if (value.isNone()) return std::nullopt;
  bool condition = false;
  if (tagMode_) {
    condition = containsTag(tagsArray_, value);
  } else {
    if (!value.isNumber()) return labelColor();
    condition = value.toBool();
  }
  return condition != negate_ ? labelColor() : tertiaryLabelColor();
}

}  // namespace ui
