// Plug-in textures attached to ids, and the debug labels of the layer objects behind ids,
// surfaces, buffers and programs.
#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"
#include "Runtime/Utilities/Logging.h"

void GfxDeviceMetal::AttachNativeTexture(TextureID texture, void* nativeTexture)
{
    // Only a texture some layer reference owns can be kept alive by the record.
    std::shared_ptr<MetalTexture> owned = nativeTexture ? static_cast<MetalTexture*>(nativeTexture)->weak_from_this().lock() : nullptr;
    if (!owned)
    {
        ErrorStringMsg("Metal: texture %d cannot take a native texture the layer does not hold", int32_t(texture));
        return;
    }
    RegisterMetalTexture(texture, owned, false);
    m_TexturesDirty = true;
}

bool GfxDeviceMetal::DetachNativeTexture(TextureID texture)
{
    const bool had = LookupMetalTextureRecord(texture) != nullptr;
    ForgetMetalTexture(texture);
    m_TexturesDirty = true;
    return had;
}

void GfxDeviceMetal::SetTextureDebugLabel(TextureID texture, const char* label)
{
    if (MetalTextureRecord* record = LookupMetalTextureRecord(texture); record && record->texture && label)
        record->texture->SetLabel(label);
}

void GfxDeviceMetal::SetSurfaceDebugLabel(RenderSurfaceBase* surface, const char* label)
{
    if (!MetalSurfaceHasTexture(surface) || !label)
        return;
    MetalSurfaceTextures& textures = *static_cast<RenderSurfaceMetal*>(surface)->textures;
    const std::string resolved = std::string(label) + " resolved";
    textures.texture->SetLabel(label);
    for (const std::shared_ptr<MetalTexture>* texture : {&textures.resolveTexture, &textures.resolvedDepthTexture, &textures.resolvedStencilTexture})
        if (*texture)
            (*texture)->SetLabel(resolved);
    if (textures.stencilTexture)
        textures.stencilTexture->SetLabel(label);
}

void GfxDeviceMetal::SetBufferDebugLabel(GfxBuffer* buffer, const char* label)
{
    if (buffer && label && static_cast<BufferMetal*>(buffer)->GetCurrent())
        static_cast<BufferMetal*>(buffer)->GetCurrent()->SetLabel(label);
}

void GfxDeviceMetal::SetGpuProgramDebugLabel(GpuProgram* program, const char* label)
{
    // It becomes the label of the pipeline states made with the program as fragment program.
    if (program)
        static_cast<GpuProgramMetal*>(program)->SetDebugName(label);
}
