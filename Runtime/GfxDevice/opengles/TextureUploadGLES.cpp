/*
 * Turns engine texture data into formats GL can store and uploads it whole, by region or by sparse
 * tile. GetUploadFormat picks the stored format; when that differs from the source format, whole
 * and region uploads pass the pixels through the installed codec into temporary memory before they
 * reach GL. An image the codec refuses is logged and skipped. Sparse textures have a separate
 * record of their tile layout, which CreateSparseTexture writes and UpdateSparseTile needs.
 */
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

#include <map>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace textureuploadgles
{
// Built on first use. A std::map does not move its entries, so a pointer from FindSparseTexture
// stays valid until that id's record is erased.
std::map<TextureID, GLES::SparseTextureGLES>& SparseRecords()
{
    static std::map<TextureID, GLES::SparseTextureGLES> s_Records;
    return s_Records;
}

int32_t LevelSize(int32_t size, int32_t level)
{
    // Sides halve per level and stop at 1: 5 at level 1 gives 2, and at level 3 the shift gives 0,
    // so 1 is returned.
    return size >> level > 1 ? size >> level : 1;
}

// An image the CPU could not decode or convert is not uploaded: the texture keeps that level
// undefined, which the log says (the data is damaged, or its size is one the decoder refuses).
void LogRefusedImage(bool decompress, int32_t format, int32_t width, int32_t height, int32_t level)
{
    ErrorStringMsg("Texture data of format %d (%dx%d, mip level %d) could not be %s; the level is not uploaded", int(format),
                   int(width), int(height), int(level), decompress ? "decompressed" : "converted");
}

const TextureCodec* RequireCodec()
{
    const TextureCodec* codec = GetTextureCodec();
    if (codec == nullptr)
        LogMessage("GLES: no texture codec installed, texture data is not uploaded", 0, __FILE__, __LINE__,
                   kLogModeError);
    return codec;
}

bool IsUnsupportedCompressed(const ApiGLES& api, const TextureCodec& codec, int32_t format)
{
    // GetUploadFormat and the upload functions share this test, so the choice of RGBA32 and the
    // choice to decompress agree.
    return codec.isCompressed(format) && !api.GetCaps().IsTextureFormatSupported(format);
}

// Scratch for one level 0 of the stored format, wide enough for its smallest block.
uint32_t ScratchSize(const TextureCodec& codec, int32_t format, int32_t width, int32_t height, int32_t depth)
{
    // Level 0 is the largest, so UploadTexture uses one block for its whole mip chain. With a
    // minimum of 4, a 2x1 image is sized as 4x4.
    const int32_t k = codec.minimumSize(format);
    return codec.imageSize(width > k ? width : k, height > k ? height : k, format) * (uint32_t)(depth > 1 ? depth : 1);
}

// The decoder writes R, G, B, A; the DXT decoders' bytes come the other way round.
void ReversePixelBytes(uint8_t* pixels, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i, pixels += 4)
    {
        const uint8_t a = pixels[0], b = pixels[1];
        pixels[0] = pixels[3];
        pixels[1] = pixels[2];
        pixels[2] = b;
        pixels[3] = a;
    }
}
}

