/*
 * Keeps the canvas's pixels, one byte each, and restores them to a base: plain colour 15 or a
 * saved background. Two sets of masks hold one bit per tile column: differsFromBase_, per pixel
 * row, tells Clear what to restore, and damage_, per tile row, tells TakeDamage what to report.
 * Clear adds the first to the second before zeroing it, so erased pixels are reported too. A pixel
 * changed without its differsFromBase_ bit would survive a piecewise Clear.
 */
#include "app/raster.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lesson {

namespace {

constexpr std::uint8_t kBackgroundColour = 15;

// Bits a..b (both included) set.
constexpr std::uint64_t BitRange(int a, int b) {
  // Shifting by 64 is undefined, so b = 63 takes all ones instead. BitRange(2, 4) is 0b11111
  // without bits 0 and 1: 0b11100.
  const std::uint64_t upTo = b >= 63 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (b + 1)) - 1);
  return upTo & (~std::uint64_t{0} << a);
}

// Calls f(first, last) for each run of consecutive set bits.
template <class F>
void ForEachRun(std::uint64_t bits, F f) {
  // 0b110111 gives f(0, 2), then f(4, 5).
  while (bits != 0) {
    const int first = std::countr_zero(bits);
    const std::uint64_t shifted = bits >> first;
    const int length = shifted == ~std::uint64_t{0} ? 64 - first : std::countr_one(shifted);
    f(first, first + length - 1);
    bits &= ~BitRange(first, first + length - 1);
  }
}

}  // namespace

// The pointer is volatile, so each call through it reads it afresh and the compiler cannot put
// inline code in its place.
void* (*volatile const Raster::libraryMemset_)(void*, int, std::size_t) = std::memset;

Raster::Raster() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBackgroundColour) {}

void Raster::Clear() {
  if (fullClear_) {
    if (hasBackground_) {
      pixels_ = background_;
    } else {
      std::fill(pixels_.begin(), pixels_.end(), kBackgroundColour);
    }
    // Every pixel was rewritten, but only tiles that differed count as damage; the masks must be
    // read before the fill zeroes them.
    for (int y = 0; y < kHeight; ++y) damage_[y / kTile] |= differsFromBase_[y];
    differsFromBase_.fill(0);
    return;
  }
  // Piece by piece: each is one 16-byte store (the last of a row is 2 pixels).
  constexpr int kLastPiece = kTilesX - 1;
  constexpr auto kLastCount = static_cast<std::size_t>(kWidth - kLastPiece * kTile);
  for (int y = 0; y < kHeight; ++y) {
    std::uint64_t bits = differsFromBase_[y];
    if (bits == 0) continue;
    damage_[y / kTile] |= bits;
    differsFromBase_[y] = 0;
    std::uint8_t* row = pixels_.data() + Index(0, y);
    if (hasBackground_) {
      const std::uint8_t* base = background_.data() + Index(0, y);
      for (; bits != 0; bits &= bits - 1) {
        const int piece = std::countr_zero(bits);
        const std::size_t x = static_cast<std::size_t>(piece) * kTile;
        if (piece == kLastPiece) {
          std::memcpy(row + x, base + x, kLastCount);
        } else {
          std::memcpy(row + x, base + x, kTile);
        }
      }
    } else {
      const std::uint64_t w = 0x0101010101010101ull * kBackgroundColour;
      const std::uint64_t white[2] = {w, w};
      for (; bits != 0; bits &= bits - 1) {
        const int piece = std::countr_zero(bits);
        const std::size_t x = static_cast<std::size_t>(piece) * kTile;
        if (piece == kLastPiece) {
          std::memset(row + x, kBackgroundColour, kLastCount);
        } else {
          std::memcpy(row + x, white, kTile);
        }
      }
    }
  }
}

// The raster is now its own base, so no tile differs. damage_ stays as it is: changes not yet
// taken must still be reported.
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
        // Only the newest rectangle is tried, so a tile row with two runs starts new rectangles
        // even below an identical row.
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
