/*
 * Copies, transposes and multiplies 4×4 matrices. The two array functions run the single product
 * once per element, so its rounding and order of additions hold for them too.
 */
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>

#include "Runtime/Math/Float4.h"

void Matrix4x4Copy(const float* source, float* destination)
{
    std::memmove(destination, source, 16 * sizeof(float));
}

void TransposeMatrix4x4(const float* source, float* destination)
{
    // Collecting the result in temp first lets source and destination be the same matrix.
    float temp[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            temp[row + 4 * column] = source[column + 4 * row];
    std::memcpy(destination, temp, sizeof(temp));
}

// Every element is ((a0·b0 + a1·b1) + a2·b2) + a3·b3, in that order.
void MultiplyMatrices4x4(const float* a, const float* b, float* out)
{
    // The whole of a is loaded before the first store, and each column of b is read before that
    // column of out is written.
    Float4x4 m = Float4x4::Load(a);
    for (int column = 0; column < 4; ++column)
    {
        Float4 c0 = m.c0 * Float4::Splat(b[4 * column + 0]);
        Float4 c1 = m.c1 * Float4::Splat(b[4 * column + 1]);
        Float4 c2 = m.c2 * Float4::Splat(b[4 * column + 2]);
        Float4 c3 = m.c3 * Float4::Splat(b[4 * column + 3]);
        (c0 + c1 + c2 + c3).Store(out + 4 * column);
    }
}

void MultiplyMatrixArray4x4(const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(a + 16 * i, b + 16 * i, out + 16 * i);
}

void MultiplyMatrixArrayWithBase4x4(const float* base, const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The first product goes to temp, so slot i of out is written after slot i of a has been
        // read.
        float temp[16];
        MultiplyMatrices4x4(base, a + 16 * i, temp);
        MultiplyMatrices4x4(temp, b + 16 * i, out + 16 * i);
    }
}
