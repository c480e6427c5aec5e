#include "features/mouse_operations/move/title_bar_move.h"

#include <cmath>
#include <numbers>

namespace mouse_operations {

using platform::Rect;

namespace {

constexpr double kDeadZone = 10.0;

bool near(double a, double b) { return std::fabs(a - b) < 1.0; }
bool atTop(const MoveFrames& f) { return near(f.window.minY(), f.margin.minY()); }
bool atBottom(const MoveFrames& f) { return near(f.window.maxY(), f.margin.maxY()); }
bool atLeft(const MoveFrames& f) { return near(f.window.minX(), f.margin.minX()); }
bool atRight(const MoveFrames& f) { return near(f.window.maxX(), f.margin.maxX()); }

double centredX(const MoveFrames& f, double w) {
  return std::floor(static_cast<float>(f.margin.minX() + f.margin.size.width * 0.5 + f.marginDelta.x +
                                       f.stageManagerDelta - w * 0.5));
}
double centredY(const MoveFrames& f, double h) {
  return std::floor(static_cast<float>(f.margin.minY() + f.margin.size.height * 0.5 + f.marginDelta.y - h * 0.5));
}

}  // namespace

DragDirection dragDirection(platform::Point press, platform::Point pointer) {
  if (std::fabs(pointer.x - press.x) < kDeadZone && std::fabs(pointer.y - press.y) < kDeadZone)
    return DragDirection::None;
  double a = std::atan2(static_cast<float>(press.y - pointer.y), static_cast<float>(pointer.x - press.x)) * 180.0 /
             std::numbers::pi;
  if (a < 0) a += 360.0;
  if (a >= 22.5 && a < 67.5) return DragDirection::UpRight;
  if (a >= 67.5 && a < 112.5) return DragDirection::Up;
  if (a >= 112.5 && a < 157.5) return DragDirection::UpLeft;
  if (a >= 157.5 && a < 202.5) return DragDirection::Left;
  if (a >= 202.5 && a < 247.5) return DragDirection::DownLeft;
  if (a >= 247.5 && a < 292.5) return DragDirection::Down;
  if (a >= 292.5 && a < 337.5) return DragDirection::DownRight;
  return DragDirection::Right;
}

std::int32_t tooltipPosition(const MoveFrames& f, DragDirection d) {
  const Rect& w = f.window;
  switch (d) {
    case DragDirection::None: return 5;
    case DragDirection::UpRight: return 3;
    case DragDirection::UpLeft: return 1;
    case DragDirection::DownLeft: return 7;
    case DragDirection::DownRight: return 9;
    case DragDirection::Up: return atTop(f) || near(w.minX(), centredX(f, w.size.width)) ? 2 : 10;
    case DragDirection::Left: return atLeft(f) || near(w.minY(), centredY(f, w.size.height)) ? 4 : 11;
    case DragDirection::Down: return atBottom(f) || near(w.minX(), centredX(f, w.size.width)) ? 8 : 13;
    case DragDirection::Right: return atRight(f) || near(w.minY(), centredY(f, w.size.height)) ? 6 : 12;
  }
  return 5;
}

MoveTarget moveTarget(const MoveFrames& f, const Rect& current, DragDirection d) {
  const Rect& M = f.margin;
  const Rect& B = f.visible;
  const Rect& W = f.window;
  const double w = current.size.width, h = current.size.height;
  const double right = M.maxX() - w, bottom = M.maxY() - h;
  double x = 0, y = 0;
  std::int32_t number = 25;
  switch (d) {
    case DragDirection::None: x = centredX(f, w), y = centredY(f, h), number = 25; break;
    case DragDirection::UpRight: x = right, y = M.minY(), number = 23; break;
    case DragDirection::Up: x = atTop(f) ? centredX(f, w) : W.minX(), y = M.minY(), number = 22; break;
    case DragDirection::UpLeft: x = M.minX(), y = M.minY(), number = 21; break;
    case DragDirection::Left: x = M.minX(), y = atLeft(f) ? centredY(f, h) : W.minY(), number = 24; break;
    case DragDirection::DownLeft: x = M.minX(), y = bottom, number = 27; break;
    case DragDirection::Down: x = atBottom(f) ? centredX(f, w) : W.minX(), y = bottom, number = 28; break;
    case DragDirection::DownRight: x = right, y = bottom, number = 29; break;
    case DragDirection::Right: x = right, y = atRight(f) ? centredY(f, h) : W.minY(), number = 26; break;
  }
  if (x + w > M.maxX()) x = M.maxX() - w;
  x = std::max(x, M.minX());
  if (x + w > B.maxX()) x = B.maxX() - w;
  if (x < B.minX()) x = B.minX();
  if (y + h > B.maxY()) y = B.maxY() - h;
  if (y < B.minY()) y = B.minY();
  return MoveTarget{platform::Point{x, y}, number};
}

}  // namespace mouse_operations
