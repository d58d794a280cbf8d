/*
 * Copies BGRA pixel buffers into GL or Metal textures and recycles the GL ones. A cache is made
 * for the selected API; each frame then goes through CreateTextureFromCVTextureCache, and
 * GetTextureFromCVTextureCache gives its native handle. When a GL texture's last holder lets go,
 * its name joins the cache's spares, where the next frame of equal size finds it and fills it
 * without new storage. FlushCVTextureCache trims that list. The GL calls act on the current
 * context, so the main display's must be current, also when textures or caches are destroyed.
 */
#include "Classes/Video/CVTextureCache.h"

#include <algorithm>
#include <vector>

#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/ShellAssertion.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Video/CVPixelBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Utilities/Logging.h"

#define CVTEXTURECACHE_CHECK() CheckGLError(__FILE__, __LINE__)

namespace cvtexturecache
{
// The platform's answer for a cache or texture that cannot be made.
constexpr int32_t kInvalidArgument = -6661;
constexpr GLenum kBGRA = 0x80E1;
constexpr int32_t kApiMetal = 4;

bool MetalSelected()
{
    return GetRenderingAPIFromShell() == kApiMetal;
}

// Null while the shell has no GLES surface device; callers test for that before they make a GL
// call.
ApiGLES* Api()
{
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    return device != nullptr ? &device->GetApi() : nullptr;
}

// BGRA rows as RGBA, for a context that cannot read BGRA.
std::vector<uint8_t> Swizzled(const CVPixelBuffer& buffer, uint32_t width, uint32_t height)
{
    // The output is tightly packed whatever the buffer's pitch: a row 1280 pixels wide takes 5120
    // bytes here, while reading steps by GetBytesPerRow.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* from = buffer.GetBaseAddress() + y * buffer.GetBytesPerRow();
        uint8_t* to = &rgba[size_t(y) * width * 4];
        for (uint32_t x = 0; x < width; ++x, from += 4, to += 4)
        {
            // Blue and red change places; green and alpha keep theirs.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return rgba;
}
}

namespace cvtexturecache
{
// Does nothing for name 0 or when there is no GLES device to delete with.
void DeleteGLTexture(uint32_t name)
{
    ApiGLES* api = Api();
    if (name == 0 || api == nullptr)
        return;
    api->glDeleteTextures(1, &name);
    CVTEXTURECACHE_CHECK();
}

// Spares beyond this many are deleted at a flush.
constexpr size_t kKeptSpares = 1;
}

CVTextureCache::~CVTextureCache()
{
    // These names have no holder left. Textures still held elsewhere are not in the list and
    // delete their own names later.
    for (const Spare& spare : m_Spares)
        cvtexturecache::DeleteGLTexture(spare.name);
}

CVTextureCacheTexture::~CVTextureCacheTexture()
{
    // A Metal texture has GL name 0 and needs nothing here; its shared pointer releases it.
    if (m_GLName == 0)
        return;
    // The link to the cache is weak, so a texture may outlive it: while the cache lives the name
    // is kept for reuse, afterwards it is deleted at once.
    if (std::shared_ptr<CVTextureCache> cache = m_Cache.lock())
        cache->m_Spares.push_back({m_GLName, m_Width, m_Height});
    else
        cvtexturecache::DeleteGLTexture(m_GLName);
}

std::shared_ptr<CVTextureCache> CreateCVTextureCache()
{
    std::shared_ptr<CVTextureCache> cache = std::make_shared<CVTextureCache>();
    if (cvtexturecache::MetalSelected())
        cache->m_Metal = GetSelectedMetalDevice();
    // Each API has its own requirement: a selected device on Metal, a live GLES device otherwise.
    if (cvtexturecache::MetalSelected() ? cache->m_Metal == nullptr : cvtexturecache::Api() == nullptr)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", cvtexturecache::kInvalidArgument);
        return nullptr;
    }
    if (!cache->IsMetal())
        cache->m_ReadsBGRA = GLES::HasExtension(*cvtexturecache::Api(), "GL_EXT_texture_format_BGRA8888");
    return cache;
}

void FlushCVTextureCache(const std::shared_ptr<CVTextureCache>& cache)
{
    if (!cache)
        return;
    // Spares are appended at the back, so the oldest go first: of names 5, 7 and 9 only 9 stays,
    // the likeliest match for the next frame.
    while (cache->m_Spares.size() > cvtexturecache::kKeptSpares)
    {
        cvtexturecache::DeleteGLTexture(cache->m_Spares.front().name);
        cache->m_Spares.erase(cache->m_Spares.begin());
    }
}

