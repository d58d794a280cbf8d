// The GLES device's pixel moves that draw nothing: texture copies on the GPU and reading the
// bound target back into screenshot buffers and images.
#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Bytes per pixel of the image formats read back into; 0 for formats that cannot be.
int32_t CopiesGLESPixelSize(int32_t format)
{
    // The result scales both the column offset into the image and the temporary read buffer in
    // ReadPixelsToImage, so a new case must give the exact byte size or pixels land at wrong
    // addresses.
    switch (GfxTextureFormat(format))
    {
        case GfxTextureFormat::Alpha8: return 1;
        case GfxTextureFormat::RGB24: return 3;
        case GfxTextureFormat::RGBA32:
        case GfxTextureFormat::ARGB32: return 4;
        case GfxTextureFormat::ARGBFloat:
        case GfxTextureFormat::RGBAFloat: return 16;
        case GfxTextureFormat::RGB565: return 2;
        case GfxTextureFormat::RGBAHalf: return 8;
        // Zero makes ReadPixelsToImage return false before it touches GL state. Each format that
        // CopiesGLESFormatOfReadType returns needs a size above, because the size of the read side
        // is not tested.
        default: return 0;
    }
}

// The image format that RGBA pixels of the GL read type fill.
int32_t CopiesGLESFormatOfReadType(GLenum type)
{
    // Keep the cases in step with CopiesGLESReadType, which returns half float, float or unsigned
    // byte; the last of these takes the default case.
    switch (type)
    {
        case GL_HALF_FLOAT: return int32_t(GfxTextureFormat::RGBAHalf);
        case GL_FLOAT: return int32_t(GfxTextureFormat::RGBAFloat);
        default: return int32_t(GfxTextureFormat::RGBA32);
    }
}

// RGBA with the bound read buffer's own type where the driver names RGBA, else RGBA with the
// type every buffer of its kind reads as (unsigned bytes for fixed point, floats for float).
GLenum CopiesGLESReadType(ApiGLES& api)
{
    // Both queries describe the framebuffer bound for reading at this moment, so the caller has to
    // bind the one it will read before calling.
    const GLint format = api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT);
    const GLint type = api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE);
    const bool floating = type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES || type == GL_FLOAT;
    // GL_HALF_FLOAT_OES has a different value from GL_HALF_FLOAT and is not accepted here, so RGBA
    // with the OES type is read as GL_FLOAT at 16 bytes a pixel, while RGBA with GL_HALF_FLOAT is
    // read at 8.
    if (format == GL_RGBA && (type == GL_UNSIGNED_BYTE || type == GL_HALF_FLOAT || type == GL_FLOAT))
        return (GLenum)type;
    return floating ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

// The records of a copy, or false after logging which one is missing or why they do not match.
bool CopiesGLESCheck(const ApiGLES& api, TextureID source, TextureID destination, const TextureGLES*& from,
                     const TextureGLES*& to)
{
    // Both outputs are written even when the check fails and may then be null, so callers use them
    // only after a true result.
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
    // glCopyImageSubData moves raw texel blocks without converting them. Two different internal
    // formats may therefore pass, as long as their block sizes agree.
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

// One copy job in the terms of glCopyImageSubData. The sizes belong to the first mip copied and
// are halved for each further one, but the x and y offsets are used unchanged at every mip, so a
// job with several mips starts at 0, 0 as in CopyTexture.
struct CopiesGLESRegion
{
    int32_t sourceElement, sourceMip, sourceX, sourceY;
    int32_t destinationElement, destinationMip, destinationX, destinationY;
    // Elements are copied by one call each, while depth is the number of slices a single call
    // moves.
    int32_t elements, mips, width, height, depth;
};

// One glCopyImageSubData per element and mip; volumes take the element as their depth start.
void CopiesGLESCopy(ApiGLES& api, const TextureGLES& from, const TextureGLES& to, const CopiesGLESRegion& r)
{
    // Without image copy support, or with no elements, nothing is copied and nothing is reported
    // to the caller.
    if (!GLES::GetCapsGLES().hasCopyImage || api.glCopyImageSubData == nullptr || r.elements < 1)
        return;
    const GLenum sourceTarget = api.GetTables().TextureTarget(from.dimension);
    const GLenum destinationTarget = api.GetTables().TextureTarget(to.dimension);
    for (int32_t e = 0; e < r.elements; ++e)
        for (int32_t m = 0; m < r.mips; ++m)
        {
            // A volume loses slices with each mip, but the slice count of other textures stays. A
            // volume of depth 8 copies 8, 4, 2 and 1 slices for m = 0 to 3, and the clamp keeps it
            // at 1 from then on.
            const int32_t depth = to.dimension == kTexDim3D ? std::max(1, r.depth >> m) : r.depth;
            // The shorter side can shift down to 0 before the mip chain ends, and a zero size
            // would copy nothing: 256 x 64 at m = 7 gives 2 x 0, which is sent as 2 x 1.
            api.glCopyImageSubData(from.name, sourceTarget, r.sourceMip + m, r.sourceX, r.sourceY,
                                   r.sourceElement + e, to.name, destinationTarget, r.destinationMip + m,
                                   r.destinationX, r.destinationY, r.destinationElement + e,
                                   std::max(1, r.width >> m), std::max(1, r.height >> m), depth);
        }
}
}

