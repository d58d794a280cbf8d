// Texels of a GL texture read back through a scratch framebuffer on the current context, as RGBA
// (a one-channel texture reads back in red).
#pragma once

#include <GLES3/gl32.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

namespace glestest
{
using Texel = std::array<uint8_t, 4>;

// The scratch framebuffer with the texture's level (face, layer or slice) attached, bound for the
// call only; false when it is not complete.
template<class Read>
bool ReadThroughFramebuffer(GLuint texture, int32_t dimension, int32_t layer, int32_t level, Read read)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (dimension == kTexDimCUBE)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + layer, texture,
                               level);
    else if (dimension == kTexDim3D || dimension == kTexDim2DArray)
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, level, layer);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
        read();
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

// face: cube face 0..5; layer: array layer or volume slice; -1 for a plain 2D texture.
inline Texel ReadTexel(GLuint texture, int32_t dimension, int32_t layer, int32_t x, int32_t y, int32_t level = 0)
{
    Texel texel = {};
    ReadThroughFramebuffer(texture, dimension, layer, level,
                           [&] { glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data()); });
    return texel;
}

// Every texel of a 2D texture's level 0, rows from v = 0; empty when it cannot be read.
inline std::vector<uint8_t> ReadTexture(GLuint texture, int32_t width, int32_t height)
{
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    if (!ReadThroughFramebuffer(texture, kTexDim2D, -1, 0,
                                [&] { glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data()); }))
        texels.clear();
    return texels;
}

// The texel at (x, y) of the framebuffer the device draws into, bound for reading first.
inline Texel ReadDrawnTexel(ApiGLES& api, int32_t x, int32_t y)
{
    Texel texel = {};
    api.BindFramebuffer(1, api.GetFramebufferBinding(0));
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    return texel;
}
}
