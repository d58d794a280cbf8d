// The abstract base of every sampled image the renderer binds: a device texture id, the stored
// sampling settings, texel size, mip count, usage and colour-space words. It also owns the state
// that acts on every texture at once: the quality level's mip skip, the anisotropy mode and
// limits, and the map from device texture ids to textures.
#pragma once

#include <cstdint>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Math/Vector2.h"

class ImageView;
class SharedTextureData;

class Texture : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture, NamedObject, 27)
public:
    static constexpr int32_t kForcedMinAniso = 9;
    static constexpr int32_t kForcedMaxAniso = 16;
    // Usage word that selects the padded upload.
    static constexpr int32_t kUsagePadded = 6;

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;

    // Operations every texture kind answers, in table order.
    virtual void PushSamplingSettings();
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int32_t GetGPUWidth() const { return GetDataWidth(); }
    virtual int32_t GetGPUHeight() const { return GetDataHeight(); }
    virtual bool HasUnscaledTexture() const { return false; }
    virtual bool HasMipChain() const { return m_MipCount > 1; }
    virtual int32_t GetMipCount() const { return m_MipCount; }
    // 0 compares depth, 1 does not, 2 leaves the comparison state alone.
    virtual int32_t GetShadowSamplingMode() const { return 2; }
    virtual bool SupportsActualSize() const { return false; }
    virtual bool CanReuploadTexture() const { return true; }
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual int32_t GetSliceCount() const { return 1; }
    virtual int32_t GetDimension() const = 0;
    virtual void ReleaseDeviceTexture(bool force) = 0;
    virtual void CreateDeviceTexture() = 0;
    virtual bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const = 0;

    // Setters push the sampler only when the value changed.
    void SetFilterMode(int32_t mode);
    void SetWrapMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetLightmapFormat(int32_t usage);
    void SetStoredColorSpace(int32_t colorSpace);
    void SetStoredColorSpaceNoApply(int32_t colorSpace) { m_ColorSpace = colorSpace; }

    // The main device texture (GetTextureID may answer a second, unscaled one).
    TextureID GetMainTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int32_t GetLightmapFormat() const { return m_LightmapFormat; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    // m_ColorSpace when the project renders in linear colour space, else 0.
    int32_t GetActiveSRGBFlag() const;
    const Vector2f& GetTexelSize() const { return m_TexelSize; }
    // What scripts read: 1 / data size when an unscaled texture exists.
    Vector2f GetScriptTexelSize() const;
    const SharedTextureData* GetTextureData() const { return m_TexData; }

    // True when the texture is persistent and a loaded file holds it.
    bool IsStoredInFile() const;
    // False (upload from memory) with pixel data or a readable texture; otherwise reloads the
    // object from its file, keeping its sampling settings, and answers true.
    bool ReloadFromDiskIfNeeded(const SharedTextureData* pixels, bool readable);

    // --- Global state ---
    static void SetGlobalMipSkip(int32_t skip, bool reload);
    static int32_t GetGlobalMipSkip();
    // 0 off, 1 per texture, 2 forced (9, 16); others behave as 1.
    static void SetAnisotropicFilteringMode(int32_t mode, bool force);
    static int32_t GetAnisotropicFilteringMode();
    static void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
    static void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
    // Every texture except procedural ones, by ascending instance ID; then the procedural
    // materials reload theirs.
    static void ReloadAll(bool unload, bool load, bool force);
    // What the two reloads call for procedural materials (installed by their module).
    using ProceduralReloadHook = void (*)(bool unload, bool load);
    static void SetProceduralReloadHook(ProceduralReloadHook reload);

    // --- The texture-ID map ---
    // An id already present keeps its entry.
    static void InsertTextureID(TextureID id, Texture* texture);
    static void EraseTextureID(TextureID id);
    static Texture* FindTextureByID(TextureID id);
    // What a context loss calls to release every render texture (the render-texture class's).
    static void SetReleaseAllRenderTextures(void (*release)());
    static void InitializeTextureClass();
    static void CleanupTextureClass();

protected:
    // Releases m_TexData (one reference).
    void ReleaseTextureData();
    void SetTexelSize(float x, float y) { m_TexelSize = Vector2f(x, y); }

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    SharedTextureData* m_TexData = nullptr;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    Vector2f m_TexelSize = Vector2f(1.0f, 1.0f);
    int32_t m_MipCount = 1;
};

// The id of procedural textures, which the global reloads leave to their materials.
constexpr int32_t kProceduralTextureClassID = 186;