// First step of the three copy methods below. The lookup has to succeed before the waits, which
// dereference both records; on false the caller returns without copying.
bool GfxDeviceGLES::PrepareTextureCopy(TextureID source, TextureID destination, const TextureGLES*& from,
                                       const TextureGLES*& to)
{
    if (!CopiesGLESCheck(m_Api, source, destination, from, to))
        return false;
    // Shader image writes are not ordered against later GL commands by themselves. The source must
    // show its finished pixels, and a late write must not land on top of the copied ones in the
    // destination.
    WaitForImageWrites(*from, MemoryBarriersGLES::kTextureUpdate);
    WaitForImageWrites(*to, MemoryBarriersGLES::kTextureUpdate);
    return true;
}

// Extents and mip count come from the source alone, so the destination must have at least that
// size and that many mips.
void GfxDeviceGLES::CopyTexture(TextureID source, TextureID destination)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!PrepareTextureCopy(source, destination, from, to))
        return;
    // A volume moves all its slices in one call per mip, other textures one element per call. With
    // depth 6 and 3 mips, a volume takes 3 calls and an array takes 18.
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
    if (!PrepareTextureCopy(source, destination, from, to))
        return;
    // The job has a single mip, so CopiesGLESCopy shifts by 0 and the size of sourceMip is worked
    // out here: 1024 x 512 at mip 3 becomes 128 x 64. The destination mip must have room for it.
    CopiesGLESCopy(m_Api, *from, *to,
                   CopiesGLESRegion{from->dimension == kTexDim3D ? 0 : sourceElement, sourceMip, 0, 0,
                                    to->dimension == kTexDim3D ? 0 : destinationElement, destinationMip, 0, 0, 1, 1,
                                    std::max(1, from->width >> sourceMip), std::max(1, from->height >> sourceMip), 1});
}

// Offsets and sizes are in texels of the chosen mips, not of mip 0, and are passed on without
// being clamped to either texture.
void GfxDeviceGLES::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, int32_t sourceX,
                                      int32_t sourceY, int32_t width, int32_t height, TextureID destination,
                                      int32_t destinationElement, int32_t destinationMip, int32_t destinationX,
                                      int32_t destinationY)
{
    const TextureGLES* from = nullptr;
    const TextureGLES* to = nullptr;
    if (!PrepareTextureCopy(source, destination, from, to))
        return;
    CopiesGLESCopy(m_Api, *from, *to,
                   CopiesGLESRegion{from->dimension == kTexDim3D ? 0 : sourceElement, sourceMip, sourceX, sourceY,
                                    to->dimension == kTexDim3D ? 0 : destinationElement, destinationMip, destinationX,
                                    destinationY, 1, 1, width, height, 1});
}