std::shared_ptr<CVTextureCacheTexture> CreateTextureFromCVTextureCache(const std::shared_ptr<CVTextureCache>& cache,
                                                                       const std::shared_ptr<CVPixelBuffer>& buffer, uint32_t width,
                                                                       uint32_t height)
{
    std::shared_ptr<CVTextureCacheTexture> texture = std::make_shared<CVTextureCacheTexture>();
    // Cache and size are set up front because the destructor uses them to file the GL name as a
    // spare.
    texture->m_Cache = cache;
    texture->m_Width = width;
    texture->m_Height = height;
    // The texture may cover a smaller top-left part of the buffer but must not exceed it, as the
    // copy would then read past the pixels.
    bool made = cache && buffer && width > 0 && height > 0 && width <= buffer->GetWidth() && height <= buffer->GetHeight();
    if (made && cache->IsMetal())
    {
        MetalTextureDescriptor descriptor;
        descriptor.pixelFormat = MetalPixelFormatFromCode(80);
        descriptor.width = width;
        descriptor.height = height;
        texture->m_Metal = cache->GetMetalDevice()->NewTexture(descriptor);
        // A failed allocation or a refused upload both clear made and end in the null result
        // below.
        made = texture->m_Metal && texture->m_Metal->ReplaceRegion({0, 0, width, height}, 0, buffer->GetBaseAddress(), buffer->GetBytesPerRow());
    }
    else if (made)
    {
        ApiGLES* api = cvtexturecache::Api();
        made = api != nullptr;
        if (made)
        {
            GLint saved = 0;
            api->glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
            // A spare of the size is filled in place.
            std::vector<CVTextureCache::Spare>& spares = cache->m_Spares;
            // Only an exact match will do, since the upload below replaces the whole image without
            // changing its storage.
            const auto spare = std::find_if(spares.begin(), spares.end(),
                                            [&](const CVTextureCache::Spare& s) { return s.width == width && s.height == height; });
            // Worked out before the erase, which invalidates the iterator; the name is copied out
            // first for the same reason.
            const bool reuse = spare != spares.end();
            if (reuse)
            {
                texture->m_GLName = spare->name;
                spares.erase(spare);
            }
            else
                api->glGenTextures(1, &texture->m_GLName);
            api->glBindTexture(GL_TEXTURE_2D, texture->m_GLName);
            CVTEXTURECACHE_CHECK();
            // Rows of another width than the buffer's are read at the buffer's pitch.
            const bool bgra = cache->m_ReadsBGRA && width == buffer->GetWidth();
            const GLenum format = bgra ? cvtexturecache::kBGRA : GL_RGBA;
            std::vector<uint8_t> swizzled;
            if (!bgra)
                swizzled = cvtexturecache::Swizzled(*buffer, width, height);
            const void* pixels = bgra ? static_cast<const void*>(buffer->GetBaseAddress()) : swizzled.data();
            // A reused name already has storage of this size, so its pixels are replaced; a new
            // name gets its storage and pixels in one call.
            if (reuse)
                api->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), format, GL_UNSIGNED_BYTE, pixels);
            else
                api->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), GLsizei(width), GLsizei(height), 0, format, GL_UNSIGNED_BYTE, pixels);
            // The error is read here and not through the check macro, so that a failed upload
            // turns into a null result for the caller.
            made = api->glGetError() == GL_NO_ERROR;
            // The device's texture-unit cache saw none of this: the binding goes back.
            api->glBindTexture(GL_TEXTURE_2D, GLuint(saved));
            CVTEXTURECACHE_CHECK();
        }
    }
    if (!made)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", cvtexturecache::kInvalidArgument);
        return nullptr;
    }
    return texture;
}

uint32_t GetGLTextureFromCVTextureCache(const CVTextureCacheTexture& texture)
{
    // With NDEBUG the assertion logs and returns; a Metal texture then yields name 0.
    if (cvtexturecache::MetalSelected())
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "VornaSelectedRenderingAPI() != apiMetal");
    return texture.GetGLName();
}

MetalTexture* GetMetalTextureFromCVTextureCache(const CVTextureCacheTexture& texture)
{
    if (!cvtexturecache::MetalSelected())
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "VornaSelectedRenderingAPI() == apiMetal");
    // A plain pointer without ownership: it is valid only while the cache texture or another
    // holder keeps the Metal texture alive.
    return texture.GetMetalTexture().get();
}

uintptr_t GetTextureFromCVTextureCache(const CVTextureCacheTexture& texture)
{
    if (cvtexturecache::MetalSelected())
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return uintptr_t(GetGLTextureFromCVTextureCache(texture));
}

std::shared_ptr<CVPixelBuffer> CreateCVPixelBuffer(uint32_t width, uint32_t height)
{
    return CVPixelBuffer::Create(width, height,
                                 cvtexturecache::MetalSelected() ? CVPixelBuffer::kCompatibleWithMetal : CVPixelBuffer::kCompatibleWithGLES);
}

std::shared_ptr<CVTextureCacheTexture> CreateCacheBackedTarget(const std::shared_ptr<CVTextureCache>& cache, uint32_t width, uint32_t height,
                                                               std::shared_ptr<CVPixelBuffer>& pixelBuffer)
{
    // The caller's pointer is replaced in any case: null if the buffer cannot be made, but still
    // set when only the texture fails.
    pixelBuffer = CreateCVPixelBuffer(width, height);
    return pixelBuffer ? CreateTextureFromCVTextureCache(cache, pixelBuffer, width, height) : nullptr;
}

#undef CVTEXTURECACHE_CHECK