namespace GLES
{
// Returns the format the pixels are stored in; a result equal to the input means the data goes to
// GL unchanged. ARGB32, for instance, becomes RGBA32 and has to be converted.
int32_t GetUploadFormat(const ApiGLES& api, int32_t format)
{
    using namespace textureuploadgles;
    const DeviceCapabilities& caps = api.GetCaps();
    const DeviceCapabilitiesGLES& capsGLES = GetCapsGLES();
    const TextureCodec* codec = GetTextureCodec();
    // Float data in ARGBFloat asks this in turn for ARGBFloat and RGBAFloat, and ends in RGBA32,
    // with 8 bits per channel, when neither is supported.
    const auto supported = [&caps](GfxTextureFormat f) { return caps.IsTextureFormatSupported(int32_t(f)); };
    GfxTextureFormat stored = GfxTextureFormat(format);
    // The compressed case comes first because a format that must be decompressed has to end as
    // RGBA32, the layout the decoder writes. Without a codec a compressed format is returned as it
    // is.
    if (codec != nullptr && IsUnsupportedCompressed(api, *codec, format))
        stored = GfxTextureFormat::RGBA32;
    else if (stored == GfxTextureFormat::Alpha8 && capsGLES.bgraSupport != 2 && !capsGLES.isNotDesktopLevel)
        stored = GfxTextureFormat::RGBA32;
    else if (stored == GfxTextureFormat::ARGB4444)
        stored = GfxTextureFormat::RGBA4444;
    else if (stored == GfxTextureFormat::ARGB32)
        stored = GfxTextureFormat::RGBA32;
    else if (stored == GfxTextureFormat::ARGBFloat)
        stored = supported(GfxTextureFormat::ARGBFloat)   ? GfxTextureFormat::ARGBFloat
                 : supported(GfxTextureFormat::RGBAFloat) ? GfxTextureFormat::RGBAFloat
                                                          : GfxTextureFormat::RGBA32;
    else if (stored == GfxTextureFormat::BGR24)
        stored = GfxTextureFormat::RGB24;
    else if (stored == GfxTextureFormat::BGRA32 && !supported(GfxTextureFormat::BGRA32))
        stored = GfxTextureFormat::RGBA32;
    return int32_t(stored);
}

// Converts count images lying back to back, stepping by each format's own image size. It stops at
// the first failure, so the target may then be partly written.
bool ConvertImages(int32_t sourceFormat, int32_t targetFormat, int32_t width, int32_t height, int32_t count,
                   const void* source, void* target)
{
    const TextureCodec* codec = GetTextureCodec();
    if (codec == nullptr)
        return false;
    const uint32_t sourceSize = codec->imageSize(width, height, sourceFormat);
    const uint32_t targetSize = codec->imageSize(width, height, targetFormat);
    for (int32_t i = 0; i < count; ++i)
        if (!codec->convert(sourceFormat, targetFormat, width, height, static_cast<const uint8_t*>(source) + i * sourceSize,
                            static_cast<uint8_t*>(target) + i * targetSize))
            return false;
    return true;
}

// Uploads face by face, each with its mip chain, and returns the bytes sent to GL, 0 when there is
// no codec or no data. The data holds one full chain per face, largest level first, and stride is
// the distance in bytes between faces. An 8x4 ARGB32 texture with 3 levels and 4 bytes per pixel
// sends 128 + 32 + 8 = 168 bytes.
uint32_t UploadTexture(ApiGLES& api, DeviceStateGLES& state, TextureGLES& texture, int32_t format, const void* data,
                       uint32_t stride, int32_t width, int32_t height, int32_t depth, int32_t mipCount, bool srgb)
{
    using namespace textureuploadgles;
    const TextureCodec* codec = RequireCodec();
    if (codec == nullptr || data == nullptr)
        return 0;
    state.SetTextureUnit(texture.name, texture.dimension, 0, DeviceStateGLES::kSamplerKindNone);
    const GfxTextureFormat typed = GfxTextureFormat(format);
    if (GetCapsGLES().bgraSupport == 2 && (typed == GfxTextureFormat::Alpha8 || typed == GfxTextureFormat::BGR24 ||
                                           typed == GfxTextureFormat::R16 || typed == GfxTextureFormat::BGRA32))
        api.SetSwizzle(texture.name, texture.dimension, api.GetTables().TextureFormatIndex(format, false));

    const bool decompress = IsUnsupportedCompressed(api, *codec, format);
    const int32_t uploadFormat = GetUploadFormat(api, format);
    const bool convert = !decompress && uploadFormat != format;
    if (decompress)
        codec->warnDecompressing(format);

    const bool volume = texture.dimension == kTexDim3D;
    texture.formatIndex = api.GetTables().TextureFormatIndex(uploadFormat, srgb);
    texture.width = width;
    texture.height = height;
    texture.depth = depth < 1 ? 1 : depth;
    const int32_t levels = mipCount < 1 ? 1 : mipCount;
    texture.mipCount = levels;
    // Formats with the storage flag get their levels allocated before any pixels arrive, and the
    // record takes the level count the allocation returns.
    if ((api.GetTables().Format(texture.formatIndex).flags & kFormatGLESTextureStorage) != 0)
        texture.mipCount = api.AllocateTexture(texture.name, texture.dimension, texture.formatIndex, levels, 1, width,
                                               height, texture.depth);

    uint8_t* scratch = nullptr;
    if (decompress || convert)
        scratch = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(
            kMemTempAlloc, ScratchSize(*codec, uploadFormat, width, height, volume ? texture.depth : 1), 16));

