// Sets of 16-pixel pieces of a row (bit i: pixels 16 i .. 16 i + 15), and
// the other 64-bit masks the raster and the fill keep.
#pragma once

#include <bit>
#include <cstdint>

namespace lesson {

// Bits a..b (both included, 0 <= a <= b <= 63) set.
constexpr std::uint64_t BitRange(int a, int b) {
  // Without a branch: the fill's scans and the chains ask for these per row.
  // b <= 63 holds since a raster is at most 64 pieces wide, which the
  // analyser cannot see from a caller's x / kTile.
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return (~std::uint64_t{0} >> (63 - b)) & (~std::uint64_t{0} << a);
}

// Calls f(first, last) for each run of consecutive set bits, lowest first.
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

}  // namespace lesson
