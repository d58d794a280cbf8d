// The GLES device's texture and sampler slots over the TextureGLES records of the native
// texture map; the pixel work is the upload code's.
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

void GfxDeviceGLES::BindTexture(ShaderStage, int32_t count, const GfxTextureBinding* bindings)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const TextureGLES* texture = GLES::FindTexture(bindings[i].textureID);
        // An id without a record binds name 0 to the unit, so the shader cannot sample a texture
        // that an earlier draw left there.
        if (texture == nullptr)
            m_State.SetTextureUnit(0, kTexDim2D, bindings[i].unit, DeviceStateGLES::kSamplerKindNone);
        else
        {
            // Sampling what images wrote waits for their writes.
            m_State.GetBarriers().MarkPending(MemoryBarriersGLES::kTextureFetch, texture->imageWriteTime);
            m_State.SetTextureUnit(texture->name, texture->dimension, bindings[i].unit,
                                   DeviceStateGLES::kSamplerKindNone);
        }
    }
}

void GfxDeviceGLES::SetSamplerState(TextureID id, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy,
                                    float mipBias)
{
    // Settings given before the first upload wait for it (every upload pushes them): making the
    // texture here would fix its GL target as 2D and a later cube, array or volume upload would fail.
    TextureGLES* texture = GLES::FindTexture(id);
    if (texture == nullptr || texture->dimension < kTexDim2D || texture->dimension > kTexDim2DArray)
        return;
    // GL sets texture parameters on the bound texture, so it is put on unit 0 first, replacing
    // what that unit held.
    m_State.SetTextureUnit(texture->name, texture->dimension, 0, DeviceStateGLES::kSamplerKindNone);
    const bool hasMipmaps = texture->mipCount > 1;
    // Trilinear filtering blends between mip levels, so with mipCount 1 it falls back to Bilinear;
    // with mipCount 5 it stays.
    if (filter == TextureFilterMode::Trilinear && !hasMipmaps)
        filter = TextureFilterMode::Bilinear;
    // The compare setting belongs to the surface storage (mode 2 leaves it); sRGB data decodes.
    m_Api.SetSamplerParameters(texture->name, texture->dimension, hasMipmaps, int32_t(filter), int32_t(wrap), anisotropy,
                               mipBias, 2, 0);
}

// Puts a GL texture made elsewhere behind an id, reusing the id's record if there is one. The
// texture is taken as 2D whatever its real target.
void GfxDeviceGLES::AttachNativeTexture(TextureID id, void* nativeTexture)
{
    TextureGLES* texture = GLES::FindTexture(id);
    if (texture == nullptr)
    {
        texture = VORNA_NEW(TextureGLES, kMemGfxDevice)();
        AttachNativeTextureToMap(id, texture);
    }
    // The pointer carries the GL name itself, not an address: a value of 42 becomes texture name
    // 42.
    texture->name = (uint32_t)reinterpret_cast<uintptr_t>(nativeTexture);
    texture->dimension = kTexDim2D;
}

// Drops the record but does not delete the GL texture, unlike DestroyTexture, so deleting it stays
// with its owner. An id without a record gives false.
bool GfxDeviceGLES::DetachNativeTexture(TextureID id)
{
    if (GLES::FindTexture(id) == nullptr)
        return false;
    GLES::DetachTexture(id);
    return true;
}

// The uploads and the region update below start here. The dimension settles the GL target of a new
// record, so it must match the upload that follows. Shader image writes have to be finished before
// pixels are replaced, or they could land on top of the new data.
TextureGLES& GfxDeviceGLES::PrepareTextureForUpload(TextureID id, int32_t dimension)
{
    TextureGLES& texture = *GLES::GetOrCreateTexture(id, dimension);
    WaitForImageWrites(texture, MemoryBarriersGLES::kTextureUpdate);
    return texture;
}

// Passes on when images last wrote the texture, so that the barrier tracker can judge whether a
// barrier is still due.
void GfxDeviceGLES::WaitForImageWrites(const TextureGLES& texture, MemoryBarriersGLES::Kind kind)
{
    m_State.GetBarriers().Ensure(kind, texture.imageWriteTime);
}

void GfxDeviceGLES::CreateTexture2DWithData(TextureID id, const void* data, uint32_t, int32_t width, int32_t height,
                                            GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags)
{
    TextureGLES& texture = PrepareTextureForUpload(id, kTexDim2D);
    GLES::UploadTexture(m_Api, m_State, texture, int32_t(format), data, 0, width, height, 1, mipCount, false);
}

