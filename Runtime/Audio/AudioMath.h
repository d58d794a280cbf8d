#pragma once

// 1 − (1 − a)^(1/b) through fast log2/exp2 approximations (absolute error below 0.006 for a in [0, 1)):
// 1 when b ≤ 0.
float ApproxOneMinusPow(float a, float b);

// 2^x by a quadratic over the fraction (relative error below 0.2%); x is clamped below at -127.
float AudioFastPow2(float x);
// A mixer volume in dB as a linear gain: 0 at or below -80 dB.
float AudioDecibelsToGain(float decibels);
