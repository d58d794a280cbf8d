/*
 * Finds one real root in closed form, divides it out and leaves the remaining two to the
 * quadratic. For x³ − 6x² + 11x − 6 the shift is −2, p is −1 and q is 0; the trigonometric branch
 * gives y = 1 and so x = 3, leaving x² − 3x + 2 with roots 2 and 1.
 */
#include "Runtime/ParticleSystem/SolveCubic.h"

#include <cmath>

namespace
{
int SolveCubicQuadratic(float a, float b, float c, float* roots)
{
    if (std::fabs(a) < 0.00001f)
    {
        // Neither a nor b counts here, so no root is reported, whatever c is.
        if (std::fabs(b) <= 0.00001f)
            return 0;
        roots[0] = -c / b;
        return 1;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return 0;
    const float root = std::sqrt(discriminant);
    roots[0] = (-b + root) / (2.0f * a);
    roots[1] = (-b - root) / (2.0f * a);
    // A double root counts once, although both slots have been written; roots needs room for two.
    return discriminant == 0.0f ? 1 : 2;
}
}

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) < 0.0001f)
        return SolveCubicQuadratic(b, c, d, roots);
    // x³ + p2·x² + p1·x + p0, then x = y − p2/3 gives y³ + p·y + q.
    const double p2 = double(b) / a;
    const double p1 = double(c) / a;
    const double p0 = double(d) / a;
    const double shift = p2 / 3.0;
    const double p = p1 - p2 * shift;
    const double q = 2.0 * shift * shift * shift - shift * p1 + p0;
    const double half = q / 2.0;
    const double third = p / 3.0;
    const double discriminant = half * half + third * third * third;
    double y;
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        y = std::cbrt(-half + root) + std::cbrt(-half - root);
    }
    else
    {
        // Three real roots: the trigonometric form gives one of them.
        const double radius = std::sqrt(-third);
        // Rounding can push the ratio just past ±1, where acos would return NaN.
        const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, -half / (radius * radius * radius))));
        y = 2.0 * radius * std::cos(angle / 3.0);
    }
    const double x = y - shift;
    roots[0] = float(x);
    // Deflated: x³ + p2·x² + p1·x + p0 = (x − r)(x² + e·x + f).
    const double e = p2 + x;
    const double f = p1 + e * x;
    return 1 + SolveCubicQuadratic(1.0f, float(e), float(f), roots + 1);
}
