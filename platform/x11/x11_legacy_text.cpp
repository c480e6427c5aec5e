#include "platform/x11/x11_legacy_text.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <vector>

namespace platform::x11 {

namespace {

constexpr char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD

void appendCodePoint(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xc0 | (c >> 6));
    out += char(0x80 | (c & 0x3f));
  } else {
    out += char(0xe0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3f));
    out += char(0x80 | (c & 0x3f));
  }
}

// Bytes of a character set ICU converts, appended as UTF-8 (what it cannot map as U+FFFD).
void appendConverted(std::string& out, const char* encoding, const std::string& bytes) {
  if (bytes.empty()) return;
  UErrorCode error = U_ZERO_ERROR;
  std::vector<char> buffer(bytes.size() * 4 + 4);
  const int32_t n = ucnv_convert("UTF-8", encoding, buffer.data(), int32_t(buffer.size()), bytes.data(),
                                 int32_t(bytes.size()), &error);
  if (U_FAILURE(error)) {
    out += kReplacement;
    return;
  }
  out.append(buffer.data(), std::size_t(n));
}

// The 96-character sets a compound text designates for its right half, by final byte: the parts of
// ISO 8859 that hold them.
const char* rightHalfEncoding(char final) {
  switch (final) {
    case 'A': return "ISO-8859-1";
    case 'B': return "ISO-8859-2";
    case 'C': return "ISO-8859-3";
    case 'D': return "ISO-8859-4";
    case 'F': return "ISO-8859-7";
    case 'G': return "ISO-8859-6";
    case 'H': return "ISO-8859-8";
    case 'L': return "ISO-8859-5";
    case 'M': return "ISO-8859-9";
    case 'V': return "ISO-8859-10";
    case 'Y': return "ISO-8859-13";
    case '_': return "ISO-8859-14";
    case 'b': return "ISO-8859-15";
    case 'f': return "ISO-8859-16";
    default: return nullptr;
  }
}

// The two-byte sets, by final byte, as the EUC encodings that hold them with both bytes' high bit set.
const char* doubleByteEncoding(char final) {
  switch (final) {
    case 'A': return "EUC-CN";
    case 'B': return "EUC-JP";
    case 'C': return "EUC-KR";
    default: return nullptr;
  }
}

// What one half of the code table (GL, bytes 0x21-0x7e; GR, 0xa0-0xff) stands for.
struct Half {
  enum Kind { Ascii, Latin1Right, RightHalf, DoubleByte, Katakana, Unknown } kind;
  const char* encoding = nullptr;
};

}  // namespace

std::string latin1AsUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) appendCodePoint(out, std::uint8_t(c));
  return out;
}

std::string compoundTextAsUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  Half gl{Half::Ascii}, gr{Half::Latin1Right};
  std::string pending;  // bytes of one two-byte or ISO 8859 stretch, converted together
  const char* pendingEncoding = nullptr;
  const auto flush = [&] {
    appendConverted(out, pendingEncoding, pending);
    pending.clear();
    pendingEncoding = nullptr;
  };
  const auto take = [&](const char* encoding, char byte) {
    if (pendingEncoding != encoding) flush();
    pendingEncoding = encoding;
    pending += byte;
  };
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b = std::uint8_t(in[i]);
    if (b == 0x1b) {
      flush();
      // ESC, intermediates (0x20-0x2f), a final byte.
      std::size_t end = i + 1;
      while (end < in.size() && std::uint8_t(in[end]) >= 0x20 && std::uint8_t(in[end]) <= 0x2f) ++end;
      if (end >= in.size()) break;  // cut short: nothing more to show
      const std::string_view mid = in.substr(i + 1, end - i - 1);
      const char final = in[end];
      i = end + 1;
      if (mid == "%" && final == 'G') {
        // UTF-8 as it stands, up to the sequence that returns from it.
        const std::size_t back = in.find("\x1b%@", i);
        out.append(in.substr(i, back == std::string_view::npos ? std::string_view::npos : back - i));
        i = back == std::string_view::npos ? in.size() : back + 3;
      } else if (mid == "%/" && i + 2 <= in.size()) {
        // An extended segment of a set by name, its length in the next two bytes: left out.
        const std::size_t length = (std::size_t(std::uint8_t(in[i]) & 0x7f) << 7) | (std::uint8_t(in[i + 1]) & 0x7f);
        i = std::min(in.size(), i + 2 + length);
        out += kReplacement;
      } else if (mid == "(") {
        gl = {final == 'B' || final == 'J' ? Half::Ascii : Half::Unknown};
      } else if (mid == ")") {
        gr = {final == 'I' ? Half::Katakana : Half::Unknown};
      } else if (mid == "-") {
        const char* encoding = rightHalfEncoding(final);
        gr = {encoding ? Half::RightHalf : Half::Unknown, encoding};
      } else if (mid == "$(" || mid == "$)") {
        const char* encoding = doubleByteEncoding(final);
        (mid == "$(" ? gl : gr) = {encoding ? Half::DoubleByte : Half::Unknown, encoding};
      }
      continue;
    }
    ++i;
    if (b == 0x9b) {
      // A direction change (CSI ... ]): the text's order is left as it comes.
      while (i < in.size() && in[i - 1] != ']') ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7f || (b >= 0x80 && b < 0xa0)) {
      flush();
      if (b == '\n' || b == '\t') out += char(b);
      continue;
    }
    const Half& half = b < 0x80 ? gl : gr;
    switch (half.kind) {
      case Half::Ascii:
        flush();
        out += char(b);
        break;
      case Half::Latin1Right:
        flush();
        appendCodePoint(out, b);
        break;
      case Half::RightHalf:
      case Half::DoubleByte: take(half.encoding, char(b | 0x80)); break;
      case Half::Katakana:
        flush();
        if (b >= 0xa1 && b <= 0xdf) appendCodePoint(out, 0xff61 + (b - 0xa1));
        else out += kReplacement;
        break;
      case Half::Unknown:
        if (pendingEncoding != kReplacement) {
          flush();
          out += kReplacement;
          pendingEncoding = kReplacement;
        }
        break;
    }
  }
  flush();
  return out;
}

}  // namespace platform::x11
