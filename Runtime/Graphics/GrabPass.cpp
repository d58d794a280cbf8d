/*
 * Copies the current frame into pooled temporary textures and publishes them as shader texture
 * properties. Without a cache, acquiring, copying and publishing happen at once. With one, Apply
 * acquires the texture and records what to copy before drawing, and ApplyCached makes the copy
 * when the pass is reached. Both paths share one default temporary and a list of named ones, held
 * until GrabPassTemp::Release returns them to the pool and clears the record.
 */
#include "Runtime/Graphics/GrabPass.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/TexturePropertySetters.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace grabpass
{
// Ties a property name to the texture grabbed for it, for reuse until the next Release or Reset.
struct NamedTemporary
{
    int32_t nameId;
    // Instance IDs: the pool may destroy what it holds at clean-up.
    int32_t texture;
};

// Zero means no default grab is held.
int32_t s_DefaultTemporary = 0;
dynamic_array<NamedTemporary>* s_Named = nullptr;
// Stays -1 until GetGrabTextureName first resolves it.
int32_t s_GrabTextureName = -1;

dynamic_array<NamedTemporary>& Named()
{
    // Created on first use, and again if a grab follows Reset, which deletes the list.
    if (s_Named == nullptr)
        s_Named = VORNA_NEW(dynamic_array<NamedTemporary>, kMemDynamicArray)(kMemDynamicArray);
    return *s_Named;
}

RenderTexture* Live(int32_t instanceID)
{
    // The cast relies on the stored IDs having been taken from render textures. The result can be
    // null, so lookups must test it.
    return instanceID != 0 ? static_cast<RenderTexture*>(Object::IDToPointer(instanceID)) : nullptr;
}

// The active render texture's full size, else the camera's target rectangle.
GfxRectInt AcquireRect(const CurrentCameraInfo& camera)
{
    if (const RenderTexture* active = RenderTexture::GetActive(0))
        return GfxRectInt{0, 0, active->GetWidth(), active->GetHeight()};
    return camera.targetPixelRect;
}

int32_t NameOrDefault(int32_t nameId)
{
    // After this step the default can no longer be told from a name, so callers derive the default
    // flag from the original -1, not from the resolved id.
    return nameId == -1 ? GrabPassTemp::GetGrabTextureName() : nameId;
}

void ApplyImmediateHook(int32_t nameId, ShaderPassContext& context)
{
    Lumisyn::GrabPass::ApplyImmediate(nameId, context);
}

void ApplyCachedHook(int32_t nameId, ShaderPassContext& context, GrabPassCache& cache)
{
    Lumisyn::GrabPass::ApplyCached(nameId, context, cache);
}

const Lumisyn::GrabPassHooks s_Hooks = {&ApplyImmediateHook, &ApplyCachedHook};
} // namespace grabpass

// The sheet is allocated with the label that the destructor later passes to Release, so the label
// must not change in between.
GrabPassSheet::GrabPassSheet(MemoryLabel label) : label(label), sheet(VORNA_NEW(ShaderPropertySheet, label)(label))
{
}

GrabPassSheet::~GrabPassSheet()
{
    sheet->Release(label);
}

GrabPassCache::~GrabPassCache()
{
    // The cache owns the inserted sheets. Insert would overwrite a pointer without deleting it,
    // which is why Apply calls Find first.
    for (auto& [nameId, grab] : m_Sheets)
        VORNA_DELETE(grab, m_Label);
}

GrabPassSheet* GrabPassCache::Find(int32_t nameId) const
{
    const auto found = m_Sheets.find(nameId);
    return found != m_Sheets.end() ? found->second : nullptr;
}

void GrabPassTemp::Release()
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    pool.Release(grabpass::Live(grabpass::s_DefaultTemporary));
    // Clearing the IDs and the list makes the next camera grab anew instead of reusing a texture
    // already given back.
    grabpass::s_DefaultTemporary = 0;
    for (const grabpass::NamedTemporary& named : grabpass::Named())
        pool.Release(grabpass::Live(named.texture));
    grabpass::Named().clear();
}

void GrabPassTemp::Reset()
{
    grabpass::s_DefaultTemporary = 0;
    VORNA_DELETE(grabpass::s_Named, kMemDynamicArray);
    grabpass::s_Named = nullptr;
}

int32_t GrabPassTemp::GetGrabTextureName()
{
    if (grabpass::s_GrabTextureName == -1)
        ShaderPropertyName::Init(&grabpass::s_GrabTextureName, "_GrabTexture");
    return grabpass::s_GrabTextureName;
}

