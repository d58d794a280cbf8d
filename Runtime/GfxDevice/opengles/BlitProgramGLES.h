// The built-in textured full-screen program that copies a texture to the current target,
// optionally converting linear colour to sRGB. One GLSL text serves every context level
// through a version line and a few macros.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/EngineString.h"

class GfxDeviceGLES;

class BlitProgramGLES
{
public:
    enum AlphaMode : int32_t
    {
        kBlitAlphaOne = 0,
        kBlitAlphaKeep = 1,
    };
    enum SRGBMode : int32_t
    {
        kBlitLinear = 0,
        kBlitLinearToSRGB = 1,
    };

    // The vertex and fragment sources for the level and modes.
    static void BuildSources(ContextLevel level, AlphaMode alphaMode, SRGBMode srgbMode, core::string& vertexSource,
                             core::string& fragmentSource);

    // Builds the program on first call (attribute 0 "vertex"; the compile and link results are
    // not checked, a broken program is still used and GL rejects its draws); later calls only
    // report whether a program exists.
    bool Create(ApiGLES& api, AlphaMode alphaMode, SRGBMode srgbMode);
    // Deletes the program and its buffers and clears every field.
    void Release(ApiGLES& api);
    // Clears every field without GL calls (the context that held the objects is gone).
    void Forget() { *this = BlitProgramGLES(); }

    // Draws the texture over the current viewport; uv holds the offset (x, y) and scale (z, w)
    // of the texture coordinates. The program's fixed state objects become the device's; the
    // first call makes them and the full-target triangle's buffers.
    void Blit(GfxDeviceGLES& device, TextureID texture, const float uv[4]);
    void BlitFull(GfxDeviceGLES& device, TextureID texture);
    // Copies a texel rectangle of a texture into a viewport rectangle of the current target,
    // with scissoring off meanwhile; the viewport and scissor state are given back.
    void BlitRegion(GfxDeviceGLES& device, int32_t textureWidth, int32_t textureHeight, TextureID texture,
                    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y,
                    int32_t width, int32_t height);

    GLuint GetProgram() const { return m_Program; }
    GLint GetTextureLocation() const { return m_TextureLocation; }
    GLint GetUVLocation() const { return m_UVLocation; }

private:
    GLuint m_Program = 0;
    GLint m_TextureLocation = -1;
    GLint m_UVLocation = -1;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceDepthState* m_Depth = nullptr;
    const DeviceStencilState* m_Stencil = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
    bool m_Built = false;
};
