// The texture the GPU renders into. It owns up to three device surfaces (colour, multisample
// resolve, depth), checks its description against the device capabilities before it makes
// them, and keeps every render texture in one process-wide list (so a lost context can release
// them all) and every created surface in a registry (so the texture behind a bound surface is
// found again). Created lazily: on activation, grabs, or eagerly by the temporary pool.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"

struct RenderSurfaceBase;
struct RenderSurfaceSetup;

// The render-texture format and depth format ids render textures store, by the names of the
// device's formats.
enum RenderTextureFormatId : int32_t
{
    kRTFormatARGB32 = int32_t(GfxRenderTextureFormat::ARGB32),
    kRTFormatDepth = int32_t(GfxRenderTextureFormat::Depth),
    kRTFormatARGBHalf = int32_t(GfxRenderTextureFormat::ARGBHalf),
    kRTFormatShadowMap = int32_t(GfxRenderTextureFormat::ShadowMap),
    kRTFormatDefault = int32_t(GfxRenderTextureFormat::Default),
    kRTFormatDefaultHDR = int32_t(GfxRenderTextureFormat::DefaultHDR),
    kRTFormatCount = int32_t(GfxRenderTextureFormat::Count),
};

enum DepthBufferFormat : int32_t
{
    kDepthFormatNone = int32_t(GfxDepthFormat::None),
    kDepthFormat16 = int32_t(GfxDepthFormat::Depth16),
    kDepthFormat24 = int32_t(GfxDepthFormat::Depth24),
};

