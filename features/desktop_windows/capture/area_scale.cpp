#include "features/desktop_windows/capture/area_scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace desktop_windows {

namespace {

// Sixteen bytes a step: the plain loops stay a byte or a pixel a step at -O2. The lanes hold one
// channel each in 16 bits: a weight of at most 256 times a channel of at most 255 fits, and so does
// a sum of such products whose weights add up to 256.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Lanes4 = std::uint16_t __attribute__((vector_size(8)));

constexpr int kWhole = 256;  // the weights of one output pixel add up to this
constexpr int kTapsUnrolled = 8;

// Which source pixels (or lines) each output one covers along one direction, and how much of each:
// the same number of taps for all (`most`), zero weights past an area's end, every tap inside the
// source.
struct Taps {
  int most = 0;
  std::vector<int> first;              // the first tap's source index, per output index
  std::vector<int> count;              // taps up to the last with a weight, per output index
  std::vector<std::uint16_t> weights;  // `most` per output index
};

Taps tapsFor(int from, int to) {
  Taps t;
  t.most = (from + to - 1) / to + 1;
  t.first.resize(static_cast<std::size_t>(to));
  t.count.resize(static_cast<std::size_t>(to));
  t.weights.assign(static_cast<std::size_t>(to) * static_cast<std::size_t>(t.most), 0);
  for (int d = 0; d < to; ++d) {
    // In units of 1/to of a source pixel, output pixel d covers [d * from, (d + 1) * from).
    const std::int64_t begin = std::int64_t(d) * from, end = begin + from;
    const int first = std::max(0, std::min(static_cast<int>(begin / to), from - t.most));
    std::uint16_t* w = &t.weights[static_cast<std::size_t>(d) * static_cast<std::size_t>(t.most)];
    std::int64_t covered = 0;
    int given = 0, count = 0;
    for (int k = 0; k < t.most; ++k) {
      const std::int64_t lo = std::max(begin, std::int64_t(first + k) * to);
      const std::int64_t hi = std::min(end, std::int64_t(first + k + 1) * to);
      if (hi > lo) {
        covered += hi - lo;
        count = k + 1;
      }
      // Rounded as running totals: the weights add up to kWhole exactly, and no error adds up.
      const int upTo = static_cast<int>((covered * kWhole + from / 2) / from);
      w[k] = static_cast<std::uint16_t>(upTo - given);
      given = upTo;
    }
    t.first[static_cast<std::size_t>(d)] = first;
    t.count[static_cast<std::size_t>(d)] = count;
  }
  return t;
}

Lanes8 widenedLow(const Bytes16& b) {
  return __builtin_convertvector(__builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7), Lanes8);
}
Lanes8 widenedHigh(const Bytes16& b) {
  return __builtin_convertvector(__builtin_shufflevector(b, b, 8, 9, 10, 11, 12, 13, 14, 15), Lanes8);
}

// sums[i] = the lines' bytes i weighted, for up to kTapsUnrolled lines (N of them, or `n` when N
// is 0), the sums kept in registers.
template <int N>
void linesWeighted(std::uint16_t* sums, const uchar* const* lines, const std::uint16_t* w, int n, int bytes) {
  const int taps = N > 0 ? N : n;
  int i = 0;
  for (; i + 16 <= bytes; i += 16) {
    Lanes8 low = {}, high = {};
#pragma GCC unroll 8
    for (int k = 0; k < taps; ++k) {
      Bytes16 b;
      std::memcpy(&b, lines[k] + i, sizeof b);
      low += widenedLow(b) * w[k];
      high += widenedHigh(b) * w[k];
    }
    std::memcpy(sums + i, &low, sizeof low);
    std::memcpy(sums + i + 8, &high, sizeof high);
  }
  for (; i < bytes; ++i) {
    unsigned s = 0;
    for (int k = 0; k < taps; ++k) s += unsigned(lines[k][i]) * w[k];
    sums[i] = static_cast<std::uint16_t>(s);
  }
}

// The same for more lines than are unrolled, one line at a time.
void manyLinesWeighted(std::uint16_t* sums, const uchar* const* lines, const std::uint16_t* w, int n, int bytes) {
  std::fill(sums, sums + bytes, std::uint16_t(0));
  for (int k = 0; k < n; ++k) {
    if (w[k] == 0) continue;
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
      Bytes16 b;
      Lanes8 low, high;
      std::memcpy(&b, lines[k] + i, sizeof b);
      std::memcpy(&low, sums + i, sizeof low);
      std::memcpy(&high, sums + i + 8, sizeof high);
      low += widenedLow(b) * w[k];
      high += widenedHigh(b) * w[k];
      std::memcpy(sums + i, &low, sizeof low);
      std::memcpy(sums + i + 8, &high, sizeof high);
    }
    for (; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + unsigned(lines[k][i]) * w[k]);
  }
}

