// Rounding to whole pixels, halves away from zero, as std::round and
// std::lround do, but in line: those are library calls, and a drag step makes
// about a hundred of them (in WebAssembly std::lround is two).
#pragma once

#include <cmath>
#include <cstdint>

namespace lesson {

// std::round, bit for bit. x - trunc(x) is exact for every double, so the
// comparison with a half decides as the library does; the sign is copied so
// that -0.3 gives -0, as the library gives. From 2^52 on every double is
// whole already, and infinities and NaN come back as they are.
inline double RoundHalfAway(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return x;
  const double whole = std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x);
  const double fraction = x - whole;
  if (fraction >= 0.5) return whole + 1;
  if (fraction <= -0.5) return whole - 1;
  return whole;
}

// std::lround for a value the caller knows to lie well inside long's range.
inline long RoundToLong(double x) { return static_cast<long>(RoundHalfAway(x)); }

}  // namespace lesson
