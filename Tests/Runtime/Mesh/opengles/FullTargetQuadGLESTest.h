// The mesh pixel tests' fixture with a quad over the whole target drawn through the engine's
// immediate mesh drawing.
#pragma once

#include "Runtime/Mesh/MeshDrawing.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace meshglestest
{
class FullTargetQuadGLESTest : public MeshGLESTest
{
protected:
    // The quad drawn with the pass, read back at the target's middle.
    Texel DrawFullTargetQuad(const VertexInputBindings& pass)
    {
        meshtest::ScopedMesh quad;
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        quad->SetVertices(corners, 4);
        meshtest::SetTriangles(*quad, {0, 1, 2, 0, 2, 3}, 0, kPrimitiveTriangles);
        DrawMeshNow(pass, *quad, Matrix4x4f(), 0);
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
        return Read(32, 32);
    }
};
} // namespace meshglestest
