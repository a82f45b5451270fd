// What must hold for a lesson after Load and after every event a user can make,
// whatever came before. The fuzzer checks these after each event; a failure
// names the rule that broke and the values involved.
#pragma once

#include <cstdint>
#include <string>

#include "lesson/lesson.h"

namespace lesson::fuzz {

// Empty when every rule holds, otherwise the first one broken. `delivered`:
// the events came as a window delivers them (a press held until its release,
// no click while a button is held), which some rules rely on.
std::string CheckState(const Lesson& f, bool delivered);

// Raster pixels must be one of the five palette indices the lesson paints with.
// `sample` picks a sparse, event-dependent set of pixels; `full` checks all.
std::string CheckRasterSample(const Lesson& f, std::uint32_t sample);
std::string CheckRasterFull(const Lesson& f);

// Right after the raster was cleared to white and the marks were painted
// (no background picture): only white, the blue of a and b and the red of c,
// blue only in the sectors of a and b, red only in the sector of c, each
// within the radius of 30 around its vertex.
std::string CheckCleanMarks(const Lesson& f);

// |a - b| within the rounding that repeated fractional steps leave in both.
bool Near(double a, double b);

}  // namespace lesson::fuzz
