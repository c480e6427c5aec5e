// plist_value.h: the property-list value every setting, notification payload and settings file
// holds: Boolean, 32- or 64-bit integer, double, string (UTF-8, may contain U+0000), data, date,
// array or dictionary. Values keep their kind; equality is deep and compares numbers by value across
// Boolean, integer and double (YES equals 1, 46 equals 46.0), as the platform's number objects do.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue>;
using PlistData = std::vector<std::uint8_t>;

// A point in time, seconds since 1970-01-01 UTC.
struct PlistDate {
  double secondsSince1970 = 0;
  bool operator==(const PlistDate&) const = default;
};

class PlistValue {
 public:
  enum class Kind { None, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };

  PlistValue() = default;  // None: no value
  static PlistValue boolean(bool b);
  static PlistValue integer(std::int64_t i);    // a 64-bit integer
  static PlistValue integer32(std::int32_t i);  // a signed 32-bit integer
  static PlistValue real(double d);
  static PlistValue string(std::string s);
  static PlistValue data(PlistData d);
  static PlistValue date(PlistDate d);
  static PlistValue array(PlistArray a = {});
  static PlistValue dictionary(PlistDictionary d = {});

  Kind kind() const { return kind_; }
  bool isNone() const { return kind_ == Kind::None; }
  bool isNumber() const { return kind_ == Kind::Boolean || kind_ == Kind::Integer || kind_ == Kind::Real; }
  // Whether an integer was made as 64-bit (false for 32-bit ones and other kinds).
  bool isWideInteger() const { return kind_ == Kind::Integer && wide_; }

  // Number readers convert among Boolean, integer and double; other kinds give the fallback.
  bool toBool(bool fallback = false) const;
  std::int64_t toInt(std::int64_t fallback = 0) const;
  double toDouble(double fallback = 0) const;
  // Readers of the other kinds give the fallback (empty) when the kind differs.
  const std::string& toString() const;
  const PlistData& toData() const;
  PlistDate toDate() const;
  const PlistArray& toArray() const;
  const PlistDictionary& toDictionary() const;

  // Dictionary member, or None when absent or not a dictionary.
  const PlistValue& operator[](std::string_view key) const;
  // Array element, or None when out of range or not an array.
  const PlistValue& at(std::size_t index) const;

  // Deep equality; numbers compare by value across kinds.
  bool operator==(const PlistValue& other) const;
  bool operator!=(const PlistValue& other) const { return !(*this == other); }

  // A short readable form for test output and messages.
  std::string debugString() const;

  static const char* kindName(Kind k);

 private:
  Kind kind_ = Kind::None;
  bool wide_ = false;
  std::int64_t int_ = 0;  // Boolean and Integer
  double real_ = 0;
  // Heavy members share immutable storage so copies stay cheap.
  std::shared_ptr<const std::string> string_;
  std::shared_ptr<const PlistData> data_;
  std::shared_ptr<const PlistArray> array_;
  std::shared_ptr<const PlistDictionary> dict_;
};

}  // namespace platform
