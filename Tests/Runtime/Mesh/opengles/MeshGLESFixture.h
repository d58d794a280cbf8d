// The mesh pixel tests' fixture: a GLES device on llvmpipe installed as the current device,
// a 64 x 64 target cleared to black, programs compiled from GLSL with their input bindings as
// the pass, pixels read back, and a unit cube made in code.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDrawTargetFixture.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace meshglestest
{
using glestest::Texel;

// What the engine's error shader draws: every covered pixel magenta.
inline const char kErrorSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "out vec4 color;\nvoid main() { color = vec4(1.0, 0.0, 1.0, 1.0); }\n");

// Vertex colours: a mesh without them reads the device's white default stream.
inline const char kColorSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_TINT_VERTEX,
        "in vec4 tint;\nout vec4 color;\nvoid main() { color = tint; }\n");

inline const Texel kMagenta = {255, 0, 255, 255};
inline const Texel kBlack = {0, 0, 0, 255};

class MeshGLESTest : public GLESDrawTargetTest
{
protected:
    void SetUp() override
    {
        GLESDrawTargetTest::SetUp();
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&Device());
    }
    void TearDown() override
    {
        InstallGfxDevice(m_Previous);
        GLESDrawTargetTest::TearDown();
    }
    // Binds the program, its uniforms filled from the local and global values when given, and
    // answers the pass (its input bindings).
    const VertexInputBindings& UseProgram(const char* source, const ShaderPropertyReader* local = nullptr,
                                          const ShaderPropertyReader* globals = nullptr)
    {
        GpuProgramCreationOutputs outputs;
        GpuProgram* program = Device().NewGpuProgram(GpuProgramType::GlslES30, source, outputs);
        EXPECT_NE(nullptr, program);
        EXPECT_TRUE(program->IsSupported()) << glestest::Console();
        m_Programs.push_back(program);
        BindProgram(program, *outputs.parameters, local, globals);
        m_Pass = *outputs.inputBindings;
        return m_Pass;
    }
    std::vector<uint16_t> ReadIndexBuffer(const Mesh& mesh, uint32_t count)
    {
        std::vector<uint16_t> indices(count);
        const GLuint name = static_cast<DrawBufferGLES*>(mesh.GetRenderingData().m_IndexBuffer)->GetName();
        glBindBuffer(GL_COPY_READ_BUFFER, name);
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(count * 2), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(indices.data(), mapped, count * 2);
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        return indices;
    }

    GfxDevice* m_Previous = nullptr;
    VertexInputBindings m_Pass = {};
};

// A unit cube around the origin, twelve triangles.
inline void MakeCube(Mesh& mesh)
{
    std::vector<Vector3f> corners;
    for (int32_t i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    mesh.SetVertices(corners.data(), 8);
    meshtest::SetTriangles(mesh, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}
} // namespace meshglestest
