// Reading the Metal device's frames back: screenshots, pixels into images and frame copies into
// render textures. Readbacks commit the frame's work so far and wait for it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBlitEncoder.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace gfxdevicemetalreadback
{
// Copies rendered pixels out of a colour surface, into CPU memory or another texture. A rectangle
// is clipped by ClipToSurface, read by ReadbackMetalSurface into a MetalReadback that carries its
// CPU format, then written out by WriteReadbackRows, which copies or converts. Copies between
// textures of one pixel format stay on the GPU instead. Rectangles count y from the bottom, while
// m_ProjectionFlipY tells which way the rows lie in the texture.
constexpr int32_t kFormatRGBA32 = 4;

// The texture format of the CPU image a pixel format reads back as; 0 for those not read back.
int32_t ReadbackFormat(MetalPixelFormat format)
{
    switch (format)
    {
        case MetalPixelFormat::RGBA8Unorm: return kFormatRGBA32;
        case MetalPixelFormat::BGRA8Unorm:
        case MetalPixelFormat::BGRA8Unorm_sRGB: return 14;
        case MetalPixelFormat::RGBA16Float: return 17;
        case MetalPixelFormat::RGBA32Float: return 20;
        default: break;
    }
    return 0;
}
} // namespace gfxdevicemetalreadback

bool GfxDeviceMetal::ClipToSurface(const RenderSurfaceBase* surface, GfxRectInt& rect)
{
    if (!surface || rect.width <= 0 || rect.height <= 0)
        return false;
    // The corners are intersected, then turned back into a size: {-10, 5, 50, 20} on a 100 x 100
    // surface gives x0 = 0, x1 = 40 and the result {0, 5, 40, 20}. An empty intersection returns
    // false and leaves rect as it came.
    const int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int32_t x1 = std::min(rect.x + rect.width, surface->width), y1 = std::min(rect.y + rect.height, surface->height);
    if (x1 <= x0 || y1 <= y0)
        return false;
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Ends the current encoder while keeping what has been drawn: the next pass has to load these
// targets, as a clear or DontCare would lose the frame so far. The load action is held both in the
// surfaces and in m_Setup, so both are set.
void GfxDeviceMetal::ContinueContentsAfterReadback()
{
    for (RenderSurfaceBase* surface : {m_Setup.color[0], m_Setup.depth})
        if (surface)
            surface->loadAction = GfxLoadAction::Load;
    m_Setup.colorLoadActions[0] = GfxLoadAction::Load;
    m_Setup.depthLoadAction = GfxLoadAction::Load;
    CloseEncoder();
    ResetCachedState();
}

bool GfxDeviceMetal::ReadbackMetalSurface(const RenderSurfaceBase* surface, const GfxRectInt& rect, bool bottomRowFirst, MetalReadback& out)
{
    std::shared_ptr<MetalTexture> texture = GetSurfaceTexture(surface);
    out.format = texture ? gfxdevicemetalreadback::ReadbackFormat(texture->GetPixelFormat()) : 0;
    if (out.format == 0)
        return false;
    ContinueContentsAfterReadback();
    // GetBytes reads the texture's memory directly, so the GPU must have finished writing it
    // first.
    CommitAndWait();
    // Rows are stored top first unless the projection was flipped for this target.
    const int32_t top = m_ProjectionFlipY ? rect.y : surface->height - rect.y - rect.height;
    const size_t pixelBytes = MetalPixelFormatBytes(texture->GetPixelFormat());
    out.rowBytes = size_t(rect.width) * pixelBytes;
    out.pixels.resize(out.rowBytes * size_t(rect.height));
    // The region counts rows from the first stored one: on a 100-row surface stored top first, y =
    // 10 and height 20 give top = 100 - 10 - 20 = 70.
    if (!texture->GetBytes(out.pixels.data(), out.rowBytes, {uint32_t(rect.x), uint32_t(top), uint32_t(rect.width), uint32_t(rect.height)}, 0))
        return false;
    // Rows stored top first are mirrored in place; flipped targets already hold the bottom row
    // first. With 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    if (bottomRowFirst && !m_ProjectionFlipY)
        for (int32_t row = 0; row < rect.height / 2; ++row)
            std::swap_ranges(&out.pixels[size_t(row) * out.rowBytes], &out.pixels[size_t(row + 1) * out.rowBytes],
                &out.pixels[size_t(rect.height - 1 - row) * out.rowBytes]);
    return true;
}

// Moves rows from the tightly packed readback into a destination with its own stride, leaving the
// bytes between rows untouched. When a conversion fails, the rows before it have already been
// written.
bool GfxDeviceMetal::WriteReadbackRows(const MetalReadback& read, const GfxRectInt& clipped, int32_t format, uint8_t* at, size_t rowBytes,
    size_t pixelBytes) const
{
    const TextureCodec* codec = GetTextureCodec();
    for (int32_t row = 0; row < clipped.height; ++row)
    {
        const uint8_t* from = &read.pixels[size_t(row) * read.rowBytes];
        uint8_t* to = at + size_t(row) * rowBytes;
        if (format == read.format)
            std::memcpy(to, from, size_t(clipped.width) * pixelBytes);
        else if (!codec || !codec->convert(read.format, format, clipped.width, 1, from, to))
            return false;
    }
    return true;
}

bool GfxDeviceMetal::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    // The main display's colour, bottom row first at (x, y); what lies outside it is not written.
    GfxRectInt clipped{x, y, width, height};
    MetalReadback read;
    // ClipToSurface comes first because it also rejects a null surface, which ReadbackMetalSurface
    // dereferences.
    if (!destination || !ClipToSurface(m_BackColor, clipped) || !ReadbackMetalSurface(m_BackColor, clipped, true, read))
        return false;
    const size_t rowBytes = size_t(width) * 4;
    // The clipped part keeps its place in the caller's width x height buffer: with x = -10 the
    // first pixel read belongs 10 pixels, or 40 bytes, into its row.
    uint8_t* at = destination + size_t(clipped.y - y) * rowBytes + size_t(clipped.x - x) * 4;
    const bool written = WriteReadbackRows(read, clipped, gfxdevicemetalreadback::kFormatRGBA32, at, rowBytes, 4);
    // The readback committed the previous command buffer, and a committed one takes no more
    // encoders. The returned buffer is not needed here.
    GetMetalCommandBuffer();
    return written;
}