// One output line from the weighted sums of its source lines (8 bits of fraction): two pixels a
// step, each pixel's taps weighted by the vector of its weights (`pairWeights`, `most` a pair).
template <int N>
void pixelsWeighted(uchar* out, const std::uint16_t* sums, const Taps& across, const Lanes8* pairWeights, int width) {
  const int taps = N > 0 ? N : across.most;
  int x = 0;
  for (; x + 1 < width; x += 2, pairWeights += taps) {
    const std::uint16_t* a = sums + static_cast<std::size_t>(across.first[static_cast<std::size_t>(x)]) * 4;
    const std::uint16_t* b = sums + static_cast<std::size_t>(across.first[static_cast<std::size_t>(x) + 1]) * 4;
    Lanes8 s = Lanes8{} + 128;
#pragma GCC unroll 8
    for (int k = 0; k < taps; ++k) {
      Lanes4 pa, pb;
      std::memcpy(&pa, a + 4 * k, sizeof pa);
      std::memcpy(&pb, b + 4 * k, sizeof pb);
      const Lanes8 both = __builtin_shufflevector(pa, pb, 0, 1, 2, 3, 4, 5, 6, 7);
      s += ((both + 128) >> 8) * pairWeights[k];
    }
    const Bytes8 pixels = __builtin_convertvector(s >> 8, Bytes8);
    std::memcpy(out + 4 * x, &pixels, sizeof pixels);
  }
  if (x < width) {
    const std::uint16_t* a = sums + static_cast<std::size_t>(across.first[static_cast<std::size_t>(x)]) * 4;
    const std::uint16_t* w = &across.weights[static_cast<std::size_t>(x) * static_cast<std::size_t>(across.most)];
    for (int c = 0; c < 4; ++c) {
      unsigned s = 128;
      for (int k = 0; k < across.most; ++k) s += ((a[4 * k + c] + 128u) >> 8) * w[k];
      out[4 * x + c] = static_cast<uchar>(s >> 8);
    }
  }
}

// `lines` holds room for `down.most` line pointers, kept across the output lines.
void lineOfSums(std::uint16_t* sums, std::vector<const uchar*>& lines, const QImage& image, const Taps& down, int y,
                int bytes) {
  const auto row = static_cast<std::size_t>(y);
  const std::uint16_t* w = &down.weights[row * static_cast<std::size_t>(down.most)];
  const int n = down.count[row];
  for (int k = 0; k < n; ++k) lines[static_cast<std::size_t>(k)] = image.constScanLine(down.first[row] + k);
  switch (n) {
    case 1: return linesWeighted<1>(sums, lines.data(), w, n, bytes);
    case 2: return linesWeighted<2>(sums, lines.data(), w, n, bytes);
    case 3: return linesWeighted<3>(sums, lines.data(), w, n, bytes);
    case 4: return linesWeighted<4>(sums, lines.data(), w, n, bytes);
    default:
      if (n <= kTapsUnrolled) return linesWeighted<0>(sums, lines.data(), w, n, bytes);
      return manyLinesWeighted(sums, lines.data(), w, n, bytes);
  }
}

}  // namespace

QImage areaScaled(const QImage& image, const QSize& target) {
  const bool averagable =
      image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
  const int sw = image.width(), sh = image.height(), dw = target.width(), dh = target.height();
  if (!averagable || dw <= 0 || dh <= 0 || dw > sw || dh > sh) return {};
  QImage out(target, image.format());
  if (out.isNull()) return out;
  const Taps across = tapsFor(sw, dw), down = tapsFor(sh, dh);
  const auto most = static_cast<std::size_t>(across.most);
  // Each pair of output pixels' weights, one a channel, in one vector.
  std::vector<Lanes8> pairWeights(static_cast<std::size_t>((dw + 1) / 2) * most);
  for (int x = 0; x < dw; ++x)
    for (std::size_t k = 0; k < most; ++k)
      for (int c = 0; c < 4; ++c)
        pairWeights[static_cast<std::size_t>(x / 2) * most + k][(x % 2) * 4 + c] =
            across.weights[static_cast<std::size_t>(x) * most + k];
  // A tap past a narrow source's end reads zeros (with a zero weight).
  std::vector<std::uint16_t> sums((static_cast<std::size_t>(sw) + most) * 4, 0);
  std::vector<const uchar*> lines(static_cast<std::size_t>(down.most));
  for (int y = 0; y < dh; ++y) {
    // Down first, over whole lines (the longer loops), then across.
    lineOfSums(sums.data(), lines, image, down, y, sw * 4);
    uchar* line = out.scanLine(y);
    switch (across.most) {
      case 2: pixelsWeighted<2>(line, sums.data(), across, pairWeights.data(), dw); break;
      case 3: pixelsWeighted<3>(line, sums.data(), across, pairWeights.data(), dw); break;
      case 4: pixelsWeighted<4>(line, sums.data(), across, pairWeights.data(), dw); break;
      case 5: pixelsWeighted<5>(line, sums.data(), across, pairWeights.data(), dw); break;
      default: pixelsWeighted<0>(line, sums.data(), across, pairWeights.data(), dw); break;
    }
  }
  return out;
}

}  // namespace desktop_windows
