/*
 * Holds what textures of every kind share: a device ID, sampling settings, a reference to pixel
 * data, and the global mip skip and anisotropy limits. A setter stores its value and pushes the
 * settings to the device; a global change walks the loaded textures and pushes or recreates them.
 * A map leads from a device ID back to its texture. InitializeTextureClass creates that map and
 * installs the hooks for materials and context loss, and CleanupTextureClass takes them away, so
 * ID lookups find nothing outside that span.
 */
#include "Runtime/Graphics/Texture.h"

#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/MaterialTextureResolver.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace texturestate
{
int32_t s_GlobalMipSkip = 0;
// Mode 0 holds both limits at 1, mode 2 raises the minimum as well as the maximum, and any other
// value leaves the minimum at 1.
int32_t s_AnisoMode = 1;
int32_t s_MinAniso = 1;
int32_t s_MaxAniso = 16;
using TextureIDMap = std::map<TextureID, Texture*>;
TextureIDMap* s_TextureIDMap = nullptr;

// Every loaded texture other than a procedural one, by instance ID when asked.
void CollectReloadableTextures(dynamic_array<Object*>& textures, bool sorted)
{
    Object::FindObjectsOfType(Texture::kClassID, textures, sorted);
    // Compacts in place: the write position never passes the read position, so no unread element
    // is overwritten. Texture, procedural, texture becomes the two textures, and resize drops the
    // leftover tail.
    size_t kept = 0;
    for (Object* object : textures)
        if (!object->IsDerivedFromClassID(kProceduralTextureClassID))
            textures[kept++] = object;
    textures.resize(kept);
}

// After a lost context the device layer recreates every texture and releases every render
// texture through the function the render-texture class installs.
void ReloadAllTexturesAfterContextLoss()
{
    // Unloads and loads, without forcing the release.
    Texture::ReloadAll(true, true, false);
}
void (*s_ReleaseAllRenderTextures)() = nullptr;
void ReleaseAllRenderTexturesAfterContextLoss()
{
    if (s_ReleaseAllRenderTextures != nullptr)
        s_ReleaseAllRenderTextures();
}
Texture::ProceduralReloadHook s_ProceduralReload = nullptr;
void ReloadProceduralMaterials(bool unload, bool load)
{
    if (s_ProceduralReload != nullptr)
        s_ProceduralReload(unload, load);
}
const GfxReloadHooks s_ReloadHooks = {&ReloadAllTexturesAfterContextLoss, &ReleaseAllRenderTexturesAfterContextLoss};
// A material's texture reference as the device texture its sheet binds.
bool ResolveForMaterial(int32_t instanceID, MaterialTextureInfo& out);
} // namespace texturestate

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Texture, &Texture::InitializeTextureClass, nullptr, &Texture::CleanupTextureClass)

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // Without a device (tools, loading tests) the texture has no device identity.
    if (GfxDevice* device = BackendGfxDevice())
        m_TexID = device->NewTextureId();
}

Texture::~Texture()
{
    // Drops the pixel data reference only; the device ID was given back earlier, in
    // CleanupBeforeDestroy.
    ReleaseTextureData();
}

