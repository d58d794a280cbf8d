// The GLES device's pixel moves that draw nothing: texture copies on the GPU and reading the
// bound target back into screenshot buffers and images.
#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureCodecGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr int32_t kCopiesGLESRGBA32 = 4;

// Bytes per pixel of the image formats read back into; 0 for formats that cannot be.
int32_t CopiesGLESPixelSize(int32_t format)
{
    switch (format)
    {
        case 1: return 1;
        case 3: return 3;
        case 4:
        case 5: return 4;
        case 7: return 2;
        default: return 0;
    }
}

// The records of a copy, or false after logging which one is missing or why they do not match.
bool CopiesGLESCheck(const ApiGLES& api, TextureID source, TextureID destination, const TextureGLES*& from,
                     const TextureGLES*& to)
{
    from = GLES::FindTexture(source);
    to = GLES::FindTexture(destination);
    if (from == nullptr || from->name == 0)
    {
        ErrorString("Graphics.CopyTexture could not find source GL texture object. Maybe it is a RenderTexture that is "
                    "not created yet?");
        return false;
    }
    if (to == nullptr || to->name == 0)
    {
        ErrorString("Graphics.CopyTexture could not find destination GL texture object. Maybe it is a RenderTexture "
                    "that is not created yet?");
        return false;
    }
    const FormatDescGLES& a = api.GetTables().Format(from->formatIndex);
    const FormatDescGLES& b = api.GetTables().Format(to->formatIndex);
    if (a.blockSize != b.blockSize)
    {
        ErrorString(FormatString("Graphics.CopyTexture can only copy between same texture format groups (OpenGL "
                                 "internal formats: src=%i, blockSize=%i ; dst=%i, blockSize=%i)",
                                 (int)a.internalFormat, (int)a.blockSize, (int)b.internalFormat, (int)b.blockSize)
                        .c_str());
        return false;
    }
    return true;
}

// The single-surface set-up of a colour surface.
RenderSurfaceSetup CopiesGLESSingleSurface(RenderSurfaceBase* surface)
{
    RenderSurfaceSetup setup{};
    setup.color[0] = surface;
    setup.colorCount = 1;
    setup.cubemapFace = -1;
    setup.depthSlice = -1;
    return setup;
}

struct CopiesGLESRegion
{
    int32_t sourceElement, sourceMip, sourceX, sourceY;
    int32_t destinationElement, destinationMip, destinationX, destinationY;
    int32_t elements, mips, width, height, depth;
};

// One glCopyImageSubData per element and mip; volumes take the element as their depth start.
void CopiesGLESCopy(ApiGLES& api, const TextureGLES& from, const TextureGLES& to, const CopiesGLESRegion& r)
{
    if (!GLES::GetCapsGLES().hasCopyImage || api.glCopyImageSubData == nullptr || r.elements < 1)
        return;
    const GLenum sourceTarget = api.GetTables().TextureTarget(from.dimension);
    const GLenum destinationTarget = api.GetTables().TextureTarget(to.dimension);
    for (int32_t e = 0; e < r.elements; ++e)
        for (int32_t m = 0; m < r.mips; ++m)
        {
            const int32_t depth = to.dimension == kTexDim3D ? std::max(1, r.depth >> m) : r.depth;
            api.glCopyImageSubData(from.name, sourceTarget, r.sourceMip + m, r.sourceX, r.sourceY,
                                   r.sourceElement + e, to.name, destinationTarget, r.destinationMip + m,
                                   r.destinationX, r.destinationY, r.destinationElement + e,
                                   std::max(1, r.width >> m), std::max(1, r.height >> m), depth);
        }
}
}

void GfxDeviceGLES::CopyTexture(TextureID source, TextureID destination)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CopiesGLESCheck(m_Api, source, destination, from, to))
        return;
    const bool volume = to->dimension == kTexDim3D;
    CopiesGLESCopy(m_Api, *from, *to,
                   CopiesGLESRegion{0, 0, 0, 0, 0, 0, 0, 0, volume ? 1 : from->depth, from->mipCount, from->width,
                                    from->height, volume ? from->depth : 1});
}

