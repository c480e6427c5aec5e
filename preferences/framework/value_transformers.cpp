#include "preferences/framework/value_transformers.h"

#include <algorithm>
#include <cmath>

namespace preferences {

using platform::PlistValue;

namespace {

bool containsTag(const std::vector<double>& tags, double v) {
  return std::any_of(tags.begin(), tags.end(), [v](double t) { return t == v; });
}

}  // namespace

std::optional<PlistValue> Log10ValueTransformer::transformedValue(const PlistValue& value) const {
  if (!value.isNumber()) return std::nullopt;
  return PlistValue::real(std::log10(static_cast<float>(value.toDouble())));
}

std::optional<PlistValue> Log10ValueTransformer::reverseTransformedValue(const PlistValue& value) const {
  if (!value.isNumber()) return std::nullopt;
  return PlistValue::real(std::pow(10.0F, static_cast<float>(value.toDouble())));
}

std::optional<PlistValue> Invert100ValueTransformer::transformedValue(const PlistValue& value) const {
  if (!value.isNumber()) return std::nullopt;
  return PlistValue::real(100.0 - static_cast<double>(static_cast<float>(value.toDouble())));
}

std::optional<PlistValue> TagIsOneValueTransformer::transformedValue(const PlistValue& value) const {
  if (!value.isNumber()) return std::nullopt;
  return PlistValue::boolean(containsTag(tagsArray, value.toDouble()) != negate);
}

std::optional<LabelTextColor> LabelTextColorValueTransformer::transformedValue(const PlistValue& value) const {
  if (!value.isNumber()) return std::nullopt;
  const double v = value.toDouble();
  const bool on = tagMode ? containsTag(tagsArray, v) : v != 0;
  return on != negate ? LabelTextColor::Primary : LabelTextColor::Tertiary;
}

}  // namespace preferences
