#include "features/menu_bar/editor/key_assign_keys.h"

#include <array>
#include <utility>

#include "core/localization.h"
#include "features/menu_bar/menu_bar_texts.h"

namespace menu_bar {

namespace {

// U+F704 + n for F(n+1), as UTF-8.
std::string functionKeyCharacter(int n) {
  const char32_t c = 0xF704 + static_cast<char32_t>(n);
  std::string out;
  out += static_cast<char>(0xE0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

constexpr std::array<std::int32_t, 20> kFunctionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                     103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
constexpr std::pair<std::int32_t, char> kKeypad[] = {{65, '.'}, {67, '*'}, {69, '+'}, {75, '/'}, {78, '-'}, {81, '='},
                                                     {82, '0'}, {83, '1'}, {84, '2'}, {85, '3'}, {86, '4'}, {87, '5'},
                                                     {88, '6'}, {89, '7'}, {91, '8'}, {92, '9'}, {95, ','}};
// The US layout's letters, digits and punctuation by key code.
constexpr std::pair<std::int32_t, const char*> kLayout[] = {
    {0, "a"},  {1, "s"},  {2, "d"},         {3, "f"},         {4, "h"},   {5, "g"},  {6, "z"},  {7, "x"},  {8, "c"},
    {9, "v"},  {11, "b"}, {12, "q"},        {13, "w"},        {14, "e"},  {15, "r"}, {16, "y"}, {17, "t"}, {18, "1"},
    {19, "2"}, {20, "3"}, {21, "4"},        {22, "6"},        {23, "5"},  {24, "="}, {25, "9"}, {26, "7"}, {27, "-"},
    {28, "8"}, {29, "0"}, {30, "]"},        {31, "o"},        {32, "u"},  {33, "["}, {34, "i"}, {35, "p"}, {37, "l"},
    {38, "j"}, {39, "'"}, {40, "k"},        {41, ";"},        {42, "\\"}, {43, ","}, {44, "/"}, {45, "n"}, {46, "m"},
    {47, "."}, {50, "`"}, {10, "\xC2\xA7"}, {93, "\xC2\xA5"}, {94, "_"}};

}  // namespace

std::optional<KeyAssignKey> keyAssignTableKey(std::int32_t keyCode) {
  const auto same = [](const char* glyph) { return KeyAssignKey{glyph, glyph}; };
  switch (keyCode) {
    case 36: return same("\xE2\x86\xA9");
    case 48: return same("\xE2\x87\xA5");
    case 49: return KeyAssignKey{core::localizedString(texts::kSpace), " "};
    case 51: return same("\xE2\x8C\xAB");
    case 52:
    case 76: return same("\xE2\x8C\x85");
    case 53: return same("\xE2\x8E\x8B");
    case 71: return same("\xE2\x8C\xA7");
    case 114: return KeyAssignKey{"?", "\xEF\x9D\x86"};
    case 115: return same("\xE2\x86\x96");
    case 116: return same("\xE2\x87\x9E");
    case 117: return same("\xE2\x8C\xA6");
    case 119: return same("\xE2\x86\x98");
    case 121: return same("\xE2\x87\x9F");
    case 123: return same("\xE2\x86\x90");
    case 124: return same("\xE2\x86\x92");
    case 125: return same("\xE2\x86\x93");
    case 126: return same("\xE2\x86\x91");
    default: break;
  }
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i)
    if (kFunctionKeys[i] == keyCode) return KeyAssignKey{"F" + std::to_string(i + 1), functionKeyCharacter(int(i))};
  for (const auto& [code, c] : kKeypad)
    if (code == keyCode) return KeyAssignKey{std::string("Pad ") + c, std::string(1, c)};
  return std::nullopt;
}

bool isKeypadCharacterKey(std::int32_t keyCode) {
  for (const auto& k : kKeypad)
    if (k.first == keyCode) return true;
  return false;
}

std::int32_t keypadKeyCodeForCharacter(char c) {
  for (const auto& [code, ch] : kKeypad)
    if (ch == c) return code;
  return -1;
}

KeyAssignKey sendKeyMenuKey(std::int32_t keyCode) {
  if (keyCode < 0 || keyCode >= 127) return {};
  if (auto k = keyAssignTableKey(keyCode)) return *k;
  for (const auto& [code, text] : kLayout) {
    if (code != keyCode) continue;
    std::string display = text;
    if (display.size() == 1 && display[0] >= 'a' && display[0] <= 'z') display[0] = char(display[0] - 'a' + 'A');
    return KeyAssignKey{display, text};
  }
  return {};
}

}  // namespace menu_bar
