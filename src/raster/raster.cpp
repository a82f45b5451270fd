#include "raster/raster.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lesson {

namespace {

constexpr std::uint8_t kBackgroundColour = 15;

}  // namespace

void* (*volatile const Raster::libraryMemset_)(void*, int, std::size_t) = std::memset;

Raster::Raster(int width, int height)
    : width_(std::clamp(width, 1, kMaxWidth)),
      height_(std::max(height, 1)),
      tilesX_((width_ + kTile - 1) / kTile),
      tilesY_((height_ + kTile - 1) / kTile),
      pixels_(static_cast<std::size_t>(width_) * height_, kBackgroundColour),
      differsFromBase_(static_cast<std::size_t>(height_), 0),
      damage_(static_cast<std::size_t>(tilesY_), 0) {}

PixelRect Raster::Clipped(const PixelRect& r) const {
  const int l = std::max(r.left, 0), t = std::max(r.top, 0);
  const int right = std::min(r.left + r.width, width_), bottom = std::min(r.top + r.height, height_);
  if (right <= l || bottom <= t) return {};
  return {l, t, right - l, bottom - t};
}

void Raster::Clear() {
  if (fullClear_) {
    if (hasBackground_) {
      pixels_ = background_;
    } else {
      std::fill(pixels_.begin(), pixels_.end(), kBackgroundColour);
    }
    for (int y = 0; y < height_; ++y) damage_[y / kTile] |= differsFromBase_[y];
    std::fill(differsFromBase_.begin(), differsFromBase_.end(), 0);
    return;
  }
  // Piece by piece: each is one 16-byte store (the last of a row is 2 pixels).
  const int lastPiece = tilesX_ - 1;
  const auto lastCount = static_cast<std::size_t>(width_ - lastPiece * kTile);
  for (int y = 0; y < height_; ++y) {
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
        if (piece == lastPiece) {
          std::memcpy(row + x, base + x, lastCount);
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
        if (piece == lastPiece) {
          std::memset(row + x, kBackgroundColour, lastCount);
        } else {
          std::memcpy(row + x, white, kTile);
        }
      }
    }
  }
}

void Raster::SetBackgroundFromRaster() {
  background_ = pixels_;
  hasBackground_ = true;
  std::fill(differsFromBase_.begin(), differsFromBase_.end(), 0);
}

std::vector<PixelRect> Raster::TakeDamage() {
  std::vector<PixelRect> rects;
  for (int ty = 0; ty < tilesY_; ++ty) {
    const int top = ty * kTile;
    const int height = std::min(top + kTile, height_) - top;
    ForEachRun(damage_[ty], [&](int first, int last) {
      const int left = first * kTile;
      const int width = std::min((last + 1) * kTile, width_) - left;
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

void Raster::DamageAll() { std::fill(damage_.begin(), damage_.end(), BitRange(0, tilesX_ - 1)); }

}  // namespace lesson
