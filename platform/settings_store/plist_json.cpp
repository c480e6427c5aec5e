#include "platform/settings_store/plist_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::plist_json {

namespace {

constexpr int kMaxDepth = 512;
// A stored value nests at most this many arrays and dictionaries, so that its tagged form (two
// levels of JSON for each, and three around it in the file) reads back within kMaxDepth.
constexpr int kMaxStoredNesting = 200;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Appends `s` with every byte that does not begin a well-formed UTF-8 sequence (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short) replaced by U+FFFD,
// so that what is written is UTF-8 for every reader.
void appendValidUtf8(std::string& out, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      std::size_t run = i;
      while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80) ++run;
      out.append(s.data() + i, run - i);
      i = run;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t cp = 0, least = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      cp = c & 0x1Fu;
      least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      cp = c & 0x0Fu;
      least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      cp = c & 0x07u;
      least = 0x10000;
    }
    bool ok = length > 0 && i + length <= s.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
    if (!ok) {
      out += kReplacementCharacter;
      ++i;
      continue;
    }
    out.append(s.data() + i, length);
    i += length;
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // For a settings file: a value nested too deep is read as None (which no tagged value is) after
  // its syntax is checked, so only its key is lost; and the text of each member of the top-level
  // "values" object is noted, so a value that cannot be decoded can be written back as it was.
  void readAsSettingsFile() { settingsFile_ = true; }
  const std::map<std::string, std::pair<std::size_t, std::size_t>>& valueSpans() const { return spans_; }

  std::optional<PlistValue> parseDocument(std::string* error) {
    std::optional<PlistValue> v = parseValue(0);
    if (v) {
      skipSpace();
      if (pos_ != text_.size()) v = fail("unexpected text after the value");
    }
    if (!v && error) *error = error_ + " at offset " + std::to_string(errorPos_);
    return v;
  }

 private:
  std::optional<PlistValue> fail(const char* what) {
    if (error_.empty()) {
      error_ = what;
      errorPos_ = pos_;
    }
    return std::nullopt;
  }

  void skipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool consumeWord(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  std::optional<PlistValue> parseValue(int depth) {
    if (depth > kMaxDepth) {
      if (!settingsFile_) return fail("nesting too deep");
      if (!skipNested()) return std::nullopt;
      return PlistValue();
    }
    skipSpace();
    if (pos_ >= text_.size()) return fail("unexpected end of text");
    char c = text_[pos_];
    switch (c) {
      case '{': return parseObject(depth);
      case '[': return parseArray(depth);
      case '"': {
        std::string s;
        if (!parseString(s)) return std::nullopt;
        return PlistValue::string(std::move(s));
      }
      case 't':
        if (consumeWord("true")) return PlistValue::boolean(true);
        return fail("bad literal");
      case 'f':
        if (consumeWord("false")) return PlistValue::boolean(false);
        return fail("bad literal");
      case 'n':
        if (consumeWord("null")) return PlistValue();
        return fail("bad literal");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
        return fail("unexpected character");
    }
  }

  std::optional<PlistValue> parseNumber() {
    std::size_t start = pos_;
    if (text_[pos_] == '-') ++pos_;
    auto digits = [&] {
      std::size_t s = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - s;
    };
    std::size_t intDigits = digits();
    if (intDigits == 0) return fail("bad number");
    if (intDigits > 1 && text_[pos_ - intDigits] == '0') return fail("leading zero in number");
    bool isInteger = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      isInteger = false;
      if (digits() == 0) return fail("bad number");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      isInteger = false;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return fail("bad number");
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (isInteger) {
      std::int64_t i = 0;
      auto r = std::from_chars(first, last, i);
      if (r.ec == std::errc() && r.ptr == last) return PlistValue::integer(i);
      // Too large for 64 bits: keep it as a double, as JSON readers do.
    }
    double d = 0;
    auto r = std::from_chars(first, last, d);
    if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) return fail("bad number");
    if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(first, last).c_str(), nullptr);
    return PlistValue::real(d);
  }

  // Checks the syntax of a value and moves past it without keeping it, with a stack of the open
  // arrays and objects rather than recursion.
  bool skipNested() {
    std::vector<char> closers;
    while (true) {
      skipSpace();
      if (pos_ >= text_.size()) return !fail("unexpected end of text");
      const char c = text_[pos_];
      if (c == '{' || c == '[') {
        ++pos_;
        skipSpace();
        const char close = c == '{' ? '}' : ']';
        if (pos_ >= text_.size() || text_[pos_] != close) {
          closers.push_back(close);
          if (close == '}' && !skipMemberName()) return false;
          continue;
        }
        ++pos_;
      } else if (!parseValue(0)) {  // a scalar, which nests nothing
        return false;
      }
      while (true) {
        if (closers.empty()) return true;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          if (closers.back() == '}' && !skipMemberName()) return false;
          break;
        }
        if (pos_ < text_.size() && text_[pos_] == closers.back()) {
          ++pos_;
          closers.pop_back();
          continue;
        }
        return !fail(closers.back() == '}' ? "expected , or }" : "expected , or ]");
      }
    }
  }

  bool skipMemberName() {
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '"') return !fail("expected a member name");
    std::string name;
    if (!parseString(name)) return false;
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != ':') return !fail("expected :");
    ++pos_;
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool parseHex4(std::uint32_t& out) {
    if (pos_ + 4 > text_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char h = text_[pos_++];
      out <<= 4;
      if (h >= '0' && h <= '9') out |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') out |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') out |= static_cast<std::uint32_t>(h - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool parseString(std::string& out) {
    ++pos_;  // opening quote
    while (true) {
      std::size_t run = pos_;
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20)
        ++pos_;
      appendValidUtf8(out, text_.substr(run, pos_ - run));
      if (pos_ >= text_.size()) {
        fail("unterminated string");
        return false;
      }
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c != '\\') {
        fail("control character in string");
        return false;
      }
      if (++pos_ >= text_.size()) {
        fail("unterminated string");
        return false;
      }
      char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!parseHex4(cp)) {
            fail("bad \\u escape");
            return false;
          }
          if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            std::size_t save = pos_;
            pos_ += 2;
            std::uint32_t low = 0;
            if (parseHex4(low) && low >= 0xDC00 && low < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;  // a lone high surrogate; what follows is read on its own
            }
          }
          // A surrogate without its other half has no UTF-8 form.
          if (cp >= 0xD800 && cp < 0xE000) out += kReplacementCharacter;
          else appendUtf8(out, cp);
          break;
        }
        default: fail("bad escape"); return false;
      }
    }
  }

  std::optional<PlistValue> parseArray(int depth) {
    ++pos_;
    PlistArray items;
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return PlistValue::array(std::move(items));
    }
    while (true) {
      std::optional<PlistValue> v = parseValue(depth + 1);
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
      skipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return PlistValue::array(std::move(items));
      }
      return fail("expected , or ]");
    }
  }

  std::optional<PlistValue> parseObject(int depth) {
    ++pos_;
    PlistDictionary members;
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return PlistValue::dictionary(std::move(members));
    }
    while (true) {
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a member name");
      std::string key;
      if (!parseString(key)) return std::nullopt;
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected :");
      ++pos_;
      if (depth == 0) topKey_ = key;
      skipSpace();
      const std::size_t start = pos_;
      std::optional<PlistValue> v = parseValue(depth + 1);
      if (!v) return std::nullopt;
      if (settingsFile_ && depth == 1 && topKey_ == "values") spans_.insert_or_assign(key, std::pair{start, pos_});
      members.insert_or_assign(std::move(key), std::move(*v));  // a repeated name: the last wins
      skipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        return PlistValue::dictionary(std::move(members));
      }
      return fail("expected , or }");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::size_t errorPos_ = 0;
  bool settingsFile_ = false;
  std::string topKey_;
  std::map<std::string, std::pair<std::size_t, std::size_t>> spans_;
};

