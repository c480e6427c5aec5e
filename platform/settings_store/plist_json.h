// plist_json.h: JSON text to and from property-list values. Two forms:
//  - plain JSON, as a settings export file holds it: true/false become Booleans, a number without a
//    fraction or exponent that fits 64 bits an integer, any other number a double, null becomes a
//    None value (which the settings store refuses), objects become dictionaries;
//  - the tagged form of the settings files, which keeps every kind exactly. Each value is an object
//    with one member naming its kind:
//      {"bool": true}            {"int32": 46}           {"int64": "9007199254740993"}
//      {"real": 46.0}            {"real": "nan"|"inf"|"-inf"}   {"string": "a\u0000b"}
//      {"data": "<base64>"}      {"date": 1700000000.5}   {"array": [<tagged>...]}
//      {"dict": {"key": <tagged>, ...}}
//    64-bit integers are written as decimal strings so that no JSON reader rounds them to a double.
//    A settings file is {"format": "zentile-settings", "version": 1, "values": {"key": <tagged>}}.
// Used by the settings store for its files and by the settings import and export.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist_value.h"

namespace platform::plist_json {

// Parses plain JSON. Returns nothing on a syntax error (with a short reason in `error` when given),
// on text after the value, or on nesting deeper than 512 levels.
std::optional<PlistValue> parse(std::string_view text, std::string* error = nullptr);

// Writes plain JSON. Dates become their seconds since 1970, data base64 text, non-finite doubles
// and None values null; strings are escaped (U+0000 as \u0000), and bytes that are not UTF-8
// written as U+FFFD. `pretty` indents by two spaces.
std::string write(const PlistValue& value, bool pretty = false);

// The tagged form of one value. `encodeTagged` returns None when `value` holds a None anywhere.
PlistValue encodeTagged(const PlistValue& value);
std::optional<PlistValue> decodeTagged(const PlistValue& tagged, std::string* error = nullptr);

// The JSON text of values a settings file holds that could not be decoded, by key.
using UndecodedValues = std::map<std::string, std::string>;

// A whole settings file: the domain's stored values in the tagged form. With `droppedKeys`, a key
// whose value is not a valid tagged value (of a kind no tag names, or nested deeper than 512
// levels) is left out and named there, its text kept in `undecoded` when given, and the rest is
// kept; without it such a key fails the whole file. Strings are read as UTF-8: a byte that does not
// belong to a well-formed sequence, and an escaped surrogate without its other half, become U+FFFD.
// The writer writes `undecoded` back as it was (made UTF-8 the same way) for every key `values`
// does not hold, so a value only another version or a repair by hand can read is not lost.
std::string writeSettingsFile(const PlistDictionary& values, const UndecodedValues& undecoded = {});
std::optional<PlistDictionary> readSettingsFile(std::string_view text, std::string* error = nullptr,
                                                std::vector<std::string>* droppedKeys = nullptr,
                                                UndecodedValues* undecoded = nullptr);

// Whether `value` can be stored: no None anywhere inside it, and no more than 200 arrays and
// dictionaries nested (deeper, its file could not be read back).
bool isStorable(const PlistValue& value);

// Strict comparison: same kinds (a Boolean is not the integer 1, a 32-bit integer not a 64-bit one)
// and same contents, all the way down. Used to decide whether observers must hear of a change.
bool identical(const PlistValue& a, const PlistValue& b);

std::string base64Encode(const PlistData& data);
std::optional<PlistData> base64Decode(std::string_view text);

}  // namespace platform::plist_json