    // A volume is one face, since its slices are sent together within a level; a cube has 6 faces
    // and an array one per layer.
    int32_t faces = 1;
    if (texture.dimension == kTexDimCUBE)
        faces = texture.depth = 6;
    else if (texture.dimension == kTexDim2DArray)
        faces = texture.depth;
    uint32_t uploaded = 0;
    int32_t refusedLevel = -1;
    for (int32_t face = 0; face < faces; ++face)
    {
        // The offset is widened to size_t before the multiplication, so on 64-bit platforms large
        // arrays do not wrap at 32 bits.
        const uint8_t* source = static_cast<const uint8_t*>(data) + (size_t)face * stride;
        for (int32_t level = 0; level < levels; ++level)
        {
            const int32_t w = LevelSize(width, level);
            const int32_t h = LevelSize(height, level);
            // Just a volume loses slices with each level: a depth of 8 is 4 at level 1, while an
            // array layer is uploaded with a depth of 1.
            const int32_t d = volume ? LevelSize(texture.depth, level) : 1;
            const uint32_t sourceBytes = codec->imageSize(w, h, format) * (uint32_t)d;
            const uint32_t uploadBytes = codec->imageSize(w, h, uploadFormat) * (uint32_t)d;
            const void* pixels = source;
            bool ready = true;
            if (convert)
                ready = ConvertImages(format, uploadFormat, w, h, d, source, scratch);
            else if (decompress)
            {
                const uint32_t imageBytes = codec->imageSize(w, h, format);
                const uint32_t outputBytes = codec->imageSize(w, h, uploadFormat);
                for (int32_t slice = 0; slice < d && ready; ++slice)
                    ready = codec->decompress(format, w, h, source + slice * imageBytes, imageBytes,
                                              scratch + slice * outputBytes);
                if (ready && (typed == GfxTextureFormat::DXT3 || typed == GfxTextureFormat::DXT5))
                    ReversePixelBytes(scratch, (uint32_t)(w * h * d));
            }
            if (convert || decompress)
                pixels = scratch;
            // A refused level is left out and the loop goes on; just the first one is remembered,
            // so a bad texture gives one log message and not one per face.
            if (ready)
            {
                api.UploadTextureLevel(texture.name, texture.dimension, texture.formatIndex,
                                       texture.dimension == kTexDim2DArray || texture.dimension == kTexDimCUBE ? face : 0,
                                       level, w, h, d, uploadBytes, pixels);
                uploaded += uploadBytes;
            }
            else if (refusedLevel < 0)
                refusedLevel = level;
            // The source advances even past a refused level, by the size in the source format, so
            // the next level reads its own data.
            source += sourceBytes;
        }
    }
    if (scratch != nullptr)
        VORNA_FREE(kMemTempAlloc, scratch);
    if (refusedLevel >= 0)
        textureuploadgles::LogRefusedImage(decompress, format, LevelSize(width, refusedLevel), LevelSize(height, refusedLevel),
                                           refusedLevel);
    return uploaded;
}

void UpdateTextureRegion(ApiGLES& api, DeviceStateGLES& state, TextureGLES& texture, int32_t format, const void* data,
                         int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height)
{
    using namespace textureuploadgles;
    const TextureCodec* codec = RequireCodec();
    if (codec == nullptr || data == nullptr)
        return;
    state.SetTextureUnit(texture.name, texture.dimension, 0, DeviceStateGLES::kSamplerKindNone);
    const int32_t uploadFormat = GetUploadFormat(api, format);
    const int32_t formatIndex = api.GetTables().TextureFormatIndex(uploadFormat, false);
    if (uploadFormat == format)
    {
        api.UpdateTextureRegion(texture.name, texture.dimension, formatIndex, mip, x, y, 0, width, height, 1,
                                codec->imageSize(width, height, format), data);
        return;
    }
    void* converted = VORNA_MALLOC_ALIGNED(kMemTempAlloc, ScratchSize(*codec, format, width, height, 1), 16);
    const bool decompress = IsUnsupportedCompressed(api, *codec, format);
    const bool ready = decompress ? codec->decompress(format, width, height, data, codec->imageSize(width, height, format),
                                                      converted)
                                  : ConvertImages(format, uploadFormat, width, height, 1, data, converted);
    // On a refusal the region keeps its former pixels, and the log names the mip.
    if (ready)
        api.UpdateTextureRegion(texture.name, texture.dimension, formatIndex, mip, x, y, 0, width, height, 1,
                                codec->imageSize(width, height, uploadFormat), converted);
    else
        LogRefusedImage(decompress, format, width, height, mip);
    VORNA_FREE(kMemTempAlloc, converted);
}

