// A fresh GLES device drawing into a 64 x 64 colour target cleared to black, with a program
// that passes vertex colours through and single-pixel reads; and the window rectangle a
// camera-facing square covers, for tests that check drawn quads pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/Runtime/GfxDevice/opengles/VertexColorSource.h"

namespace glestest
{

// A pixel rectangle [x0, x1) × [y0, y1) in window coordinates (y up).
struct PixelRect
{
    float x0, y0, x1, y1;
};

class VertexColorTarget
{
public:
    static constexpr int32_t kSize = 64;

    // Call with ASSERT_NO_FATAL_FAILURE: the device is installed as the current one.
    void Start()
    {
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        m_Gles = CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3);
        ASSERT_NE(nullptr, m_Gles);
        m_Before = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(m_Gles);
        m_OwnsMap = GetNativeTextureMap() == nullptr;
        if (m_OwnsMap)
            CreateNativeTextureMap();
        InstallDeviceTextureCodec();
        m_Texture = m_Gles->NewTextureId();
        m_Target = m_Gles->NewColorSurface(m_Texture, kSize, kSize, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
        RenderSurfaceSetup setup;
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = m_Target;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        setup.depthSlice = -1;
        m_Gles->SetRenderTargets(setup);
        m_Gles->SetViewport(GfxRectInt{0, 0, kSize, kSize});
        const float black[4] = {0, 0, 0, 1};
        m_Gles->Clear(GfxClearFlags::Color, black, 1.0f, 0);
        RasterStateDesc raster;
        std::memset(&raster, 0, sizeof(raster));
        m_Gles->SetRasterState(m_Gles->CreateRasterState(raster));
        DynamicVBO::BeginFrame();
    }
    // Puts the previous device back; safe after a failed Start.
    void Stop()
    {
        if (m_Gles == nullptr)
            return;
        if (m_Program != nullptr)
            m_Gles->DeleteGpuProgram(m_Program);
        m_Program = nullptr;
        if (m_Target != nullptr)
        {
            m_Gles->GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
            m_Gles->DeleteSurface(&m_Target);
            m_Gles->DestroyTexture(m_Texture);
            UninstallDeviceTextureCodec();
            if (m_OwnsMap)
                DestroyNativeTextureMap();
        }
        InstallGfxDevice(m_Before);
        GfxDevice* device = m_Gles;
        DestroyDevice(device);
        m_Gles = nullptr;
    }
    GfxDeviceGLES& Device() { return *m_Gles; }

    // Binds the vertex-colour program with the device's current matrices and answers its
    // input bindings.
    VertexInputBindings UseProgram()
    {
        GpuProgramCreationOutputs outputs;
        m_Program = m_Gles->NewGpuProgram(GpuProgramType::GlslES30, kVertexColorSource, outputs);
        EXPECT_NE(nullptr, m_Program);
        EXPECT_TRUE(m_Program->IsSupported()) << Console();
        ApplyGpuProgramParameters(*outputs.parameters, nullptr, nullptr, m_Gles->GetBuiltinParamValues(), m_Parameters, 0, nullptr,
                                  nullptr);
        GpuProgramStageBindings bindings{};
        bindings.programs[0] = m_Program;
        bindings.parameterBuffers[0] = m_Parameters.data();
        m_Gles->BindProgramsOnDeviceThread(bindings);
        return *outputs.inputBindings;
    }
    Texel Read(int32_t x, int32_t y) { return ReadDrawnTexel(m_Gles->GetApi(), x, y); }

private:
    GfxDeviceGLES* m_Gles = nullptr;
    GfxDevice* m_Before = nullptr;
    bool m_OwnsMap = false;
    TextureID m_Texture;
    RenderSurfaceBase* m_Target = nullptr;
    GpuProgram* m_Program = nullptr;
    dynamic_array<uint8_t> m_Parameters{kMemTempAlloc};
};

// The window rectangle of a camera-facing square of the size at the world position.
inline PixelRect ProjectSquare(const Matrix4x4f& worldToClip, const Vector3f& center, float size)
{
    PixelRect rect = {1e9f, 1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f p = center + Vector3f((corner & 1) ? size * 0.5f : -size * 0.5f, (corner & 2) ? size * 0.5f : -size * 0.5f, 0.0f);
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * p.x + worldToClip.Get(row, 1) * p.y + worldToClip.Get(row, 2) * p.z + worldToClip.Get(row, 3);
        const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * VertexColorTarget::kSize;
        const float y = (clip[1] / clip[3] + 1.0f) * 0.5f * VertexColorTarget::kSize;
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x), std::max(rect.y1, y)};
    }
    return rect;
}

inline bool Inside(const PixelRect& r, float x, float y, float margin)
{
    return x > r.x0 + margin && x < r.x1 - margin && y > r.y0 + margin && y < r.y1 - margin;
}
} // namespace glestest
