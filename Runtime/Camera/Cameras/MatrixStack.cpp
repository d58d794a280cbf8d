/*
 * Saves and restores matrices in fixed storage: Push writes the current slot and steps past it, so
 * the matrix is Top again after the matching Pop. At most 15 can be saved.
 */
#include "Runtime/Camera/Cameras/MatrixStack.h"

#include "Runtime/Utilities/Logging.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0] = Matrix4x4f::identity;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kCapacity)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

MatrixStack& GetGLMatrixStack(GLMatrixStackKind kind)
{
    static MatrixStack s_Stacks[3];
    return s_Stacks[kind];
}