// The destination must hold width * height * 4 bytes, with the rows packed back to back.
bool GfxDeviceGLES::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    GetFramebuffer().Prepare();
    // Unlike a plain read, an empty rectangle or one outside the bound target is a failure.
    const int32_t targetWidth = GetBoundTargetWidth();
    const int32_t targetHeight = GetBoundTargetHeight();
    // A target width of 0 or less counts as unknown and skips the bounds test. With a 256 wide
    // target, x = 100 and width = 200 end at 300 and fail.
    if (destination == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        (targetWidth > 0 && (x + width > targetWidth || y + height > targetHeight)))
        return false;
    // Slot 1 is the read binding and slot 0 the draw binding. glReadPixels takes its pixels from
    // the read one, so the current draw target is bound there for the read and the former binding
    // is put back.
    const GLuint previousRead = m_Api.GetFramebufferBinding(1);
    m_Api.BindFramebuffer(1, m_Api.GetFramebufferBinding(0));
    // Four-byte pixels make each row a multiple of 4 bytes, so the default pack alignment adds no
    // padding.
    m_Api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
    m_Api.BindFramebuffer(1, previousRead);
    return true;
}

// Returns null and leaves readFramebuffer as it was when no resolve is needed or its storage
// cannot be created. Otherwise readFramebuffer names the resolved copy, and the caller must pass
// the returned surface to DeleteSurface once it has read the pixels.
RenderSurfaceBase* GfxDeviceGLES::ResolveForReadback(GLuint& readFramebuffer)
{
    RenderSurfaceBase* source = GetBoundColorSurface(0);
    if (source == nullptr || GLES::GetCapsGLES().maxSamples <= 1)
        return nullptr;
    // The sample count of the back buffer is asked from GL, which answers for the framebuffer
    // bound now; other surfaces carry it in their record.
    const bool multisampled = source->isBackBuffer != 0 ? m_Api.GetInteger(GL_SAMPLES) > 0 : source->sampleCount > 1;
    if (!multisampled)
        return nullptr;
    // A single-sample colour surface of the source's size and GL format; multisampled pixels
    // cannot be read.
    RenderSurfaceGLES* resolved = static_cast<RenderSurfaceGLES*>(AllocateSurfaceRecord(true));
    resolved->textureID = NewTextureId();
    resolved->width = source->width;
    resolved->height = source->height;
    resolved->sliceCount = 1;
    resolved->dimension = kTexDim2D;
    // Only the sRGB flag is carried over, so the copy keeps the colour encoding of the source
    // without its other properties.
    resolved->flags = source->flags & ToBits(RenderSurfaceFlags::SRGB);
    const int32_t formatIndex = static_cast<const RenderSurfaceGLES*>(source)->formatIndex;
    const bool srgb = source->HasFlag(RenderSurfaceFlags::SRGB);
    // An index of 0 or below means the record names no format, and the default render texture
    // format with the same sRGB setting stands in.
    const int32_t index = formatIndex > 0
                              ? formatIndex
                              : m_Api.GetTables().RenderTextureFormatIndex(int32_t(GetDefaultRenderTextureFormat()), srgb);
    if (!GLES::CreateColorSurfaceStorage(*this, *resolved, index))
    {
        RenderSurfaceBase* record = resolved;
        resolved->AddFlags(RenderSurfaceFlags::NoStorage);
        DeleteSurface(&record);
        return nullptr;
    }
    const GLuint draw = GetFramebuffer().GetOrCreate(FramebufferGLES::SingleColorSetup(resolved));
    // GL resolves multisampled pixels only between rectangles of equal size and position, so the
    // whole surface is resolved even if a few pixels are wanted. The caller's x and y stay valid
    // as a result.
    m_Api.BlitFramebufferSimple(readFramebuffer, 1, draw, source->width, source->height, 0);
    readFramebuffer = draw;
    return resolved;
}

