#include "raster/raster.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <type_traits>

namespace lesson {

namespace {

constexpr std::uint8_t kBackgroundColour = 15;

}  // namespace

void* (*volatile const Raster::libraryMemset_)(void*, int, std::size_t) = std::memset;

std::uint64_t Raster::Stamp::Next() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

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
  stamp_.Renew();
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
  // Piece by piece: each is one 16-byte store, the last of a row (2 pixels
  // on the lesson's area) a few small ones. Locals throughout, the rows
  // reached by adding the stride: the pixel stores may alias any member,
  // which the compiler would otherwise load again after each.
  const int lastPiece = tilesX_ - 1;
  const std::uint64_t lastBit = std::uint64_t{1} << lastPiece;
  const std::size_t lastAt = static_cast<std::size_t>(lastPiece) * kTile;
  const auto lastCount = static_cast<std::size_t>(width_ - lastPiece * kTile);
  const int height = height_;
  const std::size_t stride = static_cast<std::size_t>(width_);
  std::uint64_t* const differs = differsFromBase_.data();
  std::uint64_t* const damage = damage_.data();
  auto restore = [&](auto fromBackground) {
    const std::uint64_t w = 0x0101010101010101ull * kBackgroundColour;
    const std::uint64_t white[2] = {w, w};
    std::uint8_t* row = pixels_.data();
    const std::uint8_t* base = background_.data();
    for (int y = 0; y < height; ++y, row += stride) {
      if constexpr (fromBackground) {
        if (y > 0) base += stride;
      }
      std::uint64_t bits = differs[y];
      if (bits == 0) continue;
      differs[y] = 0;
      damage[static_cast<unsigned>(y) / kTile] |= bits;
      if ((bits & lastBit) != 0) {
        bits &= ~lastBit;
        if constexpr (fromBackground) {
          CopyBytes(row + lastAt, base + lastAt, lastCount);
        } else {
          FillBytes(row + lastAt, kBackgroundColour, lastCount);
        }
      }
      for (; bits != 0; bits &= bits - 1) {
        const std::size_t x = static_cast<std::size_t>(std::countr_zero(bits)) * kTile;
        if constexpr (fromBackground) {
          std::memcpy(row + x, base + x, kTile);
        } else {
          std::memcpy(row + x, white, kTile);
        }
      }
    }
  };
  if (hasBackground_) {
    restore(std::true_type{});
  } else {
    restore(std::false_type{});
  }
}

void Raster::SetBackgroundFromRaster() {
  stamp_.Renew();
  background_ = pixels_;
  hasBackground_ = true;
  std::fill(differsFromBase_.begin(), differsFromBase_.end(), 0);
}

std::vector<PixelRect> Raster::TakeDamage() {
  stamp_.Renew();
  std::vector<PixelRect> rects;
  // Locals: the rectangles' stores could alias the size members.
  const int tilesY = tilesY_, areaWidth = width_, areaHeight = height_;
  std::uint64_t* const damage = damage_.data();
  // Room for every run at once (a run starts at each set bit whose lower
  // neighbour is clear): one allocation a frame rather than one per doubling.
  std::size_t runs = 0;
  // Untouched rows are skipped: without a population-count instruction in the
  // baseline, each count is a library call.
  for (int ty = 0; ty < tilesY; ++ty)
    if (damage[ty] != 0) runs += static_cast<std::size_t>(std::popcount(damage[ty] & ~(damage[ty] << 1)));
  if (runs == 0) return rects;
  rects.reserve(runs);
  for (int ty = 0;; ++ty) {
    // Most tile rows are untouched: passed over in a loop of their own.
    while (ty < tilesY && damage[ty] == 0) ++ty;
    if (ty == tilesY) break;
    const int top = ty * kTile;
    const int height = std::min(top + kTile, areaHeight) - top;
    ForEachRun(damage[ty], [&](int first, int last) {
      const int left = first * kTile;
      const int width = std::min((last + 1) * kTile, areaWidth) - left;
      // Merge with the rectangle just above when it spans the same columns.
      if (!rects.empty() && rects.back().left == left && rects.back().width == width &&
          rects.back().top + rects.back().height == top) {
        rects.back().height += height;
      } else {
        rects.push_back({left, top, width, height});
      }
    });
    damage[ty] = 0;
  }
  return rects;
}

void Raster::DamageAll() { std::fill(damage_.begin(), damage_.end(), BitRange(0, tilesX_ - 1)); }

}  // namespace lesson
