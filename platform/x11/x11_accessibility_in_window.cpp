// x11_accessibility_in_window.cpp: the elements inside a client's window, read over the
// accessibility bus (parents, attributes, several attributes from one read), and the menu items'
// key equivalents as the toolkits write them.
#include "platform/x11/x11_accessibility.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>

#include "platform/x11/atspi/atspi_client.h"
#include "platform/x11/x11_keys.h"

namespace platform::x11 {

MenuKeyEquivalent menuKeyEquivalent(const std::string& binding) {
  // GTK gives "mnemonic;path of mnemonics;accelerator"; the accelerator is the last field.
  MenuKeyEquivalent out;
  const auto semi = binding.rfind(';');
  std::string accel = semi == std::string::npos ? binding : binding.substr(semi + 1);
  if (accel.empty()) return out;
  // Qt writes "Ctrl+Shift+O" (the key last, "Ctrl++" for the plus key): read as "<Control><Shift>O".
  if (accel[0] != '<' && accel.size() > 1 && accel.find('+') != std::string::npos) {
    static const std::pair<const char*, const char*> kQtNames[] = {
        {"Ctrl", "<Control>"}, {"Shift", "<Shift>"},       {"Alt", "<Alt>"},  {"Meta", "<Super>"},
        {"Del", "Delete"},     {"Ins", "Insert"},          {"PgUp", "Prior"}, {"PgDown", "Next"},
        {"Esc", "Escape"},     {"Backspace", "BackSpace"}, {"Space", "space"}};
    auto named = [&](const std::string& token) {
      for (const auto& [qt, gtk] : kQtNames)
        if (token == qt) return std::string(gtk);
      return token;
    };
    std::string rewritten;
    std::size_t from = 0;
    while (true) {
      const auto plus = accel.find('+', from);
      if (plus == std::string::npos || plus + 1 >= accel.size()) break;
      rewritten += named(accel.substr(from, plus - from));
      from = plus + 1;
    }
    accel = rewritten + named(accel.substr(from));
  }
  bool command = false;
  std::size_t at = 0;
  while (at < accel.size() && accel[at] == '<') {
    const auto close = accel.find('>', at);
    if (close == std::string::npos) return MenuKeyEquivalent{};
    std::string mod = accel.substr(at + 1, close - at - 1);
    for (char& c : mod) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The platform's menu modifiers: 1 Shift, 2 Option, 4 Control, 8 no Command.
    if (mod == "shift") out.modifiers |= 1;
    else if (mod == "alt" || mod == "mod1") out.modifiers |= 2;
    else if (mod == "control" || mod == "ctrl" || mod == "primary") out.modifiers |= 4;
    else if (mod == "super" || mod == "meta" || mod == "mod4") command = true;
    at = close + 1;
  }
  if (!command) out.modifiers |= 8;
  const std::string key = accel.substr(at);
  if (key.empty()) return MenuKeyEquivalent{};
  if (key.size() == 1 && std::isprint(static_cast<unsigned char>(key[0]))) {
    out.character = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  } else {
    const xkb_keysym_t sym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (sym == XKB_KEY_NoSymbol) return MenuKeyEquivalent{};
    char utf8[8] = {};
    const std::uint32_t cp = xkb_keysym_to_utf32(sym);
    if (cp >= 0x21 && cp < 0x7F && xkb_keysym_to_utf8(sym, utf8, sizeof utf8) > 0) {
      out.character = utf8;
      for (char& c : out.character) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      out.virtualKey = virtualKeyForKeysym(sym);
      if (!out.virtualKey) return MenuKeyEquivalent{};
    }
  }
  out.present = true;
  return out;
}

namespace {
// The facts of the element a several-attribute read is answering, read once for all of them (one
// per thread: the areas are called from several jobs at once).
struct HeldInWindowFacts {
  bool held = false;
  std::uint32_t node = 0;
  bool naming = false;
  std::optional<AtspiFacts> facts;
};
thread_local HeldInWindowFacts heldInWindowFacts;

// The attributes the naming facts answer: a menu bar's titles and the items each title holds.
bool namingAttribute(const std::string& a) { return a == "AXTitle" || a == "AXChildren" || a == "AXVisibleChildren"; }
}  // namespace

std::optional<AtspiFacts> X11Accessibility::inWindowFacts(const AXElement& e, bool naming) {
  if (heldInWindowFacts.held && heldInWindowFacts.node == elementValue(e) && (naming || !heldInWindowFacts.naming))
    return heldInWindowFacts.facts;
  return atspi_->facts(elementValue(e), timeoutFor(e), naming);
}

AXError X11Accessibility::copyMultipleAttributeValues(const AXElement& e, const std::vector<std::string>& attributes,
                                                      std::vector<std::pair<AXError, AXValue>>& values) {
  if (elementKind(e) != ElementKind::InWindow || isMenuView(e) || !atspi_->known(elementValue(e)))
    return Accessibility::copyMultipleAttributeValues(e, attributes, values);
  const bool naming = std::all_of(attributes.begin(), attributes.end(), namingAttribute);
  heldInWindowFacts =
      HeldInWindowFacts{true, elementValue(e), naming, atspi_->facts(elementValue(e), timeoutFor(e), naming)};
  const AXError status = Accessibility::copyMultipleAttributeValues(e, attributes, values);
  heldInWindowFacts = HeldInWindowFacts{};
  return status;
}

AXElement X11Accessibility::inWindowParent(const AXElement& e, double timeout) {
  const std::uint32_t node = elementValue(e);
  const auto parent = atspi_->parent(node, timeout);
  if (!parent) return {};
  if (*parent == 0) {
    const std::uint32_t window = atspi_->windowOf(node);
    return window ? makeElement(ElementKind::Window, window, e.pid()) : AXElement();
  }
  return makeInWindowElement(*parent, e.pid(), false);
}

AXError X11Accessibility::inWindowAttribute(const AXElement& e, const std::string& a, AXValue& value) {
  const std::uint32_t node = elementValue(e);
  if (!atspi_->known(node)) return AXError::InvalidUIElement;
  const double timeout = timeoutFor(e);
  const std::uint32_t window = atspi_->windowOf(node);
  if (a == "AXWindow" || a == "AXTopLevelUIElement") {
    if (!window || !x_.windows.windowExists(window)) return AXError::NoValue;
    value = makeElement(ElementKind::Window, window, e.pid());
    return AXError::Success;
  }
  if (isMenuView(e)) {
    // The menu a menu title holds: the same node's items.
    if (a == "AXRole") {
      value = "AXMenu";
      return AXError::Success;
    }
    if (a == "AXParent") {
      value = makeInWindowElement(node, e.pid(), false);
      return AXError::Success;
    }
    if (a == "AXChildren" || a == "AXVisibleChildren") {
      // The items: the menu's own children (GTK), or those of the pop-up menu its title holds (Qt).
      const auto f = inWindowFacts(e, true);
      if (!f) return AXError::CannotComplete;
      const auto kids = atspi_->children(f->itemsNode ? f->itemsNode : node, timeout);
      if (!kids) return AXError::CannotComplete;
      std::vector<AXElement> out;
      for (std::uint32_t k : *kids) out.push_back(makeInWindowElement(k, e.pid(), false));
      value = std::move(out);
      return AXError::Success;
    }
    if (a == "AXEnabled") {
      value = true;
      return AXError::Success;
    }
    return AXError::AttributeUnsupported;
  }
  if (a == "AXParent") {
    const AXElement p = inWindowParent(e, timeout);
    if (!p) return AXError::CannotComplete;
    value = p;
    return AXError::Success;
  }
  if (a == "AXChildren" || a == "AXVisibleChildren" || a == "AXTabs") {
    const auto f = inWindowFacts(e, a != "AXTabs");
    if (!f) return AXError::CannotComplete;
    if (f->isMenu && a != "AXTabs") {
      value = std::vector<AXElement>{makeInWindowElement(node, e.pid(), true)};
      return AXError::Success;
    }
    if (a == "AXTabs") {
      if (f->axRole != "AXTabGroup") return AXError::AttributeUnsupported;
      const auto tabs = atspi_->tabs(node, timeout);
      if (!tabs) return AXError::CannotComplete;
      // A list the toolkit steps by the wheel itself is left to it: a step of ours would be a second.
      if (tabs->wheelStepsItself) return AXError::NoValue;
      std::vector<AXElement> out;
      for (std::uint32_t k : tabs->tabs) out.push_back(makeInWindowElement(k, e.pid(), false));
      value = std::move(out);
      return AXError::Success;
    }
    // A menu item that opens no menu holds nothing: the client need not be asked.
    if (f->axRole == "AXMenuItem") {
      value = std::vector<AXElement>{};
      return AXError::Success;
    }
    const auto kids = atspi_->children(node, timeout);
    if (!kids) return AXError::CannotComplete;
    std::vector<AXElement> out;
    for (std::uint32_t k : *kids) out.push_back(makeInWindowElement(k, e.pid(), false));
    value = std::move(out);
    return AXError::Success;
  }
  const auto f = inWindowFacts(e, a == "AXTitle");
  if (!f) return AXError::CannotComplete;
  const auto& coords = x_.screens.coordinates();
  if (a == "AXRole") {
    value = f->axRole;
    return AXError::Success;
  }
  if (a == "AXSubrole") {
    if (f->axSubrole.empty()) return AXError::NoValue;
    value = f->axSubrole;
    return AXError::Success;
  }
  if (a == "AXRoleDescription") {
    value = f->roleName;
    return AXError::Success;
  }
  if (a == "AXTitle") {
    value = f->name;
    return AXError::Success;
  }
  if (a == "AXDescription") {
    value = f->description;
    return AXError::Success;
  }
  if (a == "AXPosition" || a == "AXSize" || a == "AXFrame") {
    if (!f->extents) return AXError::NoValue;
    const Rect r = coords.toAccessibility(*f->extents);
    if (a == "AXPosition") value = r.origin;
    else if (a == "AXSize") value = r.size;
    else value = r;
    return AXError::Success;
  }
  if (a == "AXEnabled") {
    value = f->enabled;
    return AXError::Success;
  }
  if (a == "AXFocused") {
    value = f->focused;
    return AXError::Success;
  }
  if (a == "AXSelected") {
    value = f->selected;
    return AXError::Success;
  }
  if (a == "AXValue") {
    if (f->axRole == "AXTabGroup") {
      const auto tabs = atspi_->tabs(node, timeout);
      if (!tabs) return AXError::CannotComplete;
      if (!tabs->selected) return AXError::NoValue;
      value = makeInWindowElement(tabs->tabs[*tabs->selected], e.pid(), false);
      return AXError::Success;
    }
    if (f->axSubrole == "AXTabButton") {
      // Selected as its list says (Qt marks no tab itself).
      bool selected = f->selected;
      if (!selected) {
        const auto list = f->inTabList ? atspi_->parent(node, timeout) : std::nullopt;
        const auto tabs = list && *list ? atspi_->tabs(*list, timeout) : std::nullopt;
        selected = tabs && tabs->selected && tabs->tabs[*tabs->selected] == node;
      }
      value = selected ? 1 : 0;
      return AXError::Success;
    }
    if (f->axRole == "AXCheckBox" || f->axRole == "AXRadioButton") {
      value = f->checked ? 1 : 0;
      return AXError::Success;
    }
    if (f->axRole == "AXStaticText") {
      value = f->name;
      return AXError::Success;
    }
    return AXError::NoValue;
  }
  if (f->axRole == "AXMenuItem") {
    if (a == "AXMenuItemMarkChar") {
      if (!f->checked) return AXError::NoValue;
      value = "\u2713";
      return AXError::Success;
    }
    if (a == "AXMenuItemCmdChar" || a == "AXMenuItemCmdVirtualKey" || a == "AXMenuItemCmdModifiers") {
      const MenuKeyEquivalent k = menuKeyEquivalent(f->keyBinding);
      if (!k.present) return AXError::NoValue;
      if (a == "AXMenuItemCmdModifiers") value = k.modifiers;
      else if (a == "AXMenuItemCmdChar" && !k.character.empty()) value = k.character;
      else if (a == "AXMenuItemCmdVirtualKey" && k.virtualKey) value = static_cast<int>(*k.virtualKey);
      else return AXError::NoValue;
      return AXError::Success;
    }
  }
  return AXError::AttributeUnsupported;
}

}  // namespace platform::x11
