// Directions of rays in degrees, 0 <= d < 360, 0 pointing right. The lesson
// takes pi as exactly 3.14 in every conversion between degrees and radians.
#pragma once

namespace lesson {

inline constexpr double kPi = 3.14;

struct Point {
  double x, y;
};

// Counter-clockwise on the screen (90 up). When P and Q coincide the ray has
// no direction and `previous` is returned unchanged.
double CounterClockwiseDirection(double px, double py, double qx, double qy, double previous);
// Clockwise on the screen (90 down); the same rule for coinciding points.
double ClockwiseDirection(double px, double py, double qx, double qy, double previous);

// The point at distance r from (vx, vy) along the counter-clockwise direction theta.
Point AlongDirection(double vx, double vy, double r, double theta);

}  // namespace lesson
