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

// Spans are mostly short (a thin line's run of one or two pixels, a 16-pixel
// piece in Clear, a row of a sector): the string instructions the compiler
// puts in for a memset or memcpy of unknown length cost more than such spans.
// Up to 64 bytes take a few plain stores, which may overlap; longer ones go to
// the library through a pointer it cannot inline.
void* (*volatile const gMemset)(void*, int, std::size_t) = std::memset;
void* (*volatile const gMemcpy)(void*, const void*, std::size_t) = std::memcpy;

struct Bytes16 {
  std::uint64_t a, b;
};

void FillBytes(std::uint8_t* p, std::uint8_t c, std::size_t n) {
  if (n >= 64) {
    gMemset(p, c, n);
  } else if (n >= 16) {
    const std::uint64_t w = 0x0101010101010101ull * c;
    const Bytes16 v{w, w};
    std::memcpy(p, &v, 16);
    if (n > 32) std::memcpy(p + 16, &v, 16);
    if (n > 48) std::memcpy(p + 32, &v, 16);
    std::memcpy(p + n - 16, &v, 16);
  } else if (n >= 8) {
    const std::uint64_t w = 0x0101010101010101ull * c;
    std::memcpy(p, &w, 8);
    std::memcpy(p + n - 8, &w, 8);
  } else if (n >= 4) {
    const std::uint32_t w = 0x01010101u * c;
    std::memcpy(p, &w, 4);
    std::memcpy(p + n - 4, &w, 4);
  } else if (n >= 2) {
    const auto w = static_cast<std::uint16_t>(0x0101u * c);
    std::memcpy(p, &w, 2);
    std::memcpy(p + n - 2, &w, 2);
  } else if (n == 1) {
    *p = c;
  }
}

void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 64) {
    gMemcpy(to, from, n);
    return;
  }
  if (n < 16) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  // Every load before any store, so overlapping pieces copy the source.
  Bytes16 v[4];
  const std::size_t last = n - 16;
  std::memcpy(&v[0], from, 16);
  if (n > 32) std::memcpy(&v[1], from + 16, 16);
  if (n > 48) std::memcpy(&v[2], from + 32, 16);
  std::memcpy(&v[3], from + last, 16);
  std::memcpy(to, &v[0], 16);
  if (n > 32) std::memcpy(to + 16, &v[1], 16);
  if (n > 48) std::memcpy(to + 32, &v[2], 16);
  std::memcpy(to + last, &v[3], 16);
}

}  // namespace

Raster::Raster() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBackgroundColour) {}

void Raster::FillSpan(int y, int x0, int x1, std::uint8_t colour) {
  if (y < 0 || y >= kHeight) return;
  if (x0 > x1) std::swap(x0, x1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  if (x0 > x1) return;
  FillBytes(pixels_.data() + Index(x0, y), colour, static_cast<std::size_t>(x1 - x0 + 1));
  const std::uint64_t pieces = BitRange(x0 / kTile, x1 / kTile);
  differsFromBase_[y] |= pieces;
  damage_[y / kTile] |= pieces;
}

void Raster::Clear() {
  if (fullClear_) {
    if (hasBackground_) {
      pixels_ = background_;
    } else {
      std::fill(pixels_.begin(), pixels_.end(), kBackgroundColour);
    }
    for (int y = 0; y < kHeight; ++y) damage_[y / kTile] |= differsFromBase_[y];
    differsFromBase_.fill(0);
    return;
  }
  for (int y = 0; y < kHeight; ++y) {
    const std::uint64_t bits = differsFromBase_[y];
    if (bits == 0) continue;
    ForEachRun(bits, [&](int first, int last) {
      const int x0 = first * kTile;
      const auto count = static_cast<std::size_t>(std::min((last + 1) * kTile, kWidth) - x0);
      std::uint8_t* row = pixels_.data() + Index(x0, y);
      if (hasBackground_) {
        CopyBytes(row, background_.data() + Index(x0, y), count);
      } else {
        FillBytes(row, kBackgroundColour, count);
      }
    });
    damage_[y / kTile] |= bits;
    differsFromBase_[y] = 0;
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
