#pragma once
// Powers and exponentials from additions, multiplications and divisions
// alone: unlike std::pow and std::exp, whose last bits differ between C
// libraries, they give every platform (and the page) the same weights and
// the same choices, and so the same runs.

namespace vestrel {

// x^a for x > 0 and a >= 0, within about a unit in the last place.
double RealPower(double x, double a);

// e^x within a unit in the last place; 0 below about -745.13, infinity
// above about 709.78.
double RealExp(double x);

}  // namespace vestrel
