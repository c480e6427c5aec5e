#include "platform/plist_value.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {
const std::string kEmptyString;
const PlistData kEmptyData;
const PlistArray kEmptyArray;
const PlistDictionary kEmptyDictionary;
const PlistValue kNone;
}  // namespace

PlistValue PlistValue::boolean(bool b) {
  PlistValue v;
  v.kind_ = Kind::Boolean;
  v.int_ = b ? 1 : 0;
  return v;
}

PlistValue PlistValue::integer(std::int64_t i) {
  PlistValue v;
  v.kind_ = Kind::Integer;
  v.int_ = i;
  v.wide_ = true;
  return v;
}

PlistValue PlistValue::integer32(std::int32_t i) {
  PlistValue v;
  v.kind_ = Kind::Integer;
  v.int_ = i;
  return v;
}

PlistValue PlistValue::real(double d) {
  PlistValue v;
  v.kind_ = Kind::Real;
  v.real_ = d;
  return v;
}

PlistValue PlistValue::string(std::string s) {
  PlistValue v;
  v.kind_ = Kind::String;
  v.string_ = std::make_shared<const std::string>(std::move(s));
  return v;
}

PlistValue PlistValue::data(PlistData d) {
  PlistValue v;
  v.kind_ = Kind::Data;
  v.data_ = std::make_shared<const PlistData>(std::move(d));
  return v;
}

PlistValue PlistValue::date(PlistDate d) {
  PlistValue v;
  v.kind_ = Kind::Date;
  v.real_ = d.secondsSince1970;
  return v;
}

PlistValue PlistValue::array(PlistArray a) {
  PlistValue v;
  v.kind_ = Kind::Array;
  v.array_ = std::make_shared<const PlistArray>(std::move(a));
  return v;
}

PlistValue PlistValue::dictionary(PlistDictionary d) {
  PlistValue v;
  v.kind_ = Kind::Dictionary;
  v.dict_ = std::make_shared<const PlistDictionary>(std::move(d));
  return v;
}

bool PlistValue::toBool(bool fallback) const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer: return int_ != 0;
    case Kind::Real: return real_ != 0;
    default: return fallback;
  }
}

std::int64_t PlistValue::toInt(std::int64_t fallback) const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer: return int_;
    case Kind::Real:
      // Truncates toward zero as the platform's integer accessors do; out-of-range is clamped.
      if (std::isnan(real_)) return 0;
      if (real_ >= 9.2e18) return INT64_MAX;
      if (real_ <= -9.2e18) return INT64_MIN;
      return static_cast<std::int64_t>(real_);
    default: return fallback;
  }
}

double PlistValue::toDouble(double fallback) const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer: return static_cast<double>(int_);
    case Kind::Real: return real_;
    default: return fallback;
  }
}

const std::string& PlistValue::toString() const { return kind_ == Kind::String ? *string_ : kEmptyString; }

const PlistData& PlistValue::toData() const { return kind_ == Kind::Data ? *data_ : kEmptyData; }

PlistDate PlistValue::toDate() const { return kind_ == Kind::Date ? PlistDate{real_} : PlistDate{}; }

const PlistArray& PlistValue::toArray() const { return kind_ == Kind::Array ? *array_ : kEmptyArray; }

const PlistDictionary& PlistValue::toDictionary() const {
  return kind_ == Kind::Dictionary ? *dict_ : kEmptyDictionary;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
  if (kind_ != Kind::Dictionary) return kNone;
  auto it = dict_->find(std::string(key));
  return it == dict_->end() ? kNone : it->second;
}

const PlistValue& PlistValue::at(std::size_t index) const {
  if (kind_ != Kind::Array || index >= array_->size()) return kNone;
  return (*array_)[index];
}

bool PlistValue::operator==(const PlistValue& o) const {
  if (isNumber() && o.isNumber()) {
    if (kind_ != Kind::Real && o.kind_ != Kind::Real) return int_ == o.int_;
    return toDouble() == o.toDouble();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::None: return true;
    case Kind::String: return string_ == o.string_ || *string_ == *o.string_;
    case Kind::Data: return data_ == o.data_ || *data_ == *o.data_;
    case Kind::Date: return real_ == o.real_;
    case Kind::Array: return array_ == o.array_ || *array_ == *o.array_;
    case Kind::Dictionary: return dict_ == o.dict_ || *dict_ == *o.dict_;
    default: return false;
  }
}

const char* PlistValue::kindName(Kind k) {
  switch (k) {
    case Kind::None: return "none";
    case Kind::Boolean: return "boolean";
    case Kind::Integer: return "integer";
    case Kind::Real: return "real";
    case Kind::String: return "string";
    case Kind::Data: return "data";
    case Kind::Date: return "date";
    case Kind::Array: return "array";
    case Kind::Dictionary: return "dictionary";
  }
  return "?";
}

std::string PlistValue::debugString() const {
  switch (kind_) {
    case Kind::None: return "<none>";
    case Kind::Boolean: return int_ ? "YES" : "NO";
    case Kind::Integer: return std::to_string(int_);
    case Kind::Real: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", real_);
      return buf;
    }
    case Kind::String: return "\"" + *string_ + "\"";
    case Kind::Data: return "<data " + std::to_string(data_->size()) + " bytes>";
    case Kind::Date: return "<date " + std::to_string(real_) + ">";
    case Kind::Array: {
      std::string s = "(";
      for (std::size_t i = 0; i < array_->size(); ++i) s += (i ? ", " : "") + (*array_)[i].debugString();
      return s + ")";
    }
    case Kind::Dictionary: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : *dict_) {
        s += (first ? "" : "; ") + k + " = " + v.debugString();
        first = false;
      }
      return s + "}";
    }
  }
  return "?";
}

}  // namespace platform
