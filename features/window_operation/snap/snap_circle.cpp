#include "features/window_operation/snap/snap_circle.h"

#include <algorithm>
#include <cmath>

namespace WindowOperation {

namespace {

constexpr float kNoStep = 50, kNoDirection = 100, kTooStraight = 129600;  // squared points

float snapCircleDistance2(platform::Point a, platform::Point b) {
  const float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
  return dx * dx + dy * dy;
}

bool snapCircleAdjacent(int a, int b) { return std::abs(a - b) == 1 || (a == 1 && b == 6) || (a == 6 && b == 1); }

}  // namespace

int snapCircleDirection(float a) {
  if (a <= 20 || a > 340) return 1;
  if (a <= 80) return 2;
  if (a < 100) return -1;
  if (a < 160) return 3;
  if (a <= 200) return 4;
  if (a <= 260) return 5;
  if (a < 280) return -2;
  return 6;
}

int snapCircleRotation(int from, int to) {
  if (from < 1 || to < 1) return 0;
  if (to == from + 1 || (from == 6 && to == 1)) return 1;
  if (to == from - 1 || (from == 1 && to == 6)) return -1;
  return 0;
}

void SnapCircle::start(platform::Point press) {
  entries_.clear();
  db_ = dp_ = 0;
  pb_ = pb2_ = pp_ = press;
}

void SnapCircle::reset() {
  entries_.clear();
  db_ = dp_ = 0;
  pp_ = pb_;
}

void SnapCircle::commonEnd(SnapCircleStep& out, platform::Point p, int code, bool hintShown) {
  if (!hintShown) out.update = true;
  db_ = code;
  pb2_ = pb_;
  pb_ = p;
  out.tick = true;
}

SnapCircleStep SnapCircle::step(platform::Point p, bool showHint) {
  SnapCircleStep out;
  if (snapCircleDistance2(p, pb_) < kNoStep) return out;
  out.sampled = true;
  if (snapCircleDistance2(p, pb2_) < kNoDirection) {
    pb2_ = pb_;
    pb_ = p;
    out.tick = true;
    return out;
  }
  float angle = std::atan2(static_cast<float>(p.y - pb2_.y), static_cast<float>(p.x - pb2_.x)) * 180.0f /
                static_cast<float>(M_PI);
  if (angle < 0) angle += 360;
  const int code = snapCircleDirection(angle);
  auto breakCircle = [&] {
    reset();
    out.close = 1;
  };
  if (code < 0) {
    if (code != db_ && dp_ <= 0) {
      commonEnd(out, p, code, false);
      return out;
    }
    if (code != db_) pp_ = p;
    if (code == db_ && snapCircleDistance2(p, pp_) >= kTooStraight) {
      breakCircle();
    } else if (dp_ > 0) {
      const bool allowed = code == -1 ? (dp_ == 2 || dp_ == 3) : (dp_ == 5 || dp_ == 6);
      if (!allowed) breakCircle();
    }
    commonEnd(out, p, code, false);
    return out;
  }
  if (code == dp_) {
    if (code == db_ && snapCircleDistance2(p, pp_) >= kTooStraight) breakCircle();
    commonEnd(out, p, code, false);
    return out;
  }
  // A new sector.
  if (dp_ > 0 && !snapCircleAdjacent(code, dp_)) entries_.clear();
  entries_.push_back({code, p});
  if (entries_.size() >= 8) entries_.erase(entries_.begin(), entries_.end() - 7);
  const int rotation = snapCircleRotation(dp_, code);
  if ((code == 1 || code == 4) && entries_.size() == 7) {
    bool whole = rotation != 0;
    for (std::size_t k = 6; whole && k >= 2; --k) {
      if (snapCircleRotation(entries_[k - 1].direction, entries_[k].direction) != rotation) {
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(k));
        whole = false;
      }
    }
    if (whole) {
      entries_.erase(entries_.begin(), entries_.end() - 1);
      completedDirection_ = code;
      out.complete = rotation;
      return out;
    }
  }
  bool shown = false;
  if (showHint) {
    hint(out, p, code);
    shown = out.show.has_value();
  }
  pp_ = p;
  dp_ = code;
  commonEnd(out, p, code, shown);
  return out;
}

SnapCircleStep SnapCircle::afterMove(bool moved, platform::Point p) {
  SnapCircleStep out;
  out.sampled = true;
  if (!moved) out.close = 2;
  pp_ = p;
  dp_ = db_ = completedDirection_;
  pb2_ = pb_;
  pb_ = p;
  out.tick = true;
  return out;
}

void SnapCircle::hint(SnapCircleStep& out, platform::Point p, int d) {
  const std::size_t n = entries_.size();
  const int rotation = snapCircleRotation(dp_, d);
  if (n < 5 || rotation == 0 || d == 1 || d == 4) {
    out.close = 1;
    return;
  }
  int type = 0;
  if (rotation > 0) type = (d == 3 || d == 6) ? 1 : 2;
  else type = (d == 2 || d == 5) ? -1 : -2;
  if (std::abs(type) == 1 && n < 6) {
    out.close = 1;
    return;
  }
  const std::size_t s = n == 5 ? 0 : n == 6 ? (std::abs(type) == 2 ? 1 : 0) : (std::abs(type) == 2 ? 2 : 1);
  for (std::size_t k = n - 1; k >= s + 2; --k) {
    if (snapCircleRotation(entries_[k - 1].direction, entries_[k].direction) != rotation) {
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(k));
      out.close = 1;
      return;
    }
  }
  platform::Point c{(entries_[n - 4].point.x + p.x) / 2, (entries_[n - 4].point.y + p.y) / 2};
  if (std::abs(type) == 2) c.y = (c.y + entries_[n - 3].point.y) / 2;
  const bool right = (type == -2 && d == 3) || (type == -1 && d == 2) || (type == 1 && d == 6) || (type == 2 && d == 5);
  const bool up = (type == -2 && d == 3) || (type == -1 && d == 5) || (type == 1 && d == 6) || (type == 2 && d == 2);
  c.x = right ? std::max(p.x + 20, c.x) : std::min(p.x - 20, c.x);
  c.y += up ? 10 : -10;
  out.show = SnapCircleStep::Show{type, d, c};
}

}  // namespace WindowOperation
