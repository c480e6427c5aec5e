#include "features/window_list/controls/control_script_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace window_list {

ControlScriptText& ControlScriptText::code(std::string_view fragment) {
  text_.append(fragment);
  return *this;
}

ControlScriptText& ControlScriptText::literal(std::string_view text) {
  // Plain runs go in quotes; a control character without an escape of its own is joined as an
  // expression, so it can neither end the literal nor the line.
  std::string out = "\"";
  bool joined = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (u < 0x20 || u == 0x7F) {
      out += "\" & (character id " + std::to_string(u) + ") & \"";
      joined = true;
      continue;
    }
    out += c;
  }
  out += '"';
  text_ += joined ? "(" + out + ")" : out;
  return *this;
}

ControlScriptText& ControlScriptText::integer(std::int64_t value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  text_.append(buf, r.ptr);
  return *this;
}

ControlScriptText& ControlScriptText::decimal(double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  text_.append(buf, r.ptr);
  return *this;
}

ControlScriptText& ControlScriptText::endLine() {
  text_ += " \n";
  return *this;
}

ControlScriptText& ControlScriptText::lines(std::initializer_list<std::string_view> list) {
  for (std::string_view l : list) line(l);
  return *this;
}

std::int32_t ScriptAnswerValue::asInt32() const {
  switch (kind) {
    case Kind::Boolean: return boolean ? 1 : 0;
    case Kind::Number: {
      if (!std::isfinite(number)) return 0;
      const double t = std::trunc(number);
      if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
      if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(t);
    }
    case Kind::Text: {
      std::int32_t v = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      return r.ec == std::errc() ? v : 0;
    }
    case Kind::List: return 0;
  }
  return 0;
}

std::string ScriptAnswerValue::asText() const {
  switch (kind) {
    case Kind::Text: return text;
    case Kind::Boolean: return boolean ? "true" : "false";
    case Kind::Number: {
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, number);
      return std::string(buf, r.ptr);
    }
    case Kind::List: return {};
  }
  return {};
}

const ScriptAnswerValue* ScriptAnswerValue::item(std::size_t position) const {
  if (kind != Kind::List || position < 1 || position > items.size()) return nullptr;
  return &items[position - 1];
}

namespace {

class ControlAnswerReader {
 public:
  explicit ControlAnswerReader(std::string_view text) : s_(text) {}

  std::optional<ScriptAnswerValue> whole() {
    auto v = value(0);
    skipBlanks();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    const std::size_t end = i_ + w.size();
    if (end < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_')) return false;
    i_ = end;
    return true;
  }

  std::optional<ScriptAnswerValue> value(int depth) {
    if (depth > 32) return std::nullopt;  // a hostile answer cannot nest without end
    skipBlanks();
    if (i_ >= s_.size()) return std::nullopt;
    ScriptAnswerValue v;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.kind = ScriptAnswerValue::Kind::List;
      skipBlanks();
      if (i_ < s_.size() && s_[i_] == '}') {
        ++i_;
        return v;
      }
      for (;;) {
        auto item = value(depth + 1);
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
        skipBlanks();
        if (i_ >= s_.size()) return std::nullopt;
        if (s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (s_[i_] == '}') {
          ++i_;
          return v;
        }
        return std::nullopt;
      }
    }
    if (c == '"') {
      ++i_;
      v.kind = ScriptAnswerValue::Kind::Text;
      while (i_ < s_.size() && s_[i_] != '"') {
        char ch = s_[i_++];
        if (ch == '\\') {
          if (i_ >= s_.size()) return std::nullopt;
          const char e = s_[i_++];
          ch = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        v.text += ch;
      }
      if (i_ >= s_.size()) return std::nullopt;
      ++i_;
      return v;
    }
    if (word("true") || word("false")) {
      v.kind = ScriptAnswerValue::Kind::Boolean;
      v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';  // "true", not "false"
      return v;
    }
    if (word("missing value")) {
      v.kind = ScriptAnswerValue::Kind::Text;
      return v;
    }
    // A number: from_chars reads no leading '+', and is the same in every locale.
    std::size_t start = i_;
    if (s_[i_] == '+') start = ++i_;
    double n = 0;
    const auto r = std::from_chars(s_.data() + start, s_.data() + s_.size(), n);
    if (r.ec != std::errc()) return std::nullopt;
    i_ = static_cast<std::size_t>(r.ptr - s_.data());
    v.kind = ScriptAnswerValue::Kind::Number;
    v.number = n;
    return v;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<ScriptAnswerValue> readScriptAnswer(std::string_view text) { return ControlAnswerReader(text).whole(); }

}  // namespace window_list