// Reports channel counts from the GL external format, so GL_RGBA gives 3 and 1. Depth formats give
// 0 and 0 and still count as known.
bool GetFormatChannels(const ApiGLES& api, int32_t formatIndex, int32_t& colorChannels, int32_t& alphaChannels)
{
    switch (api.GetTables().Format(formatIndex).externalFormat)
    {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_STENCIL:
        colorChannels = 0, alphaChannels = 0;
        return true;
    case GL_RGB:
    case GL_RGB_INTEGER:
        colorChannels = 3, alphaChannels = 0;
        return true;
    case GL_RGBA:
    case GL_RGBA_INTEGER:
        colorChannels = 3, alphaChannels = 1;
        return true;
    case GL_RG:
    case GL_RG_INTEGER:
        colorChannels = 2, alphaChannels = 0;
        return true;
    case GL_RED:
    case GL_RED_INTEGER:
        colorChannels = 1, alphaChannels = 0;
        return true;
    case GL_ALPHA:
        colorChannels = 0, alphaChannels = 1;
        return true;
    default:
        // An unknown format leaves both outputs untouched, so the caller must check the result
        // before using them.
        return false;
    }
}

SparseTileSizeGLES CreateSparseTexture(ApiGLES& api, DeviceStateGLES& state, TextureID id, int32_t width,
                                       int32_t height, int32_t formatIndex, int32_t mipCount)
{
    // The old record goes first, so a failed creation leaves none behind and later tile updates
    // for the id do nothing.
    ForgetSparseTexture(id);
    TextureGLES* texture = GetOrCreateTexture(id, kTexDim2D);
    texture->formatIndex = formatIndex;
    texture->width = width;
    texture->height = height;
    texture->depth = 1;
    texture->mipCount = mipCount;
    state.SetTextureUnit(texture->name, kTexDim2D, 0, DeviceStateGLES::kSamplerKindNone);
    int32_t tileWidth = 1, tileHeight = 1, sparseLevels = 0;
    if (!api.CreateSparseTexture(texture->name, formatIndex, width, height, mipCount, tileWidth, tileHeight,
                                 sparseLevels))
        return SparseTileSizeGLES{1, 1};
    textureuploadgles::SparseRecords()[id] =
        SparseTextureGLES{id, width, height, tileWidth, tileHeight, sparseLevels, formatIndex};
    return SparseTileSizeGLES{tileWidth, tileHeight};
}

void UpdateSparseTile(ApiGLES& api, DeviceStateGLES& state, TextureID id, int32_t tileX, int32_t tileY, int32_t mip,
                      const void* data)
{
    const SparseTextureGLES* sparse = FindSparseTexture(id);
    if (sparse == nullptr)
        return;
    TextureGLES* texture = GetOrCreateTexture(id, kTexDim2D);
    state.SetTextureUnit(texture->name, kTexDim2D, 0, DeviceStateGLES::kSamplerKindNone);
    // Tile indices become texel offsets: with 128-wide tiles, tileX 3 starts at x = 384.
    const int32_t x = tileX * sparse->tileWidth;
    const int32_t y = tileY * sparse->tileHeight;
    // Pages are committed before pixels are written to them, and null data releases them instead.
    // Levels from sparseLevels up are not committed tile by tile.
    if (mip < sparse->sparseLevels)
        api.CommitSparsePages(texture->name, mip, x, y, sparse->tileWidth, sparse->tileHeight, data != nullptr);
    if (data == nullptr)
        return;
    const int32_t levelWidth = textureuploadgles::LevelSize(sparse->width, mip);
    const int32_t levelHeight = textureuploadgles::LevelSize(sparse->height, mip);
    // A level smaller than one tile is sent at its own size: with 128-wide tiles, a 256-wide
    // texture at mip 2 sends 64 texels across.
    const int32_t width = sparse->tileWidth < levelWidth ? sparse->tileWidth : levelWidth;
    const int32_t height = sparse->tileHeight < levelHeight ? sparse->tileHeight : levelHeight;
    const FormatDescGLES& format = api.GetTables().Format(sparse->formatIndex);
    api.UpdateTextureRegion(texture->name, kTexDim2D, sparse->formatIndex, mip, x, y, 0, width, height, 1,
                            (uint32_t)(width * height) * format.blockSize, data);
}

const SparseTextureGLES* FindSparseTexture(TextureID id)
{
    const auto found = textureuploadgles::SparseRecords().find(id);
    return found == textureuploadgles::SparseRecords().end() ? nullptr : &found->second;
}

bool ForgetSparseTexture(TextureID id)
{
    // Removes the tile layout alone; the GL texture and its TextureGLES record stay. True when
    // there was a layout to remove.
    return textureuploadgles::SparseRecords().erase(id) != 0;
}
}