class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture, 84)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeRenderTextureClass();
    static void CleanupRenderTextureClass();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int64_t GetRuntimeMemorySize() const override;
    void PushSamplingSettings() override;
    int32_t GetShadowSamplingMode() const override { return m_ShadowSamplingMode; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetSliceCount() const override;
    int32_t GetDimension() const override { return m_Dimension; }
    void ReleaseDeviceTexture(bool) override {}
    void CreateDeviceTexture() override {}
    bool CopyToImage(ImageView&, int32_t, bool, int32_t) const override { return false; }

    // --- Description; the setters refuse (logged) once the texture is created ---
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetDimension(int32_t dimension);
    void SetAntiAliasing(int32_t samples);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetVRUsage(int32_t usage);
    void SetDepthFormat(int32_t format);
    void SetColorFormat(int32_t format);
    void SetShadowSamplingMode(int32_t mode);
    void SetVolumeDepth(int32_t depth) { m_VolumeDepth = depth; }
    void SetEnableRandomWrite(bool enable) { m_EnableRandomWrite = enable; }
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript; }
    void SetDepthSurfaceOption(bool option) { m_DepthSurfaceOption = option; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetVRUsage() const { return m_VRUsage; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }
    bool GetDepthSurfaceOption() const { return m_DepthSurfaceOption; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsSecondaryTextureIDUsed() const { return m_SecondaryTexIDUsed; }
    int32_t GetRegisteredMemorySize() const { return m_RegisteredMemorySize; }

    // --- Life cycle ---
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    bool Create() { return CreateAndValidate(nullptr, nullptr); }
    // The new surfaces copy the external ones (sharing their storage) when given.
    bool CreateAndValidate(const RenderSurfaceBase* externalColor, const RenderSurfaceBase* externalDepth);
    // Reports releasing the active texture and makes the back buffer active first.
    void Release();
    void DiscardContents(bool color, bool depth);
    // With a null texture: the device's main colour and depth surfaces.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    void MarkRestoreExpected();
    // The back buffer becomes active, then every render texture is released (context loss).
    static void ReleaseAll();
    static RenderTexture* FindBySurface(const RenderSurfaceBase* surface);
    // Null when the ID names no live render texture.
    static RenderTexture* FindByInstanceID(int32_t instanceID);
    // The surface registry lives while the device does.
    static void InitializeGlobals();
    static void DestroyRenderTextureRegistry();
    static size_t GetRenderTextureCount();

    RenderSurfaceBase* GetColorSurface() const { return m_ColorHandle; }
    RenderSurfaceBase* GetResolvedColorSurface() const { return m_ResolvedColorHandle; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthHandle; }
    // The surface that holds sampleable colour: the resolve surface of a multisampled texture.
    RenderSurfaceBase* GetGrabSurface() const;

    // --- Activation ---
    // Activation flags: bit 0 keeps the viewport; bit 1 and bits 4-5 go to the set-up record;
    // bit 2: colour contents need not be loaded; bit 3: depth contents need not be loaded.
    enum ActivationFlags : uint32_t
    {
        kActivateKeepViewport = 1,
        kActivateResolveBound = 2,
        kActivateDontLoadColor = 4,
        kActivateDontLoadDepth = 8,
        kActivateSetupFlagBits = 0x30,
    };
    // Set-up record flags read when binding.
    enum SetupFlags : uint32_t
    {
        kSetupResolveStayingBound = 8,
        kSetupNoResolve = 0x20,
    };
    static constexpr int32_t kMaxActiveColorSurfaces = 8;
    // The render texture owning the device's bound colour surface (else its depth surface);
    // null for the back buffer.
    static RenderTexture* GetActive(int32_t index = 0);
    // Makes the texture (created first) or, for null or a texture that cannot be created, the back
    // buffer the render target; the mip level counts only for a mip-mapped texture. True.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                          uint32_t flags);
    // Binds up to 8 colour surfaces (a larger count is clamped) and a depth surface; a null entry
    // or a device without render textures gives the device's main surfaces. textures[i] owns
    // colors[i] (may be null). Resolves multisampled targets being left, then sets the viewport
    // and the vertical flip for the new target. True.
    static bool SetActiveMRT(int32_t colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                             RenderTexture* const* textures, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                             uint32_t flags);
    // The record's binding: resolve, bind, viewport, flip.
    static void SetActiveMRTInternal(const RenderSurfaceSetup& setup, RenderTexture* const* textures, uint32_t flags);
    // Null without render-texture support; else the texture, created when needed, when it has a
    // colour or a depth surface.
    static RenderTexture* GetCreatedIfMRTSupported(RenderTexture* texture);
    // The colour surface resolved into the resolve surface, when there is one.
    void ResolveAntiAliasedSurface();
    // Rendering into the texture flips the projection vertically, unless the device renders
    // textures the right way up by itself (GL conventions).
    void SetFlipWhenRenderedInto(bool flip) { m_FlipWhenRenderedInto = flip; }
    bool GetFlipWhenRenderedInto() const { return m_FlipWhenRenderedInto; }
    // The flag when the capabilities allow render-texture mips for the dimension.
    static bool IsMipMapAllowed(int32_t dimension, bool requested);

    // --- Grabs ---
    // Copies the current frame-buffer region (clipped to the texture) into the texture.
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    static void GrabRegion(RenderSurfaceBase* color, RenderSurfaceBase* depth, int32_t x, int32_t y, int32_t width,
                           int32_t height);
    // A negative x or y moves to 0 and shrinks the side; the sides at most the texture's.
    void GetSizeForGrab(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;
    // Positive texel height when true, negative when false, except under GL conventions.
    void SetTexelSizeFlip(bool flip);

    // The render texture's list link (the global list).
    RenderTexture* m_ListNext = nullptr;
    RenderTexture** m_ListPrevLink = nullptr;

private:
    bool RefuseWhenCreated(const char* message) const;
    void UpdateTexelSizeAndMipCount(bool mipMapped);
    void ReleaseSurfaces();
    void LinkIntoList();
    void UnlinkFromList();

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    int32_t m_ShadowSamplingMode = 2;
    int32_t m_VRUsage = 0;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_EnableRandomWrite = false;
    bool m_CreatedFromScript = false;
    bool m_DepthSurfaceOption = false;
    bool m_FlipWhenRenderedInto = false;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceBase* m_ColorHandle = nullptr;
    RenderSurfaceBase* m_ResolvedColorHandle = nullptr;
    RenderSurfaceBase* m_DepthHandle = nullptr;
    int32_t m_RegisteredMemorySize = 0;
    bool m_SecondaryTexIDUsed = false;
};

// Colour bytes per pixel (0 for formats the depth surface carries), x volume depth or 6 faces, a
// third more with mips, plus the depth bytes.
int32_t CalculateRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat,
                                         int32_t depthFormat, int32_t dimension, bool mipMapped);
// 7 and 9 become the device's default and default HDR formats.
int32_t ResolveRenderTextureFormat(int32_t format);
// Formats 1 (depth) and 3 (shadow map).
inline bool IsRenderTextureDepthFormat(int32_t format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}