void writeString(std::string& out, std::string_view s) {
  static const char* kHex = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      std::size_t run = i;
      while (run < s.size() && static_cast<unsigned char>(s[run]) >= 0x80) ++run;
      appendValidUtf8(out, s.substr(i, run - i));
      i = run;
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void writeDouble(std::string& out, double d, bool markReal) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  out += s;
  // 46.0 must read back as a double, not as the integer 46.
  if (markReal && s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void newline(std::string& out, bool pretty, int depth) {
  if (!pretty) return;
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void writeValue(std::string& out, const PlistValue& v, bool pretty, int depth) {
  switch (v.kind()) {
    case PlistValue::Kind::None: out += "null"; break;
    case PlistValue::Kind::Boolean: out += v.toBool() ? "true" : "false"; break;
    case PlistValue::Kind::Integer: out += std::to_string(v.toInt()); break;
    case PlistValue::Kind::Real: writeDouble(out, v.toDouble(), true); break;
    case PlistValue::Kind::Date: writeDouble(out, v.toDate().secondsSince1970, true); break;
    case PlistValue::Kind::String: writeString(out, v.toString()); break;
    case PlistValue::Kind::Data: writeString(out, base64Encode(v.toData())); break;
    case PlistValue::Kind::Array: {
      const PlistArray& a = v.toArray();
      out += '[';
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) out += ',';
        newline(out, pretty, depth + 1);
        writeValue(out, a[i], pretty, depth + 1);
      }
      if (!a.empty()) newline(out, pretty, depth);
      out += ']';
      break;
    }
    case PlistValue::Kind::Dictionary: {
      const PlistDictionary& d = v.toDictionary();
      out += '{';
      bool first = true;
      for (const auto& [k, m] : d) {
        if (!first) out += ',';
        first = false;
        newline(out, pretty, depth + 1);
        writeString(out, k);
        out += pretty ? ": " : ":";
        writeValue(out, m, pretty, depth + 1);
      }
      if (!d.empty()) newline(out, pretty, depth);
      out += '}';
      break;
    }
  }
}

PlistValue tagged(const char* tag, PlistValue payload) {
  PlistDictionary d;
  d.emplace(tag, std::move(payload));
  return PlistValue::dictionary(std::move(d));
}

PlistValue encodeDouble(double d) {
  if (std::isnan(d)) return PlistValue::string("nan");
  if (std::isinf(d)) return PlistValue::string(d > 0 ? "inf" : "-inf");
  return PlistValue::real(d);
}

std::optional<double> decodeDouble(const PlistValue& p) {
  if (p.kind() == PlistValue::Kind::Real || p.kind() == PlistValue::Kind::Integer) return p.toDouble();
  if (p.kind() == PlistValue::Kind::String) {
    const std::string& s = p.toString();
    if (s == "nan") return std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
  }
  return std::nullopt;
}

std::optional<PlistValue> decodeFailure(std::string* error, const std::string& what) {
  if (error && error->empty()) *error = what;
  return std::nullopt;
}

}  // namespace

