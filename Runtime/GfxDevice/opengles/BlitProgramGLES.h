// The built-in textured full-screen program that copies a texture to the current target,
// optionally converting linear colour to sRGB. One GLSL text serves every context level
// through a version line and a few macros.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/EngineString.h"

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
    bool Create(const ApiGLES& api, AlphaMode alphaMode, SRGBMode srgbMode);
    // Deletes the program and clears every field.
    void Release(const ApiGLES& api);

    GLuint GetProgram() const { return m_Program; }
    GLint GetTextureLocation() const { return m_TextureLocation; }
    GLint GetUVLocation() const { return m_UVLocation; }

private:
    GLuint m_Program = 0;
    GLint m_TextureLocation = -1;
    GLint m_UVLocation = -1;
    bool m_Built = false;
};