void Texture::CleanupBeforeDestroy()
{
    // The map entry goes before the ID is released. InsertTextureID does not replace an existing
    // entry, so one left behind would keep pointing at this texture if the ID were used again.
    EraseTextureID(m_TexID);
    if (GfxDevice* device = BackendGfxDevice())
        device->ReleaseTextureId(m_TexID);
    m_TexID = 0;
    Super::CleanupBeforeDestroy();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int32_t Texture::GetActiveSRGBFlag() const
{
    // The stored colour space counts only in linear rendering; otherwise the flag is 0 whatever
    // was stored.
    return IsShaderColorSpaceLinear() ? m_ColorSpace : 0;
}

void Texture::PushSamplingSettings()
{
    // Judged by the size on the device, which can differ from the size of the data.
    const bool nonPowerOfTwo = !IsPowerOfTwo(GetGPUWidth()) || !IsPowerOfTwo(GetGPUHeight());
    m_TextureSettings.ApplyToCurrentDevice(m_TexID, GetDimension(), HasMipChain(), GetActiveSRGBFlag(),
                                           GetShadowSamplingMode(), nonPowerOfTwo);
}

Vector2f Texture::GetScriptTexelSize() const
{
    // An unscaled texture reports its data size: 256 by 128 gives (1/256, 1/128). Others return
    // the stored texel size.
    if (HasUnscaledTexture())
        return Vector2f(1.0f / float(GetDataWidth()), 1.0f / float(GetDataHeight()));
    return m_TexelSize;
}

void Texture::SetFilterMode(int32_t mode)
{
    // An unchanged value returns early and spares the device call; the other setters below do the
    // same.
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    PushSamplingSettings();
}

void Texture::SetWrapMode(int32_t mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    PushSamplingSettings();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    PushSamplingSettings();
}

void Texture::SetLightmapFormat(int32_t usage)
{
    if (m_LightmapFormat == usage)
        return;
    m_LightmapFormat = usage;
    PushSamplingSettings();
}

void Texture::SetStoredColorSpace(int32_t colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    // The push passes on GetActiveSRGBFlag, which reads the value just stored.
    PushSamplingSettings();
}

void Texture::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release(kMemTexture);
    // Cleared so that a later call, such as the destructor's, does not release the same reference
    // twice.
    m_TexData = nullptr;
}

bool Texture::IsStoredInFile() const
{
    PersistentObjectStorage* storage = GetPersistentObjectStorage();
    return IsPersistent() && storage != nullptr && storage->IsInstanceIDStoredInFile(GetInstanceID());
}

