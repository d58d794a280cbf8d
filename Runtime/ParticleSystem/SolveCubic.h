// The real roots of a·x³ + b·x² + c·x + d = 0, falling to the quadratic and the linear forms
// when the leading coefficients vanish.
#pragma once

// Writes up to three roots (unordered) and answers their number.
int SolveCubic(float a, float b, float c, float d, float roots[3]);