void GfxDeviceGLES::UpdateTextureRegion2D(TextureID id, int32_t mip, int32_t x, int32_t y, int32_t width,
                                          int32_t height, const void* data, uint32_t, GfxTextureFormat format)
{
    TextureGLES& texture = PrepareTextureForUpload(id, kTexDim2D);
    GLES::UpdateTextureRegion(m_Api, m_State, texture, int32_t(format), data, mip, x, y, width, height);
}

void GfxDeviceGLES::CreateCubemapWithData(TextureID id, const void* data, uint32_t dataSize, int32_t faceSize,
                                          GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags)
{
    TextureGLES& texture = PrepareTextureForUpload(id, kTexDimCUBE);
    // The argument after data is the byte size of one face: 6144 bytes for the cubemap give 1024
    // per face, so the faces must be equal in size. 2D and volume uploads pass 0 there, arrays
    // their slice size.
    GLES::UploadTexture(m_Api, m_State, texture, int32_t(format), data, dataSize / 6, faceSize, faceSize, 1, mipCount,
                        false);
}

void GfxDeviceGLES::CreateVolumeTextureWithData(TextureID id, const void* data, uint32_t, int32_t width,
                                                int32_t height, int32_t depth, GfxTextureFormat format,
                                                int32_t mipCount)
{
    TextureGLES& texture = PrepareTextureForUpload(id, kTexDim3D);
    GLES::UploadTexture(m_Api, m_State, texture, int32_t(format), data, 0, width, height, depth, mipCount, false);
}

void GfxDeviceGLES::CreateArrayTextureWithData(TextureID id, const void* data, uint32_t sliceSize, int32_t width,
                                               int32_t height, int32_t layers, GfxTextureFormat format,
                                               int32_t mipCount)
{
    TextureGLES& texture = PrepareTextureForUpload(id, kTexDim2DArray);
    // The layer count goes where a volume passes its depth; the record's dimension tells the two
    // apart.
    GLES::UploadTexture(m_Api, m_State, texture, int32_t(format), data, sliceSize, width, height, layers, mipCount,
                        false);
}

void GfxDeviceGLES::DestroyTexture(TextureID id)
{
    TextureGLES* texture = GLES::FindTexture(id);
    if (texture == nullptr)
        return;
    GLES::ForgetSparseTexture(id);
    // GL may hand out a deleted name again, so the tracked bindings must forget it before the
    // delete. Otherwise a new texture of the same name could look already bound.
    m_State.ForgetTexture(texture->name);
    // Copied out because the record must not be read once it is detached.
    GLuint name = texture->name;
    GLES::DetachTexture(id);
    m_Api.DeleteTexture(name);
}

GfxDevice::SparseTextureInfo GfxDeviceGLES::CreateSparseTextureStorage(TextureID id, int32_t width, int32_t height,
                                                                      GfxTextureFormat format, int32_t mipCount,
                                                                      uint32_t srgb)
{
    const int32_t formatIndex = m_Api.GetTables().TextureFormatIndex(int32_t(format), srgb != 0);
    const GLES::SparseTileSizeGLES tile =
        GLES::CreateSparseTexture(m_Api, m_State, id, width, height, formatIndex, mipCount);
    // The size returned is that of one tile, the unit in which UpdateSparseTextureTile counts
    // tileX and tileY.
    return SparseTextureInfo{tile.width, tile.height};
}

void GfxDeviceGLES::UpdateSparseTextureTile(TextureID id, int32_t tileX, int32_t tileY, int32_t mip, const void* data,
                                            uint32_t)
{
    GLES::UpdateSparseTile(m_Api, m_State, id, tileX, tileY, mip, data);
}

void GfxDeviceGLES::SetTextureDebugLabel(TextureID id, const char* label)
{
    const TextureGLES* texture = GLES::FindTexture(id);
    if (texture != nullptr && GLES::GetCapsGLES().hasDebugLabels)
        GLES::SetObjectLabel(m_Api, 8, texture->name, 0, label);
}

// The result is a GL name widened to a pointer and must not be dereferenced. It is null both for
// an unknown id and for a record whose name is 0.
void* GfxDeviceGLES::GetNativeTexturePointer(TextureID id)
{
    const TextureGLES* texture = GLES::FindTexture(id);
    return texture != nullptr ? reinterpret_cast<void*>((uintptr_t)texture->name) : nullptr;
}