void GfxDeviceGLES::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip,
                                       TextureID destination, int32_t destinationElement, int32_t destinationMip)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CopiesGLESCheck(m_Api, source, destination, from, to))
        return;
    CopiesGLESCopy(m_Api, *from, *to,
                   CopiesGLESRegion{from->dimension == kTexDim3D ? 0 : sourceElement, sourceMip, 0, 0,
                                    to->dimension == kTexDim3D ? 0 : destinationElement, destinationMip, 0, 0, 1, 1,
                                    std::max(1, from->width >> sourceMip), std::max(1, from->height >> sourceMip), 1});
}

void GfxDeviceGLES::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, int32_t sourceX,
                                      int32_t sourceY, int32_t width, int32_t height, TextureID destination,
                                      int32_t destinationElement, int32_t destinationMip, int32_t destinationX,
                                      int32_t destinationY)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!CopiesGLESCheck(m_Api, source, destination, from, to))
        return;
    CopiesGLESCopy(m_Api, *from, *to,
                   CopiesGLESRegion{from->dimension == kTexDim3D ? 0 : sourceElement, sourceMip, sourceX, sourceY,
                                    to->dimension == kTexDim3D ? 0 : destinationElement, destinationMip, destinationX,
                                    destinationY, 1, 1, width, height, 1});
}

bool GfxDeviceGLES::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    GetFramebuffer().Prepare();
    // Unlike a plain read, an empty rectangle or one outside the bound target is a failure.
    const int32_t targetWidth = GetBoundTargetWidth();
    const int32_t targetHeight = GetBoundTargetHeight();
    if (destination == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        (targetWidth > 0 && (x + width > targetWidth || y + height > targetHeight)))
        return false;
    const GLuint previousRead = m_Api.GetFramebufferBinding(1);
    m_Api.BindFramebuffer(1, m_Api.GetFramebufferBinding(0));
    m_Api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
    m_Api.BindFramebuffer(1, previousRead);
    return true;
}

bool GfxDeviceGLES::ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t destinationX, int32_t destinationY)
{
    const TextureCodecGLES* codec = GLES::GetTextureCodec();
    ImagePixelsGLES pixels{};
    if (codec == nullptr || codec->describeImage == nullptr || !codec->describeImage(image, pixels))
        return false;
    const int32_t pixelSize = CopiesGLESPixelSize(pixels.format);
    if (pixelSize == 0 || width <= 0 || height <= 0)
        return false;
    // The rectangle must fit the image: nothing is written past its edges.
    if (destinationX < 0 || destinationY < 0 || destinationX + width > pixels.width ||
        destinationY + height > pixels.height)
        return false;

    GetFramebuffer().Prepare();
    const GLuint previousRead = m_Api.GetFramebufferBinding(1);
    m_Api.BindFramebuffer(1, m_Api.GetFramebufferBinding(0));
    m_Api.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* at = pixels.data + (size_t)pixels.rowBytes * (size_t)destinationY + (size_t)destinationX * (size_t)pixelSize;
    bool done = true;
    if (pixels.format == kCopiesGLESRGBA32 && width == pixels.width && pixels.rowBytes == width * 4)
        m_Api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, at);
    else
    {
        // Read as RGBA, then convert each row into the image's format.
        std::vector<uint8_t> rgba((size_t)width * (size_t)height * 4);
        m_Api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int32_t row = 0; row < height && done; ++row)
            done = codec->convert(kCopiesGLESRGBA32, pixels.format, width, 1, rgba.data() + (size_t)row * width * 4,
                                  at + (size_t)row * (size_t)pixels.rowBytes);
    }
    m_Api.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    m_Api.BindFramebuffer(1, previousRead);
    return done;
}

void GfxDeviceGLES::ResolveMultisampledColor(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const TextureGLES* target = GLES::FindTexture(destination->textureID);
    const RenderSurfaceGLES& from = *static_cast<const RenderSurfaceGLES*>(source);
    const TextureGLES* sourceTexture = from.renderbuffer == 0 ? GLES::FindTexture(from.textureID) : nullptr;
    if (target == nullptr || target->name == 0 || (from.renderbuffer == 0 && (sourceTexture == nullptr || sourceTexture->name == 0)))
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    GetFramebuffer().Prepare();
    if (GLES::GetCapsGLES().maxSamples <= 1)
        return;
    FramebufferGLES& framebuffers = GetFramebuffer();
    const GLuint read = framebuffers.GetOrCreate(CopiesGLESSingleSurface(source));
    const GLuint draw = framebuffers.GetOrCreate(CopiesGLESSingleSurface(destination));
    m_Api.BlitFramebufferSimple(read, 1, draw, destination->width, destination->height, 0);
}
