#include "app/raster.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lesson {

namespace {

constexpr std::uint8_t kBackgroundColour = 15;

// Bits a..b (both included) set.
constexpr std::uint64_t BitRange(int a, int b) {
  const std::uint64_t upTo = b >= 63 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (b + 1)) - 1);
  return upTo & (~std::uint64_t{0} << a);
}

// Calls f(first, last) for each run of consecutive set bits.
template <class F>
void ForEachRun(std::uint64_t bits, F f) {
  while (bits != 0) {
    const int first = std::countr_zero(bits);
    const std::uint64_t shifted = bits >> first;
    const int length = shifted == ~std::uint64_t{0} ? 64 - first : std::countr_one(shifted);
    f(first, first + length - 1);
    bits &= ~BitRange(first, first + length - 1);
  }
}

}  // namespace

Raster::Raster() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBackgroundColour) {}

void Raster::MarkTiles(TileRows& rows, int y, int x0, int x1) {
  rows[y / kTile] |= BitRange(x0 / kTile, x1 / kTile);
}

void Raster::FillSpan(int y, int x0, int x1, std::uint8_t colour) {
  if (y < 0 || y >= kHeight) return;
  if (x0 > x1) std::swap(x0, x1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  if (x0 > x1) return;
  std::memset(pixels_.data() + Index(x0, y), colour, static_cast<std::size_t>(x1 - x0 + 1));
  MarkTiles(differsFromBase_, y, x0, x1);
  MarkTiles(damage_, y, x0, x1);
}

void Raster::Clear() {
  if (fullClear_) {
    if (hasBackground_) {
      pixels_ = background_;
    } else {
      std::fill(pixels_.begin(), pixels_.end(), kBackgroundColour);
    }
    for (int ty = 0; ty < kTilesY; ++ty) damage_[ty] |= differsFromBase_[ty];
    differsFromBase_.fill(0);
    return;
  }
  for (int ty = 0; ty < kTilesY; ++ty) {
    const std::uint64_t bits = differsFromBase_[ty];
    if (bits == 0) continue;
    const int y0 = ty * kTile;
    const int y1 = std::min(y0 + kTile, kHeight);
    ForEachRun(bits, [&](int first, int last) {
      const int x0 = first * kTile;
      const int count = std::min((last + 1) * kTile, kWidth) - x0;
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = pixels_.data() + Index(x0, y);
        if (hasBackground_) {
          std::memcpy(row, background_.data() + Index(x0, y), static_cast<std::size_t>(count));
        } else {
          std::memset(row, kBackgroundColour, static_cast<std::size_t>(count));
        }
      }
    });
    damage_[ty] |= bits;
    differsFromBase_[ty] = 0;
  }
}

void Raster::SetBackgroundFromRaster() {
  background_ = pixels_;
  hasBackground_ = true;
  differsFromBase_.fill(0);
}

std::vector<PixelRect> Raster::TakeDamage() {
  std::vector<PixelRect> rects;
  for (int ty = 0; ty < kTilesY; ++ty) {
    const int top = ty * kTile;
    const int height = std::min(top + kTile, kHeight) - top;
    ForEachRun(damage_[ty], [&](int first, int last) {
      const int left = first * kTile;
      const int width = std::min((last + 1) * kTile, kWidth) - left;
      // Merge with the rectangle just above when it spans the same columns.
      if (!rects.empty() && rects.back().left == left && rects.back().width == width &&
          rects.back().top + rects.back().height == top) {
        rects.back().height += height;
      } else {
        rects.push_back({left, top, width, height});
      }
    });
    damage_[ty] = 0;
  }
  return rects;
}

void Raster::DamageAll() { damage_.fill(BitRange(0, kTilesX - 1)); }

}  // namespace lesson