std::optional<PlistValue> parse(std::string_view text, std::string* error) { return Parser(text).parseDocument(error); }

std::string write(const PlistValue& value, bool pretty) {
  std::string out;
  writeValue(out, value, pretty, 0);
  return out;
}

PlistValue encodeTagged(const PlistValue& v) {
  switch (v.kind()) {
    case PlistValue::Kind::None: return PlistValue();
    case PlistValue::Kind::Boolean: return tagged("bool", v);
    case PlistValue::Kind::Integer:
      if (v.isWideInteger()) return tagged("int64", PlistValue::string(std::to_string(v.toInt())));
      return tagged("int32", v);
    case PlistValue::Kind::Real: return tagged("real", encodeDouble(v.toDouble()));
    case PlistValue::Kind::String: return tagged("string", v);
    case PlistValue::Kind::Data: return tagged("data", PlistValue::string(base64Encode(v.toData())));
    case PlistValue::Kind::Date: return tagged("date", encodeDouble(v.toDate().secondsSince1970));
    case PlistValue::Kind::Array: {
      PlistArray items;
      items.reserve(v.toArray().size());
      for (const PlistValue& e : v.toArray()) {
        PlistValue t = encodeTagged(e);
        if (t.isNone()) return PlistValue();
        items.push_back(std::move(t));
      }
      return tagged("array", PlistValue::array(std::move(items)));
    }
    case PlistValue::Kind::Dictionary: {
      PlistDictionary members;
      for (const auto& [k, m] : v.toDictionary()) {
        PlistValue t = encodeTagged(m);
        if (t.isNone()) return PlistValue();
        members.emplace(k, std::move(t));
      }
      return tagged("dict", PlistValue::dictionary(std::move(members)));
    }
  }
  return PlistValue();
}

