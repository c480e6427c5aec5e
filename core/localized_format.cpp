#include "core/localized_format.h"

#include <vector>

#include "core/localization.h"

namespace core {

std::string formatLocalized(std::string_view format, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> args(arguments);
  std::string out;
  out.reserve(format.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (format[i + 1] == '@') {
      if (next < args.size()) out += args[next];
      ++next;
      ++i;
      continue;
    }
    // Positional "%N$@".
    std::size_t j = i + 1;
    std::size_t position = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') position = position * 10 + (format[j++] - '0');
    if (j + 1 < format.size() && j > i + 1 && format[j] == '$' && format[j + 1] == '@') {
      if (position >= 1 && position <= args.size()) out += args[position - 1];
      i = j + 1;
      continue;
    }
    out += c;
  }
  return out;
}

std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments) {
  return formatLocalized(core::localizedString(key), arguments);
}

}  // namespace core
