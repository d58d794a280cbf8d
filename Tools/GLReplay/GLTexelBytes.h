// The bytes a texture upload reads for its format and type, rows padded to the unpack alignment.
#pragma once

#include <GLES3/gl32.h>

#include <cstddef>

inline size_t GLTexelSize(GLenum format, GLenum type)
{
    switch (type)
    {
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1:
            return 2;
        case GL_UNSIGNED_INT_2_10_10_10_REV:
        case GL_UNSIGNED_INT_10F_11F_11F_REV:
        case GL_UNSIGNED_INT_5_9_9_9_REV:
        case GL_UNSIGNED_INT_24_8:
            return 4;
        case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
            return 8;
        default:
            break;
    }
    size_t components = 4;
    switch (format)
    {
        case GL_RED:
        case GL_RED_INTEGER:
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_DEPTH_COMPONENT:
            components = 1;
            break;
        case GL_RG:
        case GL_RG_INTEGER:
        case GL_LUMINANCE_ALPHA:
        case GL_DEPTH_STENCIL:
            components = 2;
            break;
        case GL_RGB:
        case GL_RGB_INTEGER:
            components = 3;
            break;
        default:
            break;
    }
    size_t bytes = 1;
    switch (type)
    {
        case GL_UNSIGNED_SHORT:
        case GL_SHORT:
        case GL_HALF_FLOAT:
            bytes = 2;
            break;
        case GL_UNSIGNED_INT:
        case GL_INT:
        case GL_FLOAT:
            bytes = 4;
            break;
        default:
            break;
    }
    return components * bytes;
}

inline size_t GLUploadBytes(GLenum format, GLenum type, GLsizei width, GLsizei height, GLsizei depth, GLint alignment,
                            GLint rowLength)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return 0;
    const size_t texel = GLTexelSize(format, type);
    const size_t rowTexels = rowLength > 0 ? size_t(rowLength) : size_t(width);
    const size_t align = alignment > 0 ? size_t(alignment) : 4;
    const size_t row = (rowTexels * texel + align - 1) / align * align;
    // The last row is read only as far as its texels go.
    return row * (size_t(height) * size_t(depth) - 1) + size_t(width) * texel;
}