std::optional<PlistValue> decodeTagged(const PlistValue& t, std::string* error) {
  if (t.kind() != PlistValue::Kind::Dictionary || t.toDictionary().size() != 1)
    return decodeFailure(error, "a value is not a one-member object");
  const auto& [tag, p] = *t.toDictionary().begin();
  using K = PlistValue::Kind;
  if (tag == "bool" && p.kind() == K::Boolean) return p;
  if (tag == "int32" && p.kind() == K::Integer && p.toInt() >= INT32_MIN && p.toInt() <= INT32_MAX)
    return PlistValue::integer32(static_cast<std::int32_t>(p.toInt()));
  if (tag == "int64" && p.kind() == K::String) {
    const std::string& s = p.toString();
    std::int64_t i = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), i);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return PlistValue::integer(i);
  }
  if (tag == "real") {
    if (auto d = decodeDouble(p)) return PlistValue::real(*d);
  }
  if (tag == "date") {
    if (auto d = decodeDouble(p)) return PlistValue::date(PlistDate{*d});
  }
  if (tag == "string" && p.kind() == K::String) return p;
  if (tag == "data" && p.kind() == K::String) {
    if (auto bytes = base64Decode(p.toString())) return PlistValue::data(std::move(*bytes));
  }
  if (tag == "array" && p.kind() == K::Array) {
    PlistArray items;
    items.reserve(p.toArray().size());
    for (const PlistValue& e : p.toArray()) {
      auto d = decodeTagged(e, error);
      if (!d) return std::nullopt;
      items.push_back(std::move(*d));
    }
    return PlistValue::array(std::move(items));
  }
  if (tag == "dict" && p.kind() == K::Dictionary) {
    PlistDictionary members;
    for (const auto& [k, m] : p.toDictionary()) {
      auto d = decodeTagged(m, error);
      if (!d) return std::nullopt;
      members.emplace(k, std::move(*d));
    }
    return PlistValue::dictionary(std::move(members));
  }
  return decodeFailure(error, "bad value tagged \"" + tag + "\"");
}

std::string writeSettingsFile(const PlistDictionary& values, const UndecodedValues& undecoded) {
  // Written by hand rather than through one big tagged tree: one line per key keeps the file
  // readable and diffable.
  std::string out = "{\"format\": \"zentile-settings\", \"version\": 1, \"values\": {";
  bool first = true;
  auto member = [&](const std::string& k) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    writeString(out, k);
    out += ": ";
  };
  auto u = undecoded.begin();
  auto writeUndecodedBefore = [&](const std::string* limit) {
    for (; u != undecoded.end() && (!limit || u->first < *limit); ++u) {
      if (values.count(u->first)) continue;  // a value given now replaces what could not be read
      member(u->first);
      appendValidUtf8(out, u->second);
    }
  };
  for (const auto& [k, v] : values) {
    PlistValue t = encodeTagged(v);
    if (t.isNone()) continue;  // never stored; set() refuses these
    writeUndecodedBefore(&k);
    member(k);
    writeValue(out, t, false, 0);
  }
  writeUndecodedBefore(nullptr);
  out += first ? "}}\n" : "\n}}\n";
  return out;
}

