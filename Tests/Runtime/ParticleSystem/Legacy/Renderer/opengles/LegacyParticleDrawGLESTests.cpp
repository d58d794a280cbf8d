// Three particles a test puts into a legacy emitter, snapshotted into the renderer's node and
// drawn by the node's draw into a 64 x 64 target on llvmpipe, against the squares a plain
// projection of each particle's corners gives: the background stays exact, inner pixels carry
// the particle's colour.
#include <gtest/gtest.h>

#include <array>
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
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/ParticleSystem/Legacy/Renderer/LegacyRendererTestSupport.h"

namespace
{
constexpr int32_t kLegacyTargetSize = 64;

const char kLegacyVertexColorSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec4 in_COLOR0;\nuniform mat4 glstate_matrix_mvp;\nout vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; tint = in_COLOR0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\nin vec4 tint;\nout vec4 color;\nvoid main() { color = tint; }\n"
    "#endif\n";

using LegacyTexel = std::array<uint8_t, 4>;

// A pixel rectangle [x0, x1) × [y0, y1) in window coordinates (y up).
struct LegacyPixelRect
{
    float x0, y0, x1, y1;
};

class LegacyParticleGLESTest : public LegacyRendererTest
{
protected:
    void SetUp() override
    {
        LegacyRendererTest::SetUp();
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
        m_Target = m_Gles->NewColorSurface(m_Texture, kLegacyTargetSize, kLegacyTargetSize, 1, 1, kTexDim2D, 0, 0);
        RenderSurfaceSetup setup;
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = m_Target;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        setup.depthSlice = -1;
        m_Gles->SetRenderTargets(setup);
        m_Gles->SetViewport(GfxRectInt{0, 0, kLegacyTargetSize, kLegacyTargetSize});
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
        if (m_Nodes[0].cleanup != nullptr)
            m_Nodes[0].cleanup(m_Nodes, 0);
        m_Pages.Release();
        if (m_Program != nullptr)
            m_Gles->DeleteGpuProgram(m_Program);
        m_Gles->GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        m_Gles->DeleteSurface(&m_Target);
        m_Gles->DestroyTexture(m_Texture);
        UninstallGLESTextureCodec();
        if (m_OwnsMap)
            DestroyNativeTextureMap();
        InstallGfxDevice(m_Before);
        GfxDevice* device = m_Gles;
        glestest::DestroyDevice(device);
        LegacyRendererTest::TearDown();
    }
    // Binds the program with the device's current matrices and answers its input bindings.
    VertexInputBindings UseProgram()
    {
        GpuProgramCreationOutputs outputs;
        m_Program = m_Gles->NewGpuProgram(4, kLegacyVertexColorSource, outputs);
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
    LegacyTexel Read(int32_t x, int32_t y)
    {
        LegacyTexel texel = {};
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
    PageAllocator m_Pages{kMemTempJobAlloc, "legacy particle GLES nodes"};
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[1];
};

// The window rectangle of a camera-facing square of the size at the world position.
LegacyPixelRect ProjectLegacySquare(const Matrix4x4f& worldToClip, const Vector3f& center, float size)
{
    LegacyPixelRect rect = {1e9f, 1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f p = center + Vector3f((corner & 1) ? size * 0.5f : -size * 0.5f, (corner & 2) ? size * 0.5f : -size * 0.5f, 0.0f);
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * p.x + worldToClip.Get(row, 1) * p.y + worldToClip.Get(row, 2) * p.z + worldToClip.Get(row, 3);
        const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * kLegacyTargetSize;
        const float y = (clip[1] / clip[3] + 1.0f) * 0.5f * kLegacyTargetSize;
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x), std::max(rect.y1, y)};
    }
    return rect;
}

bool InsideLegacyRect(const LegacyPixelRect& r, float x, float y, float margin)
{
    return x > r.x0 + margin && x < r.x1 - margin && y > r.y0 + margin && y < r.y1 - margin;
}

uint8_t ColorChannel(uint32_t color, int channel)
{
    return uint8_t(color >> (8 * channel));
}
} // namespace

TEST_F(LegacyParticleGLESTest, FaceCameraParticlesCoverTheirProjectedSquaresInTheirColours)
{
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    EllipsoidParticleEmitter& emitter = MakeEmitter("three");
    // Colours with r in the low byte.
    const std::vector<LegacyTestParticle> particles = {
        {Vector3f(-1.0f, 0.5f, 5.0f), 1.0f, 0xFF0000FFu},
        {Vector3f(0.8f, -0.6f, 5.0f), 0.8f, 0xFF00FF00u},
        {Vector3f(0.2f, 0.9f, 6.0f), 0.6f, 0xFFFF0000u},
    };
    SetLegacyTestParticles(emitter, particles);
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);

    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    m_Gles->SetViewMatrix(camera.GetWorldToCameraMatrix());
    m_Gles->SetProjectionMatrix(projection);
    // The draw sets the identity itself: the corners are in world space.
    Matrix4x4f shifted;
    shifted.SetTR(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::identity);
    m_Gles->SetWorldMatrix(shifted);
    ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 1.0f, 0, &m_Allocator}));
    // The live array moves on; the node draws what it copied.
    SetLegacyTestParticles(emitter, {});
    const VertexInputBindings pass = UseProgram();
    ParticleRenderer::DrawParticleNodeAt(m_Nodes[0], pass);
    glFinish();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());

    Matrix4x4f worldToClip = projection;
    worldToClip.Multiply(camera.GetWorldToCameraMatrix());
    std::vector<LegacyPixelRect> squares;
    for (const LegacyTestParticle& p : particles)
        squares.push_back(ProjectLegacySquare(worldToClip, p.position, p.size));
    int32_t inner = 0;
    for (int32_t y = 0; y < kLegacyTargetSize; ++y)
    {
        for (int32_t x = 0; x < kLegacyTargetSize; ++x)
        {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const LegacyTexel texel = Read(x, y);
            bool near = false;
            for (size_t q = 0; q < squares.size(); ++q)
            {
                if (InsideLegacyRect(squares[q], cx, cy, 1.0f))
                {
                    for (int channel = 0; channel < 3; ++channel)
                        EXPECT_NEAR(ColorChannel(particles[q].color, channel), texel[size_t(channel)], 1) << x << "," << y;
                    ++inner;
                }
                near = near || InsideLegacyRect(squares[q], cx, cy, -1.0f);
            }
            if (!near)
            {
                EXPECT_EQ((LegacyTexel{0, 0, 0, 255}), texel) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inner, 100);
}