bool GfxDeviceGLES::ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t destinationX, int32_t destinationY)
{
    const TextureCodec* codec = GetTextureCodec();
    TextureCodecPixels pixels{};
    // The codec knows the image layout; pixels holds the data pointer, format, size and row stride
    // used from here on.
    if (codec == nullptr || codec->describeImage == nullptr || !codec->describeImage(image, pixels))
        return false;
    const int32_t pixelSize = CopiesGLESPixelSize(pixels.format);
    if (pixelSize == 0 || width <= 0 || height <= 0)
        return false;
    // The rectangle must fit the image: nothing is written past its edges.
    if (destinationX < 0 || destinationY < 0 || destinationX + width > pixels.width ||
        destinationY + height > pixels.height)
        return false;

    // Has to run before the bindings are saved, so that they name the framebuffer of the current
    // target.
    GetFramebuffer().Prepare();
    const GLuint previousRead = m_Api.GetFramebufferBinding(1);
    const GLuint previousDraw = m_Api.GetFramebufferBinding(0);
    GLuint readFramebuffer = previousDraw;
    RenderSurfaceBase* resolved = ResolveForReadback(readFramebuffer);
    // Must come before CopiesGLESReadType, whose queries depend on the read binding and would
    // otherwise describe a different buffer.
    m_Api.BindFramebuffer(1, readFramebuffer);
    const GLenum readType = CopiesGLESReadType(m_Api);
    const int32_t readFormat = CopiesGLESFormatOfReadType(readType);
    const int32_t readPixelSize = CopiesGLESPixelSize(readFormat);
    // Rows are written back to back, which the readRow stride below and the direct read both count
    // on.
    m_Api.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Start of the first destination pixel: with 400 bytes a row, destinationY 2, destinationX 5
    // and 4 bytes a pixel it is 800 + 20 = 820 bytes in.
    uint8_t* at = pixels.data + (size_t)pixels.rowBytes * (size_t)destinationY + (size_t)destinationX * (size_t)pixelSize;
    bool done = true;
    // Reading straight into the image needs equal formats, full-width rows and no row padding. An
    // RGBA32 image 100 wide with 400 bytes a row qualifies; with 416 bytes a row the read would
    // ignore the gap, so the rows are converted one by one.
    if (pixels.format == readFormat && width == pixels.width && pixels.rowBytes == width * pixelSize)
        m_Api.glReadPixels(x, y, width, height, GL_RGBA, readType, at);
    else
    {
        // Read in the read type's own format, then convert each row into the image's format.
        std::vector<uint8_t> read((size_t)width * (size_t)height * (size_t)readPixelSize);
        m_Api.glReadPixels(x, y, width, height, GL_RGBA, readType, read.data());
        const size_t readRow = (size_t)width * (size_t)readPixelSize;
        // Stops at the first row the codec refuses; rows already converted stay in the image and
        // the method returns false.
        for (int32_t row = 0; row < height && done; ++row)
            done = codec->convert(readFormat, pixels.format, width, 1, read.data() + (size_t)row * readRow,
                                  at + (size_t)row * (size_t)pixels.rowBytes);
    }
    // 4 is the GL default, which other reads rely on.
    m_Api.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (resolved != nullptr)
    {
        // The resolve worked with its own framebuffer, so the caller's draw target is bound again
        // before the surface behind it is deleted.
        m_Api.BindFramebuffer(0, previousDraw);
        DeleteSurface(&resolved);
    }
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
    // A source kept in a renderbuffer has no texture to look up, so the null test below applies
    // only to texture-backed sources. The destination must be a texture either way.
    const TextureGLES* sourceTexture = from.renderbuffer == 0 ? GLES::FindTexture(from.textureID) : nullptr;
    if (target == nullptr || target->name == 0 || (from.renderbuffer == 0 && (sourceTexture == nullptr || sourceTexture->name == 0)))
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    WaitForImageWrites(*target, MemoryBarriersGLES::kFramebuffer);
    GetFramebuffer().Prepare();
    if (GLES::GetCapsGLES().maxSamples <= 1)
        return;
    FramebufferGLES& framebuffers = GetFramebuffer();
    // Each side gets a framebuffer with just this colour surface, so the blit does not depend on
    // what is currently bound. The size comes from the destination.
    const GLuint read = framebuffers.GetOrCreate(FramebufferGLES::SingleColorSetup(source));
    const GLuint draw = framebuffers.GetOrCreate(FramebufferGLES::SingleColorSetup(destination));
    m_Api.BlitFramebufferSimple(read, 1, draw, destination->width, destination->height, 0);
}