std::optional<PlistDictionary> readSettingsFile(std::string_view text, std::string* error,
                                                std::vector<std::string>* droppedKeys, UndecodedValues* undecoded) {
  Parser parser(text);
  if (droppedKeys) parser.readAsSettingsFile();
  std::optional<PlistValue> doc = parser.parseDocument(error);
  if (!doc) return std::nullopt;
  if (doc->kind() != PlistValue::Kind::Dictionary || (*doc)["format"].toString() != "zentile-settings") {
    if (error) *error = "not a settings file";
    return std::nullopt;
  }
  if ((*doc)["version"].toInt(0) != 1) {
    if (error) *error = "unknown settings file version";
    return std::nullopt;
  }
  const PlistValue& values = (*doc)["values"];
  if (values.kind() != PlistValue::Kind::Dictionary) {
    if (error) *error = "no values in the settings file";
    return std::nullopt;
  }
  PlistDictionary out;
  for (const auto& [k, t] : values.toDictionary()) {
    std::string why;
    auto v = decodeTagged(t, &why);
    if (!v) {
      if (droppedKeys) {
        droppedKeys->push_back(k);
        const auto span = parser.valueSpans().find(k);
        if (undecoded && span != parser.valueSpans().end())
          undecoded->insert_or_assign(
              k, std::string(text.substr(span->second.first, span->second.second - span->second.first)));
        continue;
      }
      if (error) *error = "key \"" + k + "\": " + why;
      return std::nullopt;
    }
    out.emplace(k, std::move(*v));
  }
  return out;
}

namespace {
bool isStorableAt(const PlistValue& v, int nesting) {
  switch (v.kind()) {
    case PlistValue::Kind::None: return false;
    case PlistValue::Kind::Array:
      if (nesting >= kMaxStoredNesting) return false;
      for (const PlistValue& e : v.toArray())
        if (!isStorableAt(e, nesting + 1)) return false;
      return true;
    case PlistValue::Kind::Dictionary:
      if (nesting >= kMaxStoredNesting) return false;
      for (const auto& [k, m] : v.toDictionary())
        if (!isStorableAt(m, nesting + 1)) return false;
      return true;
    default: return true;
  }
}
}  // namespace

bool isStorable(const PlistValue& v) { return isStorableAt(v, 0); }

bool identical(const PlistValue& a, const PlistValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case PlistValue::Kind::None: return true;
    case PlistValue::Kind::Boolean: return a.toBool() == b.toBool();
    case PlistValue::Kind::Integer: return a.isWideInteger() == b.isWideInteger() && a.toInt() == b.toInt();
    case PlistValue::Kind::Real:
    case PlistValue::Kind::Date: {
      // A date is seconds as a double too; NaN equals NaN here, or its observers would hear every write.
      double x = a.kind() == PlistValue::Kind::Real ? a.toDouble() : a.toDate().secondsSince1970;
      double y = b.kind() == PlistValue::Kind::Real ? b.toDouble() : b.toDate().secondsSince1970;
      return x == y ? std::signbit(x) == std::signbit(y) : (std::isnan(x) && std::isnan(y));
    }
    case PlistValue::Kind::String: return a.toString() == b.toString();
    case PlistValue::Kind::Data: return a.toData() == b.toData();
    case PlistValue::Kind::Array: {
      const PlistArray& x = a.toArray();
      const PlistArray& y = b.toArray();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!identical(x[i], y[i])) return false;
      return true;
    }
    case PlistValue::Kind::Dictionary: {
      const PlistDictionary& x = a.toDictionary();
      const PlistDictionary& y = b.toDictionary();
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->first != j->first || !identical(i->second, j->second)) return false;
      return true;
    }
  }
  return false;
}

std::string base64Encode(const PlistData& data) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    std::uint32_t n = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (i < data.size()) {
    std::uint32_t n = std::uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) n |= std::uint32_t(data[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<PlistData> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto sextet = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  PlistData out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t n = 0;
    for (int j = 0; j < 4; ++j) {
      int s = j >= 4 - pad ? 0 : sextet(text[i + static_cast<std::size_t>(j)]);
      if (s < 0) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(s);
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  }
  return out;
}

}  // namespace platform::plist_json