RenderTexture* Lumisyn::GrabPass::GetGrabTexture(const CurrentCameraInfo& camera, int32_t nameId, bool defaultName,
                                                  bool copyNow, bool& found)
{
    found = false;
    // An entry whose texture has been destroyed is passed over, and a new entry is appended for
    // the same name further down.
    if (!defaultName)
        for (const grabpass::NamedTemporary& named : grabpass::Named())
            if (named.nameId == nameId)
                if (RenderTexture* texture = grabpass::Live(named.texture))
                {
                    found = true;
                    return texture;
                }
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // The previous default copy is given back before another is acquired, so at most one is
    // recorded at a time.
    if (defaultName)
    {
        pool.Release(grabpass::Live(grabpass::s_DefaultTemporary));
        grabpass::s_DefaultTemporary = 0;
    }
    const GfxRectInt rect = grabpass::AcquireRect(camera);
    RenderTexture* texture = pool.Acquire(rect.width, rect.height, kDepthFormatNone,
                                          camera.hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0, 0, 0, 1);
    // On failure nothing new is recorded, so a later call for the same name tries again.
    if (texture == nullptr)
        return nullptr;
    texture->SetName("GrabPass Temp");
    if (defaultName)
        grabpass::s_DefaultTemporary = texture->GetInstanceID();
    else
        grabpass::Named().push_back(grabpass::NamedTemporary{nameId, texture->GetInstanceID()});
    texture->Create();
    texture->SetTexelSizeFlip(false);
    // Without copyNow the frame is not copied here; ApplyCached does that later, once the
    // preceding draws are done.
    if (copyNow)
        texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    texture->SetFilterMode(kTexFilterBilinear);
    return texture;
}

void Lumisyn::GrabPass::ApplyImmediate(int32_t nameId, ShaderPassContext& context)
{
    CurrentCameraInfo camera;
    if (!GetCurrentCameraInfo(camera))
        return;
    const int32_t name = grabpass::NameOrDefault(nameId);
    bool found = false;
    // The property is left as it was when no texture could be obtained.
    if (RenderTexture* texture = GetGrabTexture(camera, name, nameId == -1, true, found))
        SetSheetTextureWithScaleOffset(context.properties, name, texture, 1.0f, 1.0f, 0.0f, 0.0f);
}

bool Lumisyn::GrabPass::Apply(GrabPassCache& cache, const Pass& pass, const CurrentCameraInfo& camera)
{
    const int32_t name = grabpass::NameOrDefault(pass.grabTextureName);
    // One sheet serves all passes of a name in this cache, the default name included.
    if (cache.Find(name) != nullptr)
        return true;
    bool found = false;
    RenderTexture* texture = GetGrabTexture(camera, name, pass.grabTextureName == -1, false, found);
    // A texture acquired before this refusal stays recorded and is returned by
    // GrabPassTemp::Release.
    if (texture == nullptr || texture->GetColorSurface() == nullptr)
        return false;
    GrabPassSheet* grab = VORNA_NEW(GrabPassSheet, cache.GetLabel())(cache.GetLabel());
    grab->surface = texture->GetGrabSurface();
    grab->rect = camera.currentTargetPixelRect;
    texture->GetSizeForGrab(grab->rect.x, grab->rect.y, grab->rect.width, grab->rect.height);
    SetSheetTextureWithScaleOffset(*grab->sheet, name, texture, 1.0f, 1.0f, 0.0f, 0.0f);
    // A named texture that was found already existed for this camera, so it is marked as grabbed
    // and ApplyCached will not copy over it.
    grab->flags = uint8_t((pass.grabTextureName == -1 ? GrabPassSheet::kFlagDefaultName : 0) |
                          (found ? GrabPassSheet::kFlagGrabbed : 0));
    cache.Insert(name, grab);
    // The property is published globally during preparation, before ApplyCached has copied
    // anything into a new texture.
    if (ShaderPassContext* global = GetGlobalShaderPassContext())
        global->properties.CopyTexturePropertyFrom(name, *grab->sheet);
    return true;
}

void Lumisyn::GrabPass::ApplyCached(int32_t nameId, ShaderPassContext& context, GrabPassCache& cache)
{
    const int32_t name = grabpass::NameOrDefault(nameId);
    GrabPassSheet* grab = cache.Find(name);
    if (grab == nullptr)
        return;
    // A new named grab starts with flags 0, is copied once and then holds 2, so later passes skip
    // the copy. The default starts at 1 and becomes 3, yet still copies every time because its
    // name flag is set.
    const bool namedAndGrabbed =
        (grab->flags & GrabPassSheet::kFlagDefaultName) == 0 && (grab->flags & GrabPassSheet::kFlagGrabbed) != 0;
    if (!namedAndGrabbed)
    {
        RenderTexture::GrabRegion(grab->surface, nullptr, grab->rect.x, grab->rect.y, grab->rect.width,
                                  grab->rect.height);
        grab->flags |= GrabPassSheet::kFlagGrabbed;
    }
    // Done even when the copy is skipped, since this context still needs the property.
    context.properties.CopyTexturePropertyFrom(name, *grab->sheet);
}

void Lumisyn::GrabPass::InstallPassApplicationHooks()
{
    // The table has static storage, so its address remains valid while the hooks are installed.
    SetGrabPassHooks(&grabpass::s_Hooks);
}

void Lumisyn::GrabPass::RemovePassApplicationHooks()
{
    SetGrabPassHooks(nullptr);
}
