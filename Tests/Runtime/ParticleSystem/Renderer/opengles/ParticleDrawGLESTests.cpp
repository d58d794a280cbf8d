// Three particles a test puts into a system, drawn through the camera's geometry jobs, render
// node and billboard draw into a 64 x 64 target on llvmpipe, against the quads a plain
// projection of each particle's corners gives: the background stays exact, inner pixels carry
// the particle's colour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/Graphics/GLESTextureCodec.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
constexpr int32_t kTargetSize = 64;

const char kVertexColorSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec4 in_COLOR0;\nuniform mat4 glstate_matrix_mvp;\nout vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; tint = in_COLOR0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\nin vec4 tint;\nout vec4 color;\nvoid main() { color = tint; }\n"
    "#endif\n";

using Texel = std::array<uint8_t, 4>;

// A pixel rectangle [x0, x1) × [y0, y1) in window coordinates (y up).
struct PixelRect
{
    float x0, y0, x1, y1;
};

class ParticleGLESTest : public ParticleRendererTest
{
protected:
    void SetUp() override
    {
        ParticleRendererTest::SetUp();
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        m_Gles = glestest::CreateDevice(kGfxRendererOpenGLES3x, 3);
        ASSERT_NE(nullptr, m_Gles);
        m_Before = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(m_Gles);
        m_OwnsMap = GetNativeTextureMap() == nullptr;
        if (m_OwnsMap)
            CreateNativeTextureMap();
        InstallGLESTextureCodec();
        m_Texture = m_Gles->NewTextureId();
        m_Target = m_Gles->NewColorSurface(m_Texture, kTargetSize, kTargetSize, 1, 1, kTexDim2D, 0, 0);
        RenderSurfaceSetup setup;
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = m_Target;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        setup.depthSlice = -1;
        m_Gles->SetRenderTargets(setup);
        m_Gles->SetViewport(GfxRectInt{0, 0, kTargetSize, kTargetSize});
        const float black[4] = {0, 0, 0, 1};
        m_Gles->Clear(1, black, 1.0f, 0);
        RasterStateDesc raster;
        std::memset(&raster, 0, sizeof(raster));
        m_Gles->SetRasterState(m_Gles->CreateRasterState(raster));
        DynamicVBO::BeginFrame();
        m_Allocator.Init(m_Pages);
    }
    void TearDown() override
    {
        if (m_Program != nullptr)
            m_Gles->DeleteGpuProgram(m_Program);
        m_Gles->GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        m_Gles->DeleteSurface(&m_Target);
        m_Gles->DestroyTexture(m_Texture);
        UninstallGLESTextureCodec();
        if (m_OwnsMap)
            DestroyNativeTextureMap();
        ParticleSystem::ReleaseGpuFence();
        InstallGfxDevice(m_Before);
        GfxDevice* device = m_Gles;
        glestest::DestroyDevice(device);
        ParticleRendererTest::TearDown();
    }
    // Binds the program with the device's current matrices and answers its input bindings.
    VertexInputBindings UseProgram()
    {
        GpuProgramCreationOutputs outputs;
        m_Program = m_Gles->NewGpuProgram(4, kVertexColorSource, outputs);
        EXPECT_NE(nullptr, m_Program);
        EXPECT_TRUE(m_Program->IsSupported()) << glestest::Console();
        ApplyGpuProgramParameters(*outputs.parameters, nullptr, nullptr, m_Gles->GetBuiltinParamValues(), m_Parameters, 0, nullptr,
                                  nullptr);
        GpuProgramStageBindings bindings{};
        bindings.programs[0] = m_Program;
        bindings.parameterBuffers[0] = m_Parameters.data();
        m_Gles->BindProgramsOnDeviceThread(bindings);
        return *outputs.inputBindings;
    }
    Texel Read(int32_t x, int32_t y)
    {
        Texel texel = {};
        m_Gles->GetApi().BindFramebuffer(1, m_Gles->GetApi().GetFramebufferBinding(0));
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        return texel;
    }

