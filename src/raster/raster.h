// A raster of palette indices, its size given when it is made (the lesson's
// drawing area is 802 x 626; tests use small ones).
//
// Every write goes through FillSpan (or Plot, its one-pixel form, or a
// painter's own row writes reported with MarkRowWritten and
// MarkTilesWritten), which also records two things: per row, which 16-pixel
// pieces may differ from the base (white, or the background picture), so
// that Clear restores only those; and per 16 x 16 tile, which tiles changed
// since the shell last asked, so that it repaints only those. Rows rather
// than tiles for Clear, because the marks' outlines are 1-pixel lines: a tile
// would restore 16 rows for one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "raster/bits.h"

namespace lesson {

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect United(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    const int l = std::min(left, o.left), t = std::min(top, o.top);
    const int r = std::max(left + width, o.left + o.width), b = std::max(top + height, o.top + o.height);
    return {l, t, r - l, b - t};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The rectangle from (x0, y0) to (x1, y1), both corners included, in any order.
inline PixelRect SpanRect(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class Raster {
 public:
  static constexpr int kTile = 16;
  // One uint64 holds a row's pieces, so a row has at most 64 of them.
  static constexpr int kMaxWidth = 64 * kTile;

  // Every pixel white. The width is clamped to 1..kMaxWidth, the height to at least 1.
  Raster(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int TilesX() const { return tilesX_; }
  int TilesY() const { return tilesY_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Clipped to the area.
  PixelRect Clipped(const PixelRect& r) const;
  // Colour index at (x, y); the caller keeps (x, y) inside the area.
  std::uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::uint8_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  // Paints pixels x0..x1 (both included) of row y, clipped to the area.
  // Inline, as most spans are a pixel or two of a thin line.
  void FillSpan(int y, int x0, int x1, std::uint8_t colour) {
    if (y < 0 || y >= height_) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 > x1) return;
    FillSpanInside(y, x0, x1, colour);
  }
  // FillSpan of a span the caller has clipped already: 0 <= y < Height(),
  // 0 <= x0 <= x1 < Width().
  void FillSpanInside(int y, int x0, int x1, std::uint8_t colour) {
    FillBytes(pixels_.data() + Index(x0, y), colour, static_cast<std::size_t>(x1 - x0 + 1));
    const std::uint64_t pieces = BitRange(x0 / kTile, x1 / kTile);
    differsFromBase_[y] |= pieces;
    damage_[y / kTile] |= pieces;
  }
  // One pixel, nothing outside the area: FillSpan of a single pixel, inline
  // because thin lines and outlines paint pixel by pixel.
  void Plot(int x, int y, std::uint8_t colour) {
    if (Contains(x, y)) PlotInside(x, y, colour);
  }
  // For painters that write row by row themselves: the pixels of row y, and
  // the record of what they wrote there (bit i: pixels 16 i .. 16 i + 15),
  // which they must give for every pixel they change.
  std::uint8_t* RowForWriting(int y) { return pixels_.data() + Index(0, y); }
  // Reported in two halves, so a painter can keep the union of a tile row's
  // pieces itself: every row written, then every row of tiles.
  void MarkRowWritten(int y, std::uint64_t pieces) { differsFromBase_[y] |= pieces; }
  void MarkTilesWritten(int tileRow, std::uint64_t pieces) { damage_[tileRow] |= pieces; }
  // MarkRowWritten for n (row, pieces) pairs, two a step.
  void MarkRowsWritten(const std::pair<int, std::uint64_t>* rows, std::size_t n) {
    std::uint64_t* const differs = differsFromBase_.data();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
      differs[rows[i].first] |= rows[i].second;
      differs[rows[i + 1].first] |= rows[i + 1].second;
    }
    if (i < n) differs[rows[i].first] |= rows[i].second;
  }
  // Plot for a pixel the caller knows to be inside the area.
  void PlotInside(int x, int y, std::uint8_t colour) {
    pixels_[Index(x, y)] = colour;
    const std::uint64_t bit = std::uint64_t{1} << (x / kTile);
    differsFromBase_[y] |= bit;
    damage_[y / kTile] |= bit;
  }

  // Every pixel becomes white, then the background picture (if any) is laid over it.
  void Clear();
  // The equality test's reference: Clear then restores every pixel, not only
  // the tiles recorded as differing from the base.
  void SetFullClear(bool full) { fullClear_ = full; }
  // The background picture becomes a copy of the raster as it is now.
  void SetBackgroundFromRaster();
  bool HasBackground() const { return hasBackground_; }
  // What Clear restores a pixel to.
  std::uint8_t BaseAt(int x, int y) const { return hasBackground_ ? background_[Index(x, y)] : std::uint8_t{15}; }

  // Rectangles (tile-aligned, clipped to the area) changed since the last call;
  // the list is emptied by the call.
  std::vector<PixelRect> TakeDamage();

  // Changes whenever either record may lose a bit (Clear, a new background,
  // TakeDamage) and in every copy: while it stays the same, both records only
  // grow, so a painter that has given the same pieces since needs not give
  // them again.
  std::uint64_t RecordStamp() const { return stamp_.value; }
  // Marks the whole area as changed (the shell's first paint).
  void DamageAll();

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  // Short spans take a few plain stores, which may overlap: the string
  // instructions the compiler puts in for a memset of unknown length cost
  // more than spans of a few pixels. From 64 bytes on, the library's memset,
  // through a pointer the compiler cannot inline. Only declared here: the
  // one definition, and its initialisation, are in raster.cpp.
  // NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
  static void* (*volatile const libraryMemset_)(void*, int, std::size_t);
  static void FillBytes(std::uint8_t* p, std::uint8_t c, std::size_t n) {
    const std::uint64_t w = 0x0101010101010101ull * c;
    if (n >= 64) {
      libraryMemset_(p, c, n);
    } else if (n >= 16) {
      const std::uint64_t v[2] = {w, w};
      std::memcpy(p, v, 16);
      if (n > 32) std::memcpy(p + 16, v, 16);
      if (n > 48) std::memcpy(p + 32, v, 16);
      std::memcpy(p + n - 16, v, 16);
    } else if (n >= 8) {
      std::memcpy(p, &w, 8);
      std::memcpy(p + n - 8, &w, 8);
    } else if (n >= 4) {
      const auto v = static_cast<std::uint32_t>(w);
      std::memcpy(p, &v, 4);
      std::memcpy(p + n - 4, &v, 4);
    } else if (n >= 2) {
      const auto v = static_cast<std::uint16_t>(w);
      std::memcpy(p, &v, 2);
      std::memcpy(p + n - 2, &v, 2);
    } else if (n == 1) {
      *p = c;
    }
  }

  // Up to 16 bytes (a row's last piece), in a few plain loads and stores.
  static void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    if (n == 16) {
      std::memcpy(to, from, 16);
    } else if (n >= 8) {
      std::uint64_t a, b;
      std::memcpy(&a, from, 8);
      std::memcpy(&b, from + n - 8, 8);
      std::memcpy(to, &a, 8);
      std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
      std::uint32_t a, b;
      std::memcpy(&a, from, 4);
      std::memcpy(&b, from + n - 4, 4);
      std::memcpy(to, &a, 4);
      std::memcpy(to + n - 4, &b, 4);
    } else if (n >= 2) {
      std::uint16_t a, b;
      std::memcpy(&a, from, 2);
      std::memcpy(&b, from + n - 2, 2);
      std::memcpy(to, &a, 2);
      std::memcpy(to + n - 2, &b, 2);
    } else if (n == 1) {
      *to = *from;
    }
  }

  // A value no other raster or moment has had, taken afresh in every copy.
  struct Stamp {
    Stamp() : value(Next()) {}
    Stamp(const Stamp&) : value(Next()) {}
    Stamp& operator=(const Stamp&) {
      value = Next();
      return *this;
    }
    ~Stamp() = default;
    void Renew() { value = Next(); }
    static std::uint64_t Next();
    std::uint64_t value;
  };

  int width_, height_, tilesX_, tilesY_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> background_;
  bool hasBackground_ = false;
  bool fullClear_ = false;
  // Bit i of an entry: pixels 16 i .. 16 i + 15 of that row, or of that row of tiles.
  std::vector<std::uint64_t> differsFromBase_;  // per row
  std::vector<std::uint64_t> damage_;           // per row of tiles
  Stamp stamp_;
};

}  // namespace lesson
