// A GLES device with the native texture map and the texture module's codec, log capture, and
// reading texels of any texture level, face, layer or slice through a scratch framebuffer.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"

namespace glestest
{
struct LogLines
{
    LogLines() { RegisterLogMessageCallback(&LogLines::Collect, this); }
    ~LogLines() { UnregisterLogMessageCallback(&LogLines::Collect, this); }
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        const_cast<LogLines*>(static_cast<const LogLines*>(self))->lines.emplace_back(message);
    }
    bool Contains(const char* text) const
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

inline void DrainGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}
}

class GLESTextureTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        m_OwnsMap = GetNativeTextureMap() == nullptr;
        if (m_OwnsMap)
            CreateNativeTextureMap();
        InstallDeviceTextureCodec();
    }
    void TearDown() override
    {
        for (TextureID id : m_Textures)
            Device().DestroyTexture(id);
        UninstallDeviceTextureCodec();
        if (m_OwnsMap)
            DestroyNativeTextureMap();
        GLESDeviceTest::TearDown();
    }
    // A fresh id the fixture destroys at the end.
    TextureID NewTexture()
    {
        const TextureID id = Device().NewTextureId();
        m_Textures.push_back(id);
        return id;
    }
    GLuint NameOf(TextureID id) { return (GLuint)(uintptr_t)Device().GetNativeTexturePointer(id); }
    // The colour target bound alone with a full viewport and cleared.
    void BindCleared(RenderSurfaceBase* target, const float (&clearColor)[4])
    {
        RenderSurfaceSetup setup;
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = target;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        setup.depthSlice = -1;
        Device().SetRenderTargets(setup);
        Device().SetViewport(GfxRectInt{0, 0, target->width, target->height});
        Device().Clear(GfxClearFlags::Color, clearColor, 1.0f, 0);
    }
    // A size x size colour target of a fresh texture, bound with a full viewport and cleared.
    RenderSurfaceBase* BindClearedTarget(int32_t size, const float (&clearColor)[4])
    {
        RenderSurfaceBase* target =
            Device().NewColorSurface(NewTexture(), size, size, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
        BindCleared(target, clearColor);
        return target;
    }
    // No culling (render textures flip the winding) and identity matrices.
    void ResetDrawState()
    {
        RasterStateDesc raster;
        std::memset(&raster, 0, sizeof(raster));
        Device().SetRasterState(Device().CreateRasterState(raster));
        Matrix4x4f identity;
        Device().SetViewMatrix(identity);
        Device().SetProjectionMatrix(identity);
        Device().SetWorldMatrix(identity);
    }

    std::vector<TextureID> m_Textures;
    bool m_OwnsMap = false;
};
