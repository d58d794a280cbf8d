// Four floats processed together: SSE2 where the compiler offers it, plain C++ otherwise. Both
// forms perform the same IEEE single-precision operations, so results are bit-identical.
// For the kernels' own use; keep it out of widely included headers.
#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct Float4
{
#if defined(__SSE2__)
    __m128 v;

    static Float4 Load(const float* p) { return Float4{_mm_loadu_ps(p)}; }
    static Float4 Splat(float f) { return Float4{_mm_set1_ps(f)}; }
    static Float4 Set(float a, float b, float c, float d) { return Float4{_mm_setr_ps(a, b, c, d)}; }
    // Two doubles from each address, each rounded to float as a conversion rounds it.
    static Float4 LoadDoubles(const double* low, const double* high)
    {
        return Float4{_mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(low)), _mm_cvtpd_ps(_mm_loadu_pd(high)))};
    }
    // Lanes 0-1 from p, 2-3 zero.
    static Float4 Load2(const float* p) { return Float4{_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))}; }
    void Store(float* p) const { _mm_storeu_ps(p, v); }
    // Writes exactly lanes 0-1.
    void Store2(float* p) const { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }
    // Lanes 2-3 moved down to 0-1 (and kept in 2-3).
    Float4 High() const { return Float4{_mm_movehl_ps(v, v)}; }
    // Lanes 0-1 of a, then lanes 0-1 of b.
    friend Float4 LowHalves(Float4 a, Float4 b) { return Float4{_mm_movelh_ps(a.v, b.v)}; }
    friend Float4 operator+(Float4 a, Float4 b) { return Float4{_mm_add_ps(a.v, b.v)}; }
    friend Float4 operator-(Float4 a, Float4 b) { return Float4{_mm_sub_ps(a.v, b.v)}; }
    friend Float4 operator/(Float4 a, Float4 b) { return Float4{_mm_div_ps(a.v, b.v)}; }
    // b where a lane of a is not a number.
    friend Float4 Min(Float4 a, Float4 b) { return Float4{_mm_min_ps(a.v, b.v)}; }
    friend Float4 operator*(Float4 a, Float4 b) { return Float4{_mm_mul_ps(a.v, b.v)}; }
    // Clears the sign bits.
    friend Float4 Abs(Float4 a) { return Float4{_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
    // True when some lane is below zero (NaN lanes are not).
    friend bool AnyNegative(Float4 a) { return _mm_movemask_ps(_mm_cmplt_ps(a.v, _mm_setzero_ps())) != 0; }
    // Per lane, `then` where a == b, else `otherwise` (IEEE equality: 0 equals -0, NaN nothing).
    friend Float4 SelectEqual(Float4 a, Float4 b, Float4 then, Float4 otherwise)
    {
        const __m128 equal = _mm_cmpeq_ps(a.v, b.v);
        return Float4{_mm_or_ps(_mm_and_ps(equal, then.v), _mm_andnot_ps(equal, otherwise.v))};
    }
    // Bit i set where lane i of a != lane i of b (IEEE: a NaN differs from everything).
    friend int NotEqualBits(Float4 a, Float4 b) { return _mm_movemask_ps(_mm_cmpneq_ps(a.v, b.v)); }
#else
    float v[4];

    static Float4 Load(const float* p)
    {
        Float4 r;
        std::memcpy(r.v, p, sizeof(r.v));
        return r;
    }
    static Float4 Splat(float f) { return Float4{{f, f, f, f}}; }
    static Float4 Set(float a, float b, float c, float d) { return Float4{{a, b, c, d}}; }
    static Float4 LoadDoubles(const double* low, const double* high)
    {
        return Float4{{float(low[0]), float(low[1]), float(high[0]), float(high[1])}};
    }
    static Float4 Load2(const float* p) { return Float4{{p[0], p[1], 0.0f, 0.0f}}; }
    void Store(float* p) const { std::memcpy(p, v, sizeof(v)); }
    void Store2(float* p) const { std::memcpy(p, v, 2 * sizeof(float)); }
    Float4 High() const { return Float4{{v[2], v[3], v[2], v[3]}}; }
    friend Float4 LowHalves(Float4 a, Float4 b) { return Float4{{a.v[0], a.v[1], b.v[0], b.v[1]}}; }
    friend Float4 operator+(Float4 a, Float4 b) { return Float4{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
    friend Float4 operator-(Float4 a, Float4 b) { return Float4{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
    friend Float4 operator/(Float4 a, Float4 b) { return Float4{{a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}}; }
    friend Float4 Min(Float4 a, Float4 b)
    {
        return Float4{{a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1], a.v[2] < b.v[2] ? a.v[2] : b.v[2], a.v[3] < b.v[3] ? a.v[3] : b.v[3]}};
    }
    friend Float4 operator*(Float4 a, Float4 b) { return Float4{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
    friend Float4 Abs(Float4 a) { return Float4{{std::fabs(a.v[0]), std::fabs(a.v[1]), std::fabs(a.v[2]), std::fabs(a.v[3])}}; }
    friend bool AnyNegative(Float4 a) { return a.v[0] < 0.0f || a.v[1] < 0.0f || a.v[2] < 0.0f || a.v[3] < 0.0f; }
    friend Float4 SelectEqual(Float4 a, Float4 b, Float4 then, Float4 otherwise)
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = a.v[i] == b.v[i] ? then.v[i] : otherwise.v[i];
        return r;
    }
    friend int NotEqualBits(Float4 a, Float4 b)
    {
        int bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= int(a.v[i] != b.v[i]) << i;
        return bits;
    }
#endif

    // Writes exactly the first three floats.
    void Store3(void* p) const
    {
#if defined(__SSE2__)
        _mm_storel_pi(static_cast<__m64*>(p), v);
        _mm_store_ss(static_cast<float*>(p) + 2, _mm_movehl_ps(v, v));
#else
        std::memcpy(p, v, 3 * sizeof(float));
#endif
    }
};

// The four columns of a column-major 4×4 matrix.
struct Float4x4
{
    Float4 c0, c1, c2, c3;

    static Float4x4 Load(const float* m)
    {
        return Float4x4{Float4::Load(m), Float4::Load(m + 4), Float4::Load(m + 8), Float4::Load(m + 12)};
    }
    // ((c0·x + c1·y) + c2·z) + c3
    Float4 MultiplyPoint(float x, float y, float z) const
    {
        return c0 * Float4::Splat(x) + c1 * Float4::Splat(y) + c2 * Float4::Splat(z) + c3;
    }
    Float4 MultiplyVector(float x, float y, float z) const
    {
        return c0 * Float4::Splat(x) + c1 * Float4::Splat(y) + c2 * Float4::Splat(z);
    }
};
