/*
 * Scales images with stb_image_resize, which is compiled into this file with static linkage and
 * takes its scratch memory from the temporary allocator. ResampleImage filters between two images
 * of one listed format. ResampleImageBetweenFormats accepts mixed formats: it picks a working
 * format and blits into or out of temporaries around that same call. Images of equal size skip the
 * filter and are only converted.
 */
#include "Runtime/Graphics/ImageResample.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Memory/Allocation.h"

// The resizer's working memory comes from the temporary allocator.
#define STBIR_MALLOC(size, context) ((void)(context), AllocateWithLabel((size), kMemTempAlloc, 16, __FILE__, __LINE__))
// Must name the same label as STBIR_MALLOC. Both macros have to be defined before the include,
// since the library otherwise falls back to malloc and free.
#define STBIR_FREE(pointer, context) ((void)(context), FreeWithLabel((pointer), kMemTempAlloc))
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#undef STB_IMAGE_RESIZE_IMPLEMENTATION
#undef STB_IMAGE_RESIZE_STATIC
#undef STBIR_FREE
#undef STBIR_MALLOC

namespace imageresample
{
struct ResamplerFormat
{
    TextureFormat format;
    stbir_datatype type;
    int channels;
    // Index of alpha inside the pixel, 0 for ARGB32 and 3 for RGBA32. The library leaves this
    // channel out of the sRGB conversion.
    int alphaChannel;
};

// In the order mode 3 chooses its working format.
constexpr ResamplerFormat kResamplerFormats[] = {
    {kTexFormatAlpha8, STBIR_TYPE_UINT8, 1, 0},
    {kTexFormatRGB24, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE},
    {kTexFormatBGR24, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE},
    {kTexFormatRGBA32, STBIR_TYPE_UINT8, 4, 3},
    {kTexFormatBGRA32, STBIR_TYPE_UINT8, 4, 3},
    {kTexFormatARGB32, STBIR_TYPE_UINT8, 4, 0},
    {kTexFormatRGBFloat, STBIR_TYPE_FLOAT, 3, STBIR_ALPHA_CHANNEL_NONE},
    {kTexFormatARGBFloat, STBIR_TYPE_FLOAT, 4, 0},
    {kTexFormatRGBAFloat, STBIR_TYPE_FLOAT, 4, 3},
};

const ResamplerFormat* FindResamplerFormat(TextureFormat format)
{
    for (const ResamplerFormat& entry : kResamplerFormats)
    {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

// The first listed format equal to the source, or to the destination when that keeps the
// source's alpha; else the 8-bit form of a packed 16-bit side; 0 when none fits.
TextureFormat ChooseWorkingFormat(TextureFormat source, TextureFormat destination)
{
    // Stops alpha being dropped before filtering: for RGBA32 to RGB24 this is false, so the RGB24
    // entry is passed over and RGBA32 matches as the source.
    const bool destinationKeepsAlpha = !HasAlphaTextureFormat(source) || HasAlphaTextureFormat(destination);
    // Table order decides when both sides are listed: RGBAFloat to RGBA32 yields RGBA32, so the
    // source is narrowed to bytes before it is filtered.
    for (const ResamplerFormat& entry : kResamplerFormats)
    {
        if (entry.format == source || (entry.format == destination && destinationKeepsAlpha))
            return entry.format;
    }
    // The 4444 checks precede RGB565 so that a mixed pair such as RGB565 to ARGB4444 works in a
    // format with alpha.
    if (source == kTexFormatARGB4444 || destination == kTexFormatARGB4444)
        return kTexFormatARGB32;
    if (source == kTexFormatRGBA4444 || destination == kTexFormatRGBA4444)
        return kTexFormatRGBA32;
    if (source == kTexFormatRGB565 || destination == kTexFormatRGB565)
        return kTexFormatRGB24;
    return 0;
}

// Chosen per axis, so an image that gets narrower and taller uses Mitchell across and the cubic
// B-spline down. An axis of unchanged size takes the B-spline.
inline stbir_filter FilterFor(int32_t sourceSize, int32_t destinationSize)
{
    return destinationSize < sourceSize ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
}
} // namespace imageresample

void ResampleImage(const ImageView& source, ImageView& destination, bool sRGB)
{
    using namespace imageresample;
    const ResamplerFormat* format = FindResamplerFormat(source.GetFormat());
    // Leaves the destination untouched, without a message, when the formats differ or a side has
    // no data.
    if (format == nullptr || source.GetFormat() != destination.GetFormat() || !source.HasData() || !destination.HasData())
        return;
    // The premultiplied flag makes the library filter the colour channels as they are, without
    // weighting them by alpha. The final null is the context the allocation macros discard.
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), destination.GetImageData(),
                 destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(), format->type, format->channels,
                 format->alphaChannel, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                 FilterFor(source.GetWidth(), destination.GetWidth()), FilterFor(source.GetHeight(), destination.GetHeight()),
                 sRGB ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
}

void ResampleImageBetweenFormats(ImageView& destination, const ImageView& source, bool sRGB)
{
    using namespace imageresample;
    if (source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight())
    {
        ImageBlitter::Blit(source, destination, kImageBlitConvert);
        return;
    }
    const TextureFormat working = ChooseWorkingFormat(source.GetFormat(), destination.GetFormat());
    if (working == 0)
        return;
    const bool sourceWorks = working == source.GetFormat(), destinationWorks = working == destination.GetFormat();
    if (sourceWorks && destinationWorks)
        ResampleImage(source, destination, sRGB);
    else if (sourceWorks)
    {
        Image resampled(destination.GetWidth(), destination.GetHeight(), working);
        ResampleImage(source, resampled, sRGB);
        ImageBlitter::Blit(resampled, destination, kImageBlitConvert);
    }
    else if (destinationWorks)
    {
        Image converted(source.GetWidth(), source.GetHeight(), working);
        ImageBlitter::Blit(source, converted, kImageBlitConvert);
        ResampleImage(converted, destination, sRGB);
    }
    else
    {
        // Neither side is in the working format, as with RGB565 to RGB565 through RGB24: one
        // temporary has the source's size, the other the destination's.
        Image converted(source.GetWidth(), source.GetHeight(), working);
        ImageBlitter::Blit(source, converted, kImageBlitConvert);
        Image resampled(destination.GetWidth(), destination.GetHeight(), working);
        ResampleImage(converted, resampled, sRGB);
        ImageBlitter::Blit(resampled, destination, kImageBlitConvert);
    }
}
