// A fixed-depth stack of 4×4 matrices, and the three (world, view, projection) behind the
// scripts' GL.PushMatrix and GL.PopMatrix. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    static constexpr int32_t kCapacity = 16;

    MatrixStack() { Reset(); }

    // One slot, the identity.
    void Reset();
    // Stores the matrix as the saved top; a full stack logs "Matrix stack full depth reached".
    void Push(const Matrix4x4f& matrix);
    // Drops the top; with nothing saved logs "Matrix stack empty".
    void Pop();
    const Matrix4x4f& Top() const { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kCapacity];
    int32_t m_Depth = 1;
};

enum GLMatrixStackKind : int32_t
{
    kGLMatrixStackWorld = 0,
    kGLMatrixStackView = 1,
    kGLMatrixStackProjection = 2,
};

MatrixStack& GetGLMatrixStack(GLMatrixStackKind kind);
