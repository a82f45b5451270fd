// Colours of the figure. The lesson uses five entries of the classic 16-colour
// palette; everything that stores a colour stores its index.
#pragma once

#include <cstdint>

namespace lesson {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum PaletteIndex : std::uint8_t {
  kBlack = 0,
  kBlue = 9,
  kGreen = 10,
  kRed = 12,
  kWhite = 15,
};

// RGB of a palette index; indices outside the five used ones map to black.
constexpr Rgb PaletteRgb(int index) {
  switch (index) {
    case kBlue: return {0, 0, 255};
    case kGreen: return {0, 255, 0};
    case kRed: return {255, 0, 0};
    case kWhite: return {255, 255, 255};
    default: return {0, 0, 0};
  }
}

constexpr bool IsPaletteIndex(int index) {
  return index == kBlack || index == kBlue || index == kGreen || index == kRed || index == kWhite;
}

}  // namespace lesson
