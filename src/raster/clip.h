// Clipping of segments to the raster, before any rounding to pixels.
#pragma once

namespace lesson {

// Far enough outside the area that clipping there changes nothing visible,
// small enough that the integer arithmetic of the walks cannot overflow.
inline constexpr double kClipMargin = 64.0;

bool Finite(double a, double b, double c, double d);

// Liang-Barsky: clips the segment to [-margin, width - 1 + margin] x
// [-margin, height - 1 + margin]; false when nothing of it is left. Ends that
// need no clipping stay exactly as given, and a clipped end lies exactly on
// the boundary it was clipped at.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, int width, int height, double margin);

}  // namespace lesson
