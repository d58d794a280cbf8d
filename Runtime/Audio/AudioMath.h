#pragma once

// 1 − (1 − a)^(1/b) through fast log2/exp2 approximations (absolute error below 0.006 for a in [0, 1)):
// 1 when b ≤ 0.
float ApproxOneMinusPow(float a, float b);
