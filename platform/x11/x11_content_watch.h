// x11_content_watch.h: which windows changed how they look, for a caller that keeps their pictures.
// Drawing comes from the DAMAGE extension on each window's top-level frame (what a picture of the
// window reads, the client's drawing and the manager's decorations alike), one notice per window
// until it is asked again; moves, resizes, maps and title changes from the structure and property
// notices the backend already hears. What the server draws again where one of our windows above goes
// or moves away is not the window's change. Without the extension every window counts as changed at
// every ask. Main thread only (the connection's listeners run there).
#pragma once

#include <xcb/damage.h>

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/window_server.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

class X11WindowContentWatch final : public WindowContentWatch {
 public:
  // `backendAlive` expires with the backend: a watch outliving it sends nothing more.
  X11WindowContentWatch(Context& context, std::weak_ptr<int> backendAlive, const std::vector<WindowNumber>& windows);
  ~X11WindowContentWatch() override;
  X11WindowContentWatch(const X11WindowContentWatch&) = delete;
  X11WindowContentWatch& operator=(const X11WindowContentWatch&) = delete;

  std::vector<WindowNumber> takeChangedWindows() override;

 private:
  struct Watched {
    xcb_window_t frame = XCB_WINDOW_NONE;
    xcb_damage_damage_t damage = XCB_NONE;
    unsigned made = 0;  // the request that made the damage record, until its first notice
  };
  void onEvent(const xcb_generic_event_t& event);
  // Looks up the clients' frames (one round of questions per level of the tree) and watches them.
  void watchFrames(const std::vector<WindowNumber>& clients);
  void unwatch(Watched& watched);

  Context& x_;
  std::weak_ptr<int> alive_;
  int listener_ = 0;
  int damageEvent_ = -1;  // DamageNotify's event number; -1 without the extension
  std::unordered_map<WindowNumber, Watched> watched_;
  std::unordered_map<xcb_damage_damage_t, WindowNumber> byDamage_;
  std::unordered_map<xcb_window_t, WindowNumber> byFrame_;
  std::set<WindowNumber> changed_;
  // Damage told since the last ask: emptied at the next one, so that it tells again.
  std::vector<xcb_damage_damage_t> told_;
  std::set<WindowNumber> reparented_;  // in a new frame, watched anew at the next ask
  bool uncovering_ = false;            // the last notice: one of ours unmapped, moved or ended
  std::uint32_t ownIdBase_ = 0, ownIdMask_ = 0;
};

}  // namespace platform::x11