    GfxDeviceGLES* m_Gles = nullptr;
    GfxDevice* m_Before = nullptr;
    bool m_OwnsMap = false;
    TextureID m_Texture;
    RenderSurfaceBase* m_Target = nullptr;
    GpuProgram* m_Program = nullptr;
    dynamic_array<uint8_t> m_Parameters{kMemTempAlloc};
    PageAllocator m_Pages{kMemTempJobAlloc, "particle GLES nodes"};
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[1];
};

// The window rectangle of a camera-facing square of the size at the world position.
PixelRect ProjectSquare(const Matrix4x4f& worldToClip, const Vector3f& center, float size)
{
    PixelRect rect = {1e9f, 1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f p = center + Vector3f((corner & 1) ? size * 0.5f : -size * 0.5f, (corner & 2) ? size * 0.5f : -size * 0.5f, 0.0f);
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * p.x + worldToClip.Get(row, 1) * p.y + worldToClip.Get(row, 2) * p.z + worldToClip.Get(row, 3);
        const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * kTargetSize;
        const float y = (clip[1] / clip[3] + 1.0f) * 0.5f * kTargetSize;
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x), std::max(rect.y1, y)};
    }
    return rect;
}

bool Inside(const PixelRect& r, float x, float y, float margin)
{
    return x > r.x0 + margin && x < r.x1 - margin && y > r.y0 + margin && y < r.y1 - margin;
}
}

TEST_F(ParticleGLESTest, ThreeParticlesCoverTheirProjectedQuadsInTheirColours)
{
    ParticleSystem& system = MakeSystem("three");
    system.GetSettings().moveWithTransform = false;
    const std::vector<TestParticle> particles = {
        {Vector3f(-1.0f, 0.5f, 5.0f), 1.0f, ColorRGBA32(255, 0, 0, 255)},
        {Vector3f(0.8f, -0.6f, 5.0f), 0.8f, ColorRGBA32(0, 255, 0, 255)},
        {Vector3f(0.2f, 0.9f, 6.0f), 0.6f, ColorRGBA32(0, 0, 255, 255)},
    };
    SetTestParticles(system, particles);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));

    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    m_Gles->SetViewMatrix(camera.GetWorldToCameraMatrix());
    m_Gles->SetProjectionMatrix(projection);
    m_Gles->SetWorldMatrix(Matrix4x4f());
    const VertexInputBindings pass = UseProgram();

    Prepare(camera, {&renderer});
    ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 0.0f, 0, &m_Allocator}));
    const uint32_t node = 0;
    ParticleSystemRenderer::DrawNodes(m_Nodes, &node, 1, pass);
    glFinish();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());

    Matrix4x4f worldToClip = projection;
    worldToClip.Multiply(camera.GetWorldToCameraMatrix());
    std::vector<PixelRect> quads;
    for (const TestParticle& p : particles)
        quads.push_back(ProjectSquare(worldToClip, p.position, p.size));
    int32_t inner = 0;
    for (int32_t y = 0; y < kTargetSize; ++y)
    {
        for (int32_t x = 0; x < kTargetSize; ++x)
        {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const Texel texel = Read(x, y);
            bool near = false;
            for (size_t q = 0; q < quads.size(); ++q)
            {
                if (Inside(quads[q], cx, cy, 1.0f))
                {
                    const ColorRGBA32 want = particles[q].color;
                    EXPECT_NEAR(want.r, texel[0], 1) << x << "," << y;
                    EXPECT_NEAR(want.g, texel[1], 1) << x << "," << y;
                    EXPECT_NEAR(want.b, texel[2], 1) << x << "," << y;
                    ++inner;
                }
                near = near || Inside(quads[q], cx, cy, -1.0f);
            }
            if (!near)
            {
                EXPECT_EQ((Texel{0, 0, 0, 255}), texel) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inner, 100);
}
