// The border flood fill: the region's spans are found first (eight pixels
// at a time), then painted.
#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/bits.h"
#include "raster/canvas.h"

namespace lesson {

namespace {

// Sets (or clears) bits l..r of a row of visited bits. Columns are never
// negative here, so they are divided as unsigned numbers (plain shifts).
void MarkVisited(std::uint64_t* row, unsigned l, unsigned r, bool set) {
  for (unsigned w = l / 64; w <= r / 64; ++w) {
    const std::uint64_t bits = BitRange(w == l / 64 ? int(l % 64) : 0, w == r / 64 ? int(r % 64) : 63);
    row[w] = set ? row[w] | bits : row[w] & ~bits;
  }
}

// Bit i set when pixel 8 g + i of the row exists and is not `border`: eight
// pixels at a time, as the fill's scans go along whole rows of a sector.
// `fullGroups` is width / 8, the groups with all eight pixels in the row.
unsigned NotBorder8(const std::uint8_t* row, int width, int fullGroups, int g, std::uint8_t border) {
  const int x0 = 8 * g;
  if (g >= fullGroups) {
    unsigned mask = 0;
    for (int x = x0; x < width; ++x) mask |= static_cast<unsigned>(row[x] != border) << (x - x0);
    return mask;
  }
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  std::uint64_t v;
  std::memcpy(&v, row + x0, 8);
  v ^= 0x0101010101010101ull * border;  // a zero byte: a border pixel
  const std::uint64_t nonZero = (((v & kLow7) + kLow7) | v) & kHigh;
  return static_cast<unsigned>(((nonZero >> 7) * 0x0102040810204080ull) >> 56);  // byte k's flag to bit k
}

}  // namespace

void Canvas::FloodFill(int seedX, int seedY, std::uint8_t border, std::uint8_t fill) {
  if (!raster.Contains(seedX, seedY)) return;
  const std::uint8_t b = border;
  if (raster.At(seedX, seedY) == b) return;
  const int width = raster.Width(), height = raster.Height();
  const int visitedWords = (width + 63) / 64;  // per row

  if (visited_.empty()) visited_.assign(static_cast<std::size_t>(visitedWords) * height, 0);
  // The rows through locals: the seeds pushed below could alias the
  // raster's and the visited bits' members for all the compiler knows.
  std::uint64_t* const visited = visited_.data();
  const std::uint8_t* const firstRow = raster.Row(0);
  auto visitedRow = [=](int y) { return visited + static_cast<std::size_t>(y) * visitedWords; };
  auto pixelRow = [=](int y) { return firstRow + static_cast<std::size_t>(y) * width; };
  const int fullGroups = width / 8;
  // Pixels 8 g .. 8 g + 7 of a row that the region may still take in.
  auto open = [&](const std::uint8_t* pixels, const std::uint64_t* seen, int g) {
    const auto group = static_cast<unsigned>(g);
    return NotBorder8(pixels, width, fullGroups, g, b) & ~static_cast<unsigned>(seen[group / 8] >> (8 * (group % 8))) &
           0xFFu;
  };
  const int lastGroup = (width - 1) / 8;
  auto groupBits = [](int a, int z) { return static_cast<unsigned>(BitRange(a, z)); };  // bits a..z of a group

  // First find the region's spans, then paint them, so the scan reads the
  // raster as it was whatever the fill colour.
  spans_.clear();
  pending_.clear();
  pending_.push_back({seedY, seedX, -1, 1, 0});
  while (!pending_.empty()) {
    const Seed s = pending_.back();
    pending_.pop_back();
    const int x = s.x;
    const int y = s.y;
    const std::uint8_t* pixels = pixelRow(y);
    std::uint64_t* seen = visitedRow(y);
    const int g = static_cast<int>(static_cast<unsigned>(x) / 8), bit = static_cast<int>(static_cast<unsigned>(x) % 8);
    const unsigned here = open(pixels, seen, g);
    if (((here >> bit) & 1u) == 0) continue;
    // The span reaches left to just after the nearest closed pixel, or to 0...
    int l = 0;
    unsigned closed = ~here & ((1u << bit) - 1);
    for (int v = g; v >= 0; --v) {
      if (v != g) closed = ~open(pixels, seen, v) & 0xFFu;
      if (closed != 0) {
        l = 8 * v + 32 - std::countl_zero(closed);
        break;
      }
    }
    // ... and right to just before the nearest closed one; past the last
    // pixel everything counts as closed.
    int r = width - 1;
    closed = ~here & 0xFFu & ~((2u << bit) - 1);
    for (int v = g; v <= lastGroup; ++v) {
      if (v != g) closed = ~open(pixels, seen, v) & 0xFFu;
      if (closed != 0) {
        r = 8 * v + std::countr_zero(closed) - 1;
        break;
      }
    }
    MarkVisited(seen, static_cast<unsigned>(l), static_cast<unsigned>(r), true);
    spans_.push_back({y, l, r});
    // One seed for each run of open pixels above and below the span; on the
    // row the span came from, only the columns beyond that span can be open,
    // on either side of it. The scan is written once, in line: a lambda
    // called from several places is left a call of its own in WebAssembly,
    // its state reached through memory.
    for (const int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const bool back = ny == s.fromY;
      for (int part = 0; part < (back ? 2 : 1); ++part) {
        const int from = part == 0 ? l : std::max(l, s.fromR + 1);
        const int to = part == 0 && back ? std::min(r, s.fromL - 1) : r;
        if (from > to) continue;
        const std::uint8_t* nPixels = pixelRow(ny);
        const std::uint64_t* nSeen = visitedRow(ny);
        unsigned carry = 0;
        const auto uFrom = static_cast<unsigned>(from), uTo = static_cast<unsigned>(to);
        const int fromGroup = static_cast<int>(uFrom / 8), toGroup = static_cast<int>(uTo / 8);
        for (int v = fromGroup; v <= toGroup; ++v) {
          const unsigned o =
              open(nPixels, nSeen, v) & groupBits(v == fromGroup ? int(uFrom % 8) : 0, v == toGroup ? int(uTo % 8) : 7);
          unsigned starts = o & ~((o << 1) | carry);
          carry = o >> 7;
          while (starts != 0) {
            pending_.push_back({ny, 8 * v + std::countr_zero(starts), y, l, r});
            starts &= starts - 1;
          }
        }
      }
    }
  }
  for (const Span& s : spans_) {
    raster.FillSpanInside(s.y, s.x0, s.x1, fill);
    MarkVisited(visitedRow(s.y), static_cast<unsigned>(s.x0), static_cast<unsigned>(s.x1), false);
  }
}

}  // namespace lesson
