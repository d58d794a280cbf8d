// A Kinetra affine transform as the engine's matrix, for the animator's bone outputs.
#pragma once

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Math/Matrix4x4.h"

// The three columns of rotation and scale and the translation, with the bottom row 0 0 0 1.
inline Matrix4x4f AffineToMatrix(const Kinetra::AffineX& x)
{
    Matrix4x4f m;
    for (int c = 0; c < 4; ++c)
    {
        m.Get(0, c) = x.m_Col[c].x;
        m.Get(1, c) = x.m_Col[c].y;
        m.Get(2, c) = x.m_Col[c].z;
        m.Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return m;
}
