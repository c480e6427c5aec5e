// The fitting of a choice's engine frame to the room that is free. The rules are written for a
// window placed on the left (assist edge 1) and at the top (edge 3); the other two edges are their
// mirror images, so they are fitted by reflecting every rectangle and code into the written form,
// fitting there and reflecting the result back.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "features/split_assist/geometry/opposite_choices.h"

namespace split_assist {

namespace {

double fitRight(const Rect& r) { return r.origin.x + r.size.width; }
double fitBottom(const Rect& r) { return r.origin.y + r.size.height; }
double fitNearest(double x) { return std::round(static_cast<float>(x)); }
bool fitIn(int code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

// Everything one fitting reads, in the written form's coordinates and codes.
struct FitState {
  Rect m;
  double p = 0;
  Rect r, e1, e2;
  int t1 = 0, t2 = 0;
  int c = 0;
  Rect engine16;
  double lv = 0, rv = 0;
  std::function<double(int)> minW, minH;
  std::vector<AssistPlacedWindow> placed;

  bool touchesTop(const Rect& x) const { return std::fabs(x.origin.y - m.origin.y) < 1; }
  bool touchesBottom(const Rect& x) const { return std::fabs(fitBottom(x) - fitBottom(m)) < 1; }
  bool touchesLeft(const Rect& x) const { return std::fabs(x.origin.x - m.origin.x) < 1; }
  bool touchesRight(const Rect& x) const { return std::fabs(fitRight(x) - fitRight(m)) < 1; }
};

// ---- mirrors

int fitMirrorLeftRight(int code) {
  switch (code) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    case 17: return 19;
    case 19: return 17;
    case 20: return 21;
    case 21: return 20;
    case 22: return 24;
    case 24: return 22;
    case 23: return 25;
    case 25: return 23;
    case 28: return 30;
    case 30: return 28;
    case 29: return 31;
    case 31: return 29;
    default: return code;
  }
}

int fitMirrorTopBottom(int code) {
  switch (code) {
    case 3: return 4;
    case 4: return 3;
    case 5: return 6;
    case 6: return 5;
    case 7: return 8;
    case 8: return 7;
    case 22: return 23;
    case 23: return 22;
    case 24: return 25;
    case 25: return 24;
    case 26: return 27;
    case 27: return 26;
    case 28: return 29;
    case 29: return 28;
    case 30: return 31;
    case 31: return 30;
    default: return code;
  }
}

// Every rectangle is reflected, the absent (zero) ones too, so that each test against a missing
// rectangle turns into its mirror image as well.
Rect fitReflectX(const Rect& x, const Rect& m) {
  return Rect(2 * m.origin.x + m.size.width - fitRight(x), x.origin.y, x.size.width, x.size.height);
}
Rect fitReflectY(const Rect& x, const Rect& m) {
  return Rect(x.origin.x, 2 * m.origin.y + m.size.height - fitBottom(x), x.size.width, x.size.height);
}

// ---- moves shared by several rules

void fitMoveBelow(const FitState& f, Rect& t, const Rect& x) {
  t.origin.y = fitBottom(x) + 2 * f.p;
  t.size.height = fitBottom(f.m) - t.origin.y;
}
void fitMoveAbove(const FitState& f, Rect& t, const Rect& x) { t.size.height = (x.origin.y - 2 * f.p) - t.origin.y; }
void fitCutBefore(const FitState& f, Rect& t, const Rect& x, bool& a) {
  if (!a || fitRight(t) > x.origin.x - 2 * f.p) {
    t.size.width = (x.origin.x - 2 * f.p) - t.origin.x;
    a = true;
  }
}
void fitStartAfter(const FitState& f, Rect& t, const Rect& x, bool& a) {
  if (!a || fitRight(x) + 2 * f.p > t.origin.x) {
    t.origin.x = fitRight(x) + 2 * f.p;
    t.size.width = fitRight(f.m) - t.origin.x;
    a = true;
  }
}

// The third-ratio shares: a shift d of a split line shared with the neighbouring column.
double fitShareRight(const FitState& f, double d) { return fitNearest(d * f.rv / (100 - f.lv)); }
double fitShareLeft(const FitState& f, double d) { return fitNearest(d * f.lv / (100 - f.rv)); }

// ---- assist edge 1: the window on the left, the choices to its right

void fitHorizontalEdge1(const FitState& f, Rect& t) {
  const int c = f.c;
  const auto further = [](const Rect& x, const Rect& o) { return !assistRectEmpty(x) && fitRight(x) > fitRight(o); };
  Rect o = f.r;
  if (fitIn(c, {2, 18, 21})) {
    if (further(f.e1, o)) o = f.e1;
    if (further(f.e2, o)) o = f.e2;
  } else if (fitIn(c, {7, 24, 26, 30})) {
    if (further(f.e2, o)) o = f.e2;
    if (further(f.e1, o) && f.touchesTop(f.e1)) o = f.e1;
  } else if (fitIn(c, {8, 25, 27, 31})) {
    if (further(f.e1, o)) o = f.e1;
    if (further(f.e2, o) && f.touchesBottom(f.e2)) o = f.e2;
  } else if (c == 19) {
    if (further(f.e1, o) && f.touchesTop(f.e1)) o = f.e1;
    if (further(f.e2, o) && f.touchesBottom(f.e2)) o = f.e2;
    if (o == f.r && further(f.e1, f.r) && further(f.e2, f.r)) o = fitRight(f.e2) < fitRight(f.e1) ? f.e2 : f.e1;
  }
  const double s = fitRight(o) + 2 * f.p;
  const bool split1 = (f.t1 & 1) != 0, split2 = (f.t2 & 1) != 0;
  if (fitIn(c, {2, 7, 8, 21, 30, 31}) || (c == 19 && !split1 && !split2) || (c == 24 && !split1) ||
      (c == 25 && !split2)) {
    t.origin.x = s;
    t.size.width = fitRight(f.m) - s;
  } else if (fitIn(c, {18, 26, 27})) {
    const double d = t.origin.x - s;
    if (std::fabs(d) >= 1) {
      t.size.width = t.size.width + d - fitShareRight(f, d);
      t.origin.x = s;
    }
  } else if (c == 19 || c == 24 || c == 25) {
    const double d = f.engine16.origin.x - s;
    if (std::fabs(d) >= 1) {
      t.size.width += fitNearest(d * f.rv / (100 - f.lv));
      t.origin.x = fitRight(f.m) - t.size.width;
    }
  }
  if (c == 19) {
    Rect reach = f.r;
    if (further(f.e1, reach)) reach = f.e1;
    if (further(f.e2, reach)) reach = f.e2;
    if (t.origin.x < fitRight(reach) + 2 * f.p) {
      t.origin.x = fitRight(reach) + 2 * f.p;
      t.size.width = fitRight(f.m) - t.origin.x;
    }
  }
}

// Both side edges: the rows of the free area follow the placed window and the filled rectangles.
void fitVerticalSide(const FitState& f, Rect& t, bool& f1, bool& f2) {
  const int c = f.c;
  const bool topRow = fitIn(c, {7, 24, 26, 30}), bottomRow = fitIn(c, {8, 25, 27, 31});
  const double p = f.p;
  const bool e1Empty = assistRectEmpty(f.e1), e2Empty = assistRectEmpty(f.e2);
  if (e1Empty && e2Empty && (topRow || bottomRow)) {
    const Rect& r = f.r;
    if (f.touchesBottom(r) && !f.touchesTop(r)) {
      if (r.size.height >= f.minH(8) && (r.origin.y - 2 * p) - f.m.origin.y >= f.minH(2)) {
        if (topRow) t.size.height = (r.origin.y - 2 * p) - t.origin.y;
        if (bottomRow) {
          t.origin.y = r.origin.y;
          t.size.height = fitBottom(f.m) - r.origin.y;
        }
      }
    } else if (f.touchesTop(r)) {
      if (r.size.height >= f.minH(2) && fitBottom(f.m) - (fitBottom(r) + 2 * p) >= f.minH(8)) {
        if (topRow) t.size.height = fitBottom(r) - t.origin.y;
        if (bottomRow) {
          t.origin.y = fitBottom(r) + 2 * p;
          t.size.height = fitBottom(f.m) - t.origin.y;
        }
      }
    }
  }
  // One filled rectangle bounds the rows: the one reaching further into the free area.
  int taken = 0;
  if (!e1Empty && !e2Empty) {
    if (fitRight(f.e1) > fitRight(f.e2)) taken = 1;
    if (fitRight(f.e2) > fitRight(f.e1)) taken = 2;
  } else if (!e1Empty) {
    taken = 1;
  } else if (!e2Empty) {
    taken = 2;
  }
  const bool anyTop = fitIn(c, {5, 7, 22, 24, 26, 28, 30}), anyBottom = fitIn(c, {6, 8, 23, 25, 27, 29, 31});
  if (taken == 1 && f.e1.origin.y - f.m.origin.y >= 1) {
    f1 = false;
    if (anyTop) t.size.height = (f.e1.origin.y - 2 * p) - t.origin.y;
    if (anyBottom) {
      t.origin.y = f.e1.origin.y;
      t.size.height = fitBottom(f.m) - f.e1.origin.y;
    }
  } else if (taken == 2 && fitBottom(f.m) - fitBottom(f.e2) >= 1) {
    f2 = false;
    if (anyTop) t.size.height = fitBottom(f.e2) - t.origin.y;
    if (anyBottom) {
      t.origin.y = fitBottom(f.e2) + 2 * p;
      t.size.height = fitBottom(f.m) - t.origin.y;
    }
  }
}

bool fitAdjacencyEdge1(const FitState& f, const Rect& t) {
  const auto next = [&](const Rect& x) {
    return !assistRectEmpty(x) && fitRight(x) > fitRight(f.r) && std::fabs(t.origin.x - (fitRight(x) + 2 * f.p)) < 1;
  };
  switch (f.c) {
    case 2:
    case 19: return next(f.e1) || next(f.e2);
    case 7:
    case 24: return next(f.e2) || (next(f.e1) && f.touchesTop(f.e1));
    case 8:
    case 25: return next(f.e1) || (next(f.e2) && f.touchesBottom(f.e2));
    default: return false;
  }
}

void fitWidthPassEdge1(const FitState& f, Rect& t, bool& a, bool altHeight) {
  const int c = f.c;
  const double p = f.p;
  for (auto it = f.placed.rbegin(); it != f.placed.rend(); ++it) {
    if (it->assistEdge != 1 || assistRectEmpty(it->rect)) continue;
    const Rect& x = it->rect;
    const int e = it->edge;
    const Rect xb = altHeight ? Rect(f.m.origin.x, x.origin.y - 2 * p, f.m.size.width, x.size.height + 4 * p) : Rect();
    // The row test: with the alternative height a placed window only matters where T crosses its row.
    const auto rowTest = [&](bool roomAlready, int minWidthNumber) {
      if (assistRectEmpty(xb)) return !roomAlready;
      return platform::rectIntersectsRect(t, xb) && (x.origin.x - 2 * p) - t.origin.x >= f.minW(minWidthNumber);
    };
    if (fitIn(c, {18, 26, 27})) {
      if (e == 2 || e == 19) {
        fitCutBefore(f, t, x, a);
      } else if (e == 7 || e == 24) {
        if (c != 27 || rowTest(fitBottom(f.m) - (fitBottom(x) + 2 * p) >= f.minH(8), 16)) fitCutBefore(f, t, x, a);
      } else if (e == 8 || e == 25) {
        if (c != 26 || rowTest((x.origin.y - 2 * p) - f.m.origin.y >= f.minH(2), 16)) fitCutBefore(f, t, x, a);
      }
    } else if (fitIn(c, {2, 7, 8, 19, 24, 25})) {
      if (e == 18) {
        fitStartAfter(f, t, x, a);
      } else if (e == 27) {
        if ((c != 7 && c != 24) || rowTest((x.origin.y - 2 * p) - f.m.origin.y >= f.minH(2), 17))
          fitStartAfter(f, t, x, a);
      } else if (e == 26) {
        if ((c != 8 && c != 25) || rowTest(fitBottom(f.m) - (fitBottom(x) + 2 * p) >= f.minH(8), 17))
          fitStartAfter(f, t, x, a);
      }
    }
  }
}

void fitHeightPassEdge1(const FitState& f, Rect& t, bool f1, bool f2) {
  const int c = f.c;
  const double p = f.p;
  bool l = false;
  Rect previous;
  std::vector<Rect> list;
  const bool bottomChoice = fitIn(c, {8, 25, 27, 31}), topChoice = fitIn(c, {7, 24, 26, 30});
  // A rectangle of the list that already bounds the row cancels a move.
  const auto cancelledBottom = [&](const Rect& x) {
    for (const Rect& y : list) {
      if (c == 27 && y.origin.x <= x.origin.x) return true;
      if (c == 25 && fitRight(x) <= fitRight(y)) return true;
    }
    return false;
  };
  const auto cancelledTop = [&](const Rect& x) {
    for (const Rect& y : list) {
      if (c == 26 && y.origin.x <= x.origin.x) return true;
      if (c == 24 && fitRight(y) >= fitRight(x)) return true;
    }
    return false;
  };
  for (auto it = f.placed.rbegin(); it != f.placed.rend(); ++it) {
    if (it->assistEdge != 1 || assistRectEmpty(it->rect)) continue;
    const Rect& x = it->rect;
    const int e = it->edge;
    const Rect xc(x.origin.x - 2 * p, f.m.origin.y, x.size.width + 4 * p, f.m.size.height);
    if (bottomChoice && fitIn(e, {7, 24, 26, 30})) {
      if (!assistRectEmpty(previous) &&
          ((c == 27 && !(x.origin.x < previous.origin.x)) || (c == 25 && !(fitRight(previous) < fitRight(x))))) {
        list.push_back(x);
        continue;
      }
      if (platform::rectIntersectsRect(t, xc)) {
        if (!l) {
          l = true;
          if (f2 || fitRight(f.e2) + 2 * p <= t.origin.x || fitBottom(x) >= fitBottom(f.e2)) fitMoveBelow(f, t, x);
        } else if (fitBottom(x) + 2 * p > t.origin.y) {
          fitMoveBelow(f, t, x);
        }
      } else if (!l) {
        const bool noRoom = fitBottom(f.m) - (fitBottom(x) + 2 * p) < f.minH(8);
        const bool blocked = (!f1 && fitRight(x) < fitRight(f.e1)) ||
                             (f1 && !f2 && t.origin.x >= fitRight(f.e2) + 2 * p && fitRight(x) < fitRight(f.e2));
        if (!noRoom && !blocked && !cancelledBottom(x)) fitMoveBelow(f, t, x);
        l = false;
      }
      if (c == 25 || c == 27) list.push_back(x);
    } else if (topChoice && fitIn(e, {8, 25, 27, 31})) {
      if (!assistRectEmpty(previous) &&
          ((c == 26 && !(x.origin.x < previous.origin.x)) || (c == 24 && !(fitRight(previous) < fitRight(x))))) {
        list.push_back(x);
        continue;
      }
      if (platform::rectIntersectsRect(t, xc)) {
        if (!l) {
          l = true;
          if (f1 || fitRight(f.e1) + 2 * p <= t.origin.x || x.origin.y <= f.e1.origin.y) fitMoveAbove(f, t, x);
        } else if (x.origin.y - 2 * p < fitBottom(t)) {
          fitMoveAbove(f, t, x);
        }
      } else if (!l) {
        const bool room = (x.origin.y - 2 * p) - f.m.origin.y >= f.minH(2);
        const bool blocked = ((f1 || t.origin.x < fitRight(f.e1) + 2 * p) && !f2 && fitRight(x) < fitRight(f.e2)) ||
                             (!f1 && t.origin.x >= fitRight(f.e1) + 2 * p && fitRight(x) < fitRight(f.e1));
        if (room && !blocked && !cancelledTop(x)) fitMoveAbove(f, t, x);
        l = false;
      }
      if (c == 24 || c == 26) list.push_back(x);
    } else if ((c == 27 && (e == 8 || e == 25)) || (c == 25 && e == 27)) {
      if (!l && (x.origin.y - 2 * p) - f.m.origin.y >= f.minH(2)) {
        const bool aligned = f1 ? (f2 || t.origin.x < fitRight(f.e2) + 2 * p || fitRight(x) >= fitRight(f.e2))
                                : fitRight(x) >= fitRight(f.e1);
        if (aligned && !cancelledBottom(x)) {
          t.size.height = fitBottom(t) - x.origin.y;
          t.origin.y = x.origin.y;
        }
      }
      previous = x;
    } else if ((c == 26 && (e == 7 || e == 24)) || (c == 24 && e == 26)) {
      if (!l && fitBottom(f.m) - (fitBottom(x) + 2 * p) >= f.minH(8)) {
        const bool aligned = (!f1 && t.origin.x >= fitRight(f.e1) + 2 * p) ? fitRight(x) >= fitRight(f.e1)
                                                                           : (f2 || fitRight(x) >= fitRight(f.e2));
        if (aligned && !cancelledTop(x)) t.size.height = fitBottom(x) - t.origin.y;
      }
      previous = x;
    }
  }
}

Rect fitAllEdge1(const FitState& f, Rect t, bool altWidth, bool altHeight) {
  bool f1 = true, f2 = true;
  if (!altWidth) fitHorizontalEdge1(f, t);
  if (!altHeight) fitVerticalSide(f, t, f1, f2);
  bool a = false;
  if (!altWidth && !f.placed.empty()) {
    a = fitAdjacencyEdge1(f, t);
    fitWidthPassEdge1(f, t, a, altHeight);
  }
  if (!altHeight && !f.placed.empty()) fitHeightPassEdge1(f, t, f1, f2);
  return t;
}

// ---- assist edge 3: the window at the top, the choices in the row below it

void fitHorizontalEdge3(const FitState& f, Rect& t) {
  const int c = f.c;
  const double p = f.p;
  const bool e1Empty = assistRectEmpty(f.e1), e2Empty = assistRectEmpty(f.e2);  // E1 right, E2 left
  if (e1Empty && e2Empty) {
    const Rect& r = f.r;
    if (c == 6 || c == 8) {
      if (f.touchesRight(r) && !f.touchesLeft(r)) {
        if (r.size.width >= f.minW(17) && (r.origin.x - 2 * p) - f.m.origin.x >= f.minW(15)) {
          if (c == 6) t.size.width = (r.origin.x - 2 * p) - t.origin.x;
          if (c == 8) {
            t.origin.x = r.origin.x;
            t.size.width = fitRight(f.m) - r.origin.x;
          }
        }
      } else if (f.touchesLeft(r)) {
        if (r.size.width >= f.minW(15) && fitRight(f.m) - (fitRight(r) + 2 * p) >= f.minW(17)) {
          if (c == 6) t.size.width = fitRight(r) - t.origin.x;
          if (c == 8) {
            t.origin.x = fitRight(r) + 2 * p;
            t.size.width = fitRight(f.m) - t.origin.x;
          }
        }
      }
    }
    return;
  }
  if (!e1Empty && !e2Empty) {
    if (c == 26 || c == 27) {
      t.origin.x = fitRight(f.e2) + 2 * p;
      t.size.width = (f.e1.origin.x - 2 * p) - t.origin.x;
    }
    return;
  }
  if (!e1Empty) {
    const double edge = f.e1.origin.x - 2 * p;
    if (fitIn(c, {5, 6, 28, 29}) || ((c == 22 || c == 23) && !(f.t1 & 1))) {
      t.size.width = edge - t.origin.x;
    } else if (c == 22 || c == 23) {
      const double d = edge - fitRight(f.engine16);
      if (std::fabs(d) >= 1) t.size.width += fitShareLeft(f, d);
    } else if (c == 26 || c == 27) {
      const double d = edge - fitRight(t);
      if (std::fabs(d) >= 1) {
        t.size.width = t.size.width + d - fitShareLeft(f, d);
        t.origin.x = edge - t.size.width;
      }
    }
    return;
  }
  const double start = fitRight(f.e2) + 2 * p;
  if (fitIn(c, {7, 8, 30, 31}) || ((c == 24 || c == 25) && !(f.t2 & 1))) {
    t.origin.x = start;
    t.size.width = fitRight(f.m) - t.origin.x;
  } else if (c == 24 || c == 25) {
    const double d = f.engine16.origin.x - start;
    if (std::fabs(d) >= 1) {
      t.size.width += fitShareRight(f, d);
      t.origin.x = fitRight(f.m) - t.size.width;
    }
  } else if (c == 26 || c == 27) {
    const double d = t.origin.x - start;
    if (std::fabs(d) >= 1) {
      t.size.width = t.size.width + d - fitShareRight(f, d);
      t.origin.x = start;
    }
  }
}

void fitWidthPassEdge3(const FitState& f, Rect& t) {
  const int c = f.c;
  const double p = f.p;
  bool a = false;
  const bool e1Empty = assistRectEmpty(f.e1), e2Empty = assistRectEmpty(f.e2);
  const bool split1 = (f.t1 & 1) != 0, split2 = (f.t2 & 1) != 0;
  for (auto it = f.placed.rbegin(); it != f.placed.rend(); ++it) {
    if (it->assistEdge != 3 || assistRectEmpty(it->rect)) continue;
    const Rect& x = it->rect;
    const int e = it->edge;
    // A filled rectangle on the right that starts before X, or one on the left that reaches past
    // X, already bounds the choice.
    const bool e1Guard = e1Empty || !(f.e1.origin.x < x.origin.x);
    const bool e2Guard = e2Empty || fitRight(f.e2) <= fitRight(x);
    if (c == 23) {
      if (e == 25 || e == 8) {
        if (split1 && (e1Empty || x.origin.x <= f.e1.origin.x)) {
          const double d = (x.origin.x - 2 * p) - fitRight(f.engine16);
          if (std::fabs(d) >= 1) t.size.width += fitShareLeft(f, d);
        } else if (!split1 && e1Guard) {
          fitCutBefore(f, t, x, a);
        }
      } else if ((e == 27 || e == 31) && e1Guard) {
        fitCutBefore(f, t, x, a);
      }
    } else if (c == 29 || c == 6) {
      if ((e == 8 || (e == 25 && !split2) || e == 27 || e == 31) && e1Guard) fitCutBefore(f, t, x, a);
    } else if (c == 25) {
      if (e == 6 || e == 23) {
        if (split2 && e2Guard) {
          const double d = f.engine16.origin.x - (fitRight(x) + 2 * p);
          if (std::fabs(d) >= 1) {
            t.size.width += fitShareRight(f, d);
            t.origin.x = fitRight(f.m) - t.size.width;
          }
        } else if (!split2 && e2Guard) {
          fitStartAfter(f, t, x, a);
        }
      } else if ((e == 27 || e == 29) && e2Guard) {
        fitStartAfter(f, t, x, a);
      }
    } else if (c == 31 || c == 8) {
      if ((e == 6 || (e == 23 && !split1) || e == 27 || e == 29) && e2Guard) fitStartAfter(f, t, x, a);
    } else if (c == 27) {
      if ((e == 6 || e == 23) && e2Guard) {
        const double start = fitRight(x) + 2 * p;
        if (!a && e1Empty) {
          const double d = t.origin.x - start;
          a = true;
          if (std::fabs(d) >= 1) {
            t.size.width = t.size.width + d - fitShareRight(f, d);
            t.origin.x = start;
          }
        } else {
          t.size.width = fitRight(t) - start;
          t.origin.x = start;
          a = true;
        }
      } else if ((e == 8 || e == 25) && e1Guard) {
        const double edge = x.origin.x - 2 * p;
        if (!a && e2Empty) {
          const double d = edge - fitRight(t);
          a = true;
          if (std::fabs(d) >= 1) {
            t.size.width = t.size.width + d - fitShareLeft(f, d);
            t.origin.x = edge - t.size.width;
          }
        } else {
          t.size.width = edge - t.origin.x;
          a = true;
        }
      }
    }
  }
}

void fitHeightPassEdge3(const FitState& f, Rect& t) {
  const double p = f.p;
  std::vector<Rect> list;
  for (auto it = f.placed.rbegin(); it != f.placed.rend(); ++it) {
    if ((it->assistEdge != 1 && it->assistEdge != 2) || assistRectEmpty(it->rect)) continue;
    const Rect& x = it->rect;
    if (!(fitBottom(x) > fitBottom(f.r))) continue;
    if (fitBottom(f.m) - (fitBottom(x) + 2 * p) < f.minH(8)) {
      list.push_back(x);
      continue;
    }
    if (fitBottom(x) + 2 * p <= t.origin.y) continue;
    const Rect xc(x.origin.x - 2 * p, f.m.origin.y, x.size.width + 4 * p, f.m.size.height);
    const Rect i = platform::rectIntersection(platform::rectStandardize(t), xc);
    if (platform::rectIsEmpty(i)) continue;
    bool covered = false;
    for (const Rect& y : list) {
      if (y.origin.x - 2 * p <= i.origin.x && fitRight(i) <= fitRight(y) + 2 * p && y.origin.y - 2 * p < fitBottom(x))
        covered = true;
    }
    if (!covered) fitMoveBelow(f, t, x);
  }
}

Rect fitAllEdge3(const FitState& f, Rect t, bool altWidth, bool altHeight) {
  if (!altHeight) {
    t.origin.y = fitBottom(f.r) + 2 * f.p;
    t.size.height = fitBottom(f.m) - t.origin.y;
  }
  if (!altWidth) fitHorizontalEdge3(f, t);
  if (!altWidth && !f.placed.empty()) fitWidthPassEdge3(f, t);
  if (!altHeight && !f.placed.empty()) fitHeightPassEdge3(f, t);
  return t;
}

}  // namespace

Rect assistFitOpposite(const OppositeRequest& q, Rect t, bool altWidth, bool altHeight, const AssistGeometry& g) {
  if (q.assistEdge < 1 || q.assistEdge > 4) return t;
  FitState f;
  f.m = g.margin;
  f.p = g.padding;
  f.r = q.placedRect;
  f.e1 = q.executedRect1;
  f.e2 = q.executedRect2;
  f.t1 = q.third1;
  f.t2 = q.third2;
  f.c = q.choice;
  f.engine16 = g.engineRect(16);
  f.lv = g.settings.thirdLeftValue;
  f.rv = g.settings.thirdRightValue;
  f.minW = [&g](int n) { return g.minW(n); };
  f.minH = [&g](int n) { return g.minH(n); };
  f.placed = g.placed;

  if (q.assistEdge == 2) {
    // Reflected left to right: edge 2 becomes edge 1.
    const Rect& m = g.margin;
    f.r = fitReflectX(f.r, m);
    f.e1 = fitReflectX(f.e1, m);
    f.e2 = fitReflectX(f.e2, m);
    f.engine16 = fitReflectX(f.engine16, m);
    f.c = fitMirrorLeftRight(f.c);
    std::swap(f.lv, f.rv);
    f.minW = [&g](int n) { return g.minW(n == 15 ? 17 : n == 17 ? 15 : n); };
    for (AssistPlacedWindow& w : f.placed) {
      w.assistEdge = w.assistEdge == 1 ? 2 : w.assistEdge == 2 ? 1 : w.assistEdge;
      w.edge = fitMirrorLeftRight(w.edge);
      w.rect = fitReflectX(w.rect, m);
    }
    return fitReflectX(fitAllEdge1(f, fitReflectX(t, m), altWidth, altHeight), m);
  }
  if (q.assistEdge == 4) {
    // Reflected top to bottom: edge 4 becomes edge 3.
    const Rect& m = g.margin;
    f.r = fitReflectY(f.r, m);
    f.e1 = fitReflectY(f.e1, m);
    f.e2 = fitReflectY(f.e2, m);
    f.engine16 = fitReflectY(f.engine16, m);
    f.c = fitMirrorTopBottom(f.c);
    f.minH = [&g](int n) { return g.minH(n == 2 ? 8 : 2); };
    for (AssistPlacedWindow& w : f.placed) {
      w.assistEdge = w.assistEdge == 3 ? 4 : w.assistEdge == 4 ? 3 : w.assistEdge;
      w.edge = fitMirrorTopBottom(w.edge);
      w.rect = fitReflectY(w.rect, m);
    }
    return fitReflectY(fitAllEdge3(f, fitReflectY(t, m), altWidth, altHeight), m);
  }
  return q.assistEdge == 1 ? fitAllEdge1(f, t, altWidth, altHeight) : fitAllEdge3(f, t, altWidth, altHeight);
}

}  // namespace split_assist