bool Texture::ReloadFromDiskIfNeeded(const SharedTextureData* pixels, bool readable)
{
    // Pixels at hand, or a readable texture, make a reload needless.
    if (pixels != nullptr || readable)
        return false;
    // Reading the object from disk can overwrite sampling settings changed at run time, so they
    // are saved here, put back afterwards and pushed again.
    const GLTextureSettings kept = m_TextureSettings;
    if (IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->ReloadFromDisk(*this);
    m_TextureSettings = kept;
    PushSamplingSettings();
    return true;
}

void Texture::SetGlobalMipSkip(int32_t skip, bool reload)
{
    if (skip == texturestate::s_GlobalMipSkip)
        return;
    // Stored before any texture is recreated, so that the uploads below run under the new value.
    // With reload false, only this value and the sprites' UV marks change.
    texturestate::s_GlobalMipSkip = skip;
    // Sprite UVs follow the textures' sizes.
    Sprite::InvalidateAllRenderData();
    if (!reload)
        return;
    dynamic_array<Object*> textures(kMemTempAlloc);
    texturestate::CollectReloadableTextures(textures, false);
    for (Object* object : textures)
    {
        Texture& texture = static_cast<Texture&>(*object);
        // A texture that cannot be uploaded again keeps its device copy, since releasing it would
        // leave nothing to rebuild it from.
        if (!texture.CanReuploadTexture())
            continue;
        texture.ReleaseDeviceTexture(false);
        texture.CreateDeviceTexture();
    }
    texturestate::ReloadProceduralMaterials(true, true);
}

int32_t Texture::GetGlobalMipSkip()
{
    return texturestate::s_GlobalMipSkip;
}

void Texture::SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    // SetGlobalAnisoLimits changes the limits but not the mode, so setting the same mode again
    // restores that mode's limits only with force.
    if (mode == texturestate::s_AnisoMode && !force)
        return;
    texturestate::s_AnisoMode = mode;
    if (mode == 0)
        texturestate::s_MinAniso = texturestate::s_MaxAniso = 1;
    else if (mode == 2)
        texturestate::s_MinAniso = kForcedMinAniso, texturestate::s_MaxAniso = kForcedMaxAniso;
    else
        texturestate::s_MinAniso = 1, texturestate::s_MaxAniso = kForcedMaxAniso;
    dynamic_array<Object*> textures(kMemTempAlloc);
    // Procedural textures are included here, unlike in the reloads, because only sampling settings
    // are pushed and nothing is recreated.
    Object::FindObjectsOfType(kClassID, textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->PushSamplingSettings();
}

int32_t Texture::GetAnisotropicFilteringMode()
{
    return texturestate::s_AnisoMode;
}

void Texture::SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    // Both values are stored as given; the checks below only report. Loaded textures are not
    // pushed here, so they meet the new limits at their next push.
    texturestate::s_MinAniso = minimum;
    texturestate::s_MaxAniso = maximum;
    if (minimum <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void Texture::GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = texturestate::s_MinAniso;
    maximum = texturestate::s_MaxAniso;
}

void Texture::ReloadAll(bool unload, bool load, bool force)
{
    // Only marks the sprites; their UVs are computed later, once the textures have their new
    // sizes.
    Sprite::InvalidateAllRenderData();
    dynamic_array<Object*> textures(kMemTempAlloc);
    texturestate::CollectReloadableTextures(textures, true);
    // Each texture is released and recreated before the next one is touched, in instance ID order.
    // Passing only unload or only load splits the work into two calls.
    for (Object* object : textures)
    {
        Texture& texture = static_cast<Texture&>(*object);
        if (unload)
            texture.ReleaseDeviceTexture(force);
        if (load)
            texture.CreateDeviceTexture();
    }
    texturestate::ReloadProceduralMaterials(unload, load);
}

void Texture::SetProceduralReloadHook(ProceduralReloadHook reload)
{
    texturestate::s_ProceduralReload = reload;
}

void Texture::InsertTextureID(TextureID id, Texture* texture)
{
    // Does nothing before InitializeTextureClass or after CleanupTextureClass. An ID already in
    // the map keeps its first texture.
    if (texturestate::s_TextureIDMap != nullptr)
        texturestate::s_TextureIDMap->emplace(id, texture);
}

void Texture::EraseTextureID(TextureID id)
{
    if (texturestate::s_TextureIDMap != nullptr)
        texturestate::s_TextureIDMap->erase(id);
}

Texture* Texture::FindTextureByID(TextureID id)
{
    if (texturestate::s_TextureIDMap == nullptr)
        return nullptr;
    const auto found = texturestate::s_TextureIDMap->find(id);
    return found == texturestate::s_TextureIDMap->end() ? nullptr : found->second;
}

void Texture::SetReleaseAllRenderTextures(void (*release)())
{
    texturestate::s_ReleaseAllRenderTextures = release;
}

bool texturestate::ResolveForMaterial(int32_t instanceID, MaterialTextureInfo& out)
{
    const Object* object = Object::IDToPointer(instanceID);
    // The ID may lead to no object or to one of another class; out is then left untouched.
    if (object == nullptr || !object->IsDerivedFromClassID(Texture::kClassID))
        return false;
    const Texture* texture = static_cast<const Texture*>(object);
    out.textureID = texture->GetTextureID();
    out.dimension = texture->GetDimension();
    // Width and height describe the data, while the texel size below follows the device. Data 1024
    // wide on a device texture 512 wide gives a width of 1024 and a texel width of 1/512.
    out.width = texture->GetDataWidth();
    out.height = texture->GetDataHeight();
    out.texelWidth = out.width > 0 ? 1.0f / float(texture->GetGPUWidth()) : 0.0f;
    out.texelHeight = out.height > 0 ? 1.0f / float(texture->GetGPUHeight()) : 0.0f;
    return true;
}

void Texture::InitializeTextureClass()
{
    SetMaterialTextureResolver(&texturestate::ResolveForMaterial);
    // Created only when absent, so a repeated call keeps the IDs already entered.
    if (texturestate::s_TextureIDMap == nullptr)
        texturestate::s_TextureIDMap = VORNA_NEW(texturestate::TextureIDMap, kMemTexture)();
    SetGfxReloadHooks(&texturestate::s_ReloadHooks);
    InstallDeviceTextureCodec();
}

void Texture::CleanupTextureClass()
{
    // The hooks are withdrawn before the map is deleted. The null pointer afterwards turns later
    // inserts, erases and lookups into no-ops.
    SetMaterialTextureResolver(nullptr);
    SetGfxReloadHooks(nullptr);
    UninstallDeviceTextureCodec();
    VORNA_DELETE(texturestate::s_TextureIDMap, kMemTexture);
    texturestate::s_TextureIDMap = nullptr;
}