bool GfxDeviceMetal::ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                                       int32_t destinationY)
{
    const TextureCodec* codec = GetTextureCodec();
    TextureCodecPixels pixels{};
    if (!codec || !codec->describeImage || !codec->describeImage(image, pixels) || width <= 0 || height <= 0)
        return false;
    // Decided: the rectangle must fit the image; nothing is written past its edges.
    if (destinationX < 0 || destinationY < 0 || destinationX + width > pixels.width || destinationY + height > pixels.height)
        return false;
    GfxRectInt clipped{x, y, width, height};
    MetalReadback read;
    if (!ClipToSurface(m_Setup.color[0], clipped) || !ReadbackMetalSurface(m_Setup.color[0], clipped, true, read))
        return false;
    const size_t pixelBytes = codec->imageSize(1, 1, pixels.format);
    // Clipping shifts the start here too: destinationY = 8 with y = -3 clips to y = 0 and starts
    // at image row 11.
    uint8_t* at = pixels.data + size_t(pixels.rowBytes) * size_t(destinationY + clipped.y - y) + size_t(destinationX + clipped.x - x) * pixelBytes;
    const bool written = WriteReadbackRows(read, clipped, pixels.format, at, size_t(pixels.rowBytes), pixelBytes);
    GetMetalCommandBuffer();
    return written;
}

bool GfxDeviceMetal::CopyFrameToRenderTexture(RenderSurfaceBase* destination, RenderSurfaceBase*, int32_t x, int32_t y, int32_t width,
                                              int32_t height)
{
    const RenderSurfaceBase* source = m_Setup.color[0];
    std::shared_ptr<MetalTexture> from = GetSurfaceTexture(source);
    std::shared_ptr<MetalTexture> to = GetSurfaceTexture(destination);
    GfxRectInt clipped{x, y, width, height};
    if (!from || !to || from == to || !ClipToSurface(source, clipped))
        return false;
    clipped.width = std::min<int32_t>(clipped.width, int32_t(to->GetWidth()));
    clipped.height = std::min<int32_t>(clipped.height, int32_t(to->GetHeight()));
    if (from->GetPixelFormat() == to->GetPixelFormat())
    {
        // A GPU copy of the rows as stored.
        ContinueContentsAfterReadback();
        const int32_t top = m_ProjectionFlipY ? clipped.y : source->height - clipped.y - clipped.height;
        const std::shared_ptr<MetalCommandBuffer>& commands = GetMetalCommandBuffer();
        std::shared_ptr<MetalBlitEncoder> blit = commands ? commands->BlitCommandEncoder() : nullptr;
        if (!blit)
            return false;
        const bool copied =
            blit->CopyFromTexture(from, 0, {uint32_t(clipped.x), uint32_t(top), uint32_t(clipped.width), uint32_t(clipped.height)}, to, 0, 0, 0);
        blit->EndEncoding();
        return copied;
    }
    // Decided: through the CPU the frame is converted to the destination's own format.
    const int32_t toFormat = gfxdevicemetalreadback::ReadbackFormat(to->GetPixelFormat());
    MetalReadback read;
    // The destination format is tested first, so an unsupported one causes no wait for the GPU.
    // Passing false keeps the rows in stored order, as the GPU copy does.
    if (toFormat == 0 || !ReadbackMetalSurface(source, clipped, false, read))
        return false;
    const size_t pixelBytes = MetalPixelFormatBytes(to->GetPixelFormat());
    std::vector<uint8_t> converted(size_t(clipped.width) * clipped.height * pixelBytes);
    const bool written = WriteReadbackRows(read, clipped, toFormat, converted.data(), size_t(clipped.width) * pixelBytes, pixelBytes) &&
        to->ReplaceRegion({0, 0, uint32_t(clipped.width), uint32_t(clipped.height)}, 0, converted.data(), size_t(clipped.width) * pixelBytes);
    GetMetalCommandBuffer();
    return written;
}
