// A render texture's device side: validation and creation of its surfaces, their release, the
// surface registry and the global list, and grabs.
#include <unordered_map>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace rendertexturesurfaces
{
using SurfaceRegistry = std::unordered_map<const RenderSurfaceBase*, RenderTexture*>;
// Stays null until InitializeGlobals runs and again after DestroyRenderTextureRegistry. Register,
// Unregister and FindBySurface test for that, so surfaces may be made or released outside that
// span and are just not recorded.
SurfaceRegistry* s_Registry = nullptr;
// Head of an intrusive list threaded through the textures. m_ListPrevLink holds the address of the
// pointer that leads to a node, either this head or the previous node's m_ListNext, so unlinking
// the first node needs no special case.
RenderTexture* s_ListHead = nullptr;
size_t s_ListCount = 0;

// The sample masks: 23 linear colour formats, 23 sRGB ones, 3 depth formats.
constexpr int32_t kMSAAMaskSRGBOffset = 23;
// Depth format d is looked up at 46 + d, behind both colour blocks.
constexpr int32_t kMSAAMaskDepthOffset = 46;

// The base device's answer: both sides within the render-texture limit.
bool IsSizeSupported(int32_t width, int32_t height)
{
    const int32_t limit = GetDeviceCapabilities().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

// A surface address already present is overwritten, so a reused address leads to the newest
// texture.
void Register(RenderSurfaceBase* surface, RenderTexture* texture)
{
    if (s_Registry != nullptr && surface != nullptr)
        (*s_Registry)[surface] = texture;
}

// The pointer serves as a key and is not dereferenced here.
void Unregister(const RenderSurfaceBase* surface)
{
    if (s_Registry != nullptr && surface != nullptr)
        s_Registry->erase(surface);
}

// Samples halved until both masks allow them; 1 without multisampling.
int32_t ChooseSampleCount(int32_t requested, int32_t colorFormat, int32_t depthFormat, bool sRGB)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Brings the request into 1 to 8, so the shifts below stay within the mask.
    int32_t samples = requested < 1 ? 1 : (requested > 8 ? 8 : requested);
    if (!caps.supportsMSAA)
        return 1;
    // Colour format 5 reads mask 5 when linear and mask 28 when sRGB. An index outside the two
    // colour blocks yields an empty mask, which forces one sample.
    const int32_t colorIndex = colorFormat + (sRGB ? kMSAAMaskSRGBOffset : 0);
    const uint32_t colorMask = colorIndex >= 0 && colorIndex < kMSAAMaskSRGBOffset * 2 ? caps.msaaSampleMasks[colorIndex] : 0;
    const uint32_t depthMask = caps.msaaSampleMasks[kMSAAMaskDepthOffset + depthFormat];
    // Bit n of a mask stands for n samples. With a request of 8, colour bits 2 and 4 and depth
    // bits 2, 4 and 8, the 8 fails on colour and 4 is chosen. Integer halving ends at 1, which
    // needs no mask bit.
    while (samples >= 2 && ((colorMask & (1u << samples)) == 0 || (depthMask & (1u << samples)) == 0))
        samples /= 2;
    return samples;
}
} // namespace rendertexturesurfaces

// Works in three stages: checks that may also adjust the size and depth format, creation of the
// surfaces, then bookkeeping that ReleaseSurfaces later undoes. The adjustments are written to the
// members, so they outlast the call, even one that fails at a later check.
bool RenderTexture::CreateAndValidate(const RenderSurfaceBase* externalColor, const RenderSurfaceBase* externalDepth)
{
    using namespace rendertexturesurfaces;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    GfxDevice* device = CurrentGfxDevice();
    // These two failures are silent; the ones below log an error against the instance ID.
    if (!caps.supportsRenderTextures || device == nullptr)
        return false;
    // An existing texture succeeds at once, and external surfaces passed in that case are ignored.
    if (IsCreated())
        return true;
    const int32_t id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", id);
        return false;
    }
    // Computed once, before any shrinking. It stays true in the loop below, because halving a
    // power of two, or raising it to 4, gives a power of two again.
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (m_Dimension == kTexDimCUBE && (!powerOfTwo || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height", id);
        return false;
    }
    while (!IsSizeSupported(m_Width, m_Height))
    {
        if (!powerOfTwo)
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", id);
            return false;
        }
        // The sides are never reduced below 4, so with a smaller limit the loop would not end.
        if (caps.maxRenderTextureSize < 4)
        {
            ErrorStringObject(FormatString("RenderTexture.Create failed: maxRenderTextureSize(%d) is too small",
                                           caps.maxRenderTextureSize)
                                  .c_str(),
                              id);
            return false;
        }
        // Both sides shrink together, each with a floor of 4. For a limit of 2048, 8192 x 2
        // becomes 4096 x 4 and then 2048 x 4: the ratio can change, and a tiny side can grow. A
        // square cube face stays square.
        m_Width = m_Width / 2 > 4 ? m_Width / 2 : 4;
        m_Height = m_Height / 2 > 4 ? m_Height / 2 : 4;
    }
    // The range test must come first, since the format indexes the capability table here and again
    // in the random-write check.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.renderTextureFormatSupported[m_ColorFormat])
    {
        ErrorStringObject(FormatString("RenderTexture.Create failed: format unsupported - %d.", m_ColorFormat).c_str(), id);
        return false;
    }
    // Only the OpenGL renderers are held to the random-write table; others go on to surface
    // creation without this check.
    const GfxDeviceRenderer renderer = device->GetRenderer();
    if ((renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES3x || renderer == GfxDeviceRenderer::OpenGLCore) &&
        m_EnableRandomWrite && !caps.renderTextureFormatRandomWrite[m_ColorFormat])
    {
        ErrorStringObject(
            FormatString("RenderTexture.Create failed: format unsupported for random writes - %d.", m_ColorFormat).c_str(),
            id);
        return false;
    }
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", id);
        return false;
    }
    // Cube maps in a depth format are refused even where cube render textures are supported.
    if (m_Dimension == kTexDimCUBE && (!caps.supportsCubemapRenderTextures || IsRenderTextureDepthFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", id);
        return false;
    }
    if (m_Dimension == kTexDim3D && (!caps.supports3DTextures || !caps.supports3DRenderTextures))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", id);
        return false;
    }
    if (m_Dimension == kTexDim2DArray && !caps.supports2DArrayTextures)
    {
        ErrorStringObject("RenderTexture.Create failed: 2DArray textures are not supported.", id);
        return false;
    }
    // True when the depth surface holds the texture's real content. The colour surface is then
    // still created, but without storage.
    const bool depthAsColor = (m_ColorFormat == kRTFormatDepth && caps.supportsDepthTextures) ||
                              (m_ColorFormat == kRTFormatShadowMap && caps.nativeShadowMapFormat);
    if (depthAsColor && m_DepthFormat == kDepthFormatNone)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                            "Changing to a 16 bit depth buffer.",
                            id);
        // Has to happen before the sample count is chosen and the depth surface is made, as both
        // read m_DepthFormat.
        m_DepthFormat = kDepthFormat16;
    }
    const GfxRenderTextureFormat deviceFormat = GfxRenderTextureFormat(ResolveRenderTextureFormat(m_ColorFormat));
    const TextureDimension dimension = TextureDimension(m_Dimension);
    int32_t samples = ChooseSampleCount(m_AntiAliasing, m_ColorFormat, m_DepthFormat, m_SRGB);
    // Multisampling is kept for plain 2D textures alone.
    if (m_Dimension != kTexDim2D)
        samples = 1;
    // Mip maps give way to multisampling: a 256 x 256 texture that ends up with 4 samples gets
    // none, whatever m_MipMap says.
    const bool mipMapped = IsMipMapAllowed(m_Dimension, m_MipMap) && powerOfTwo && samples == 1;

    // Texture identities of the surfaces.
    TextureID colorID = 0;
    // m_TexID goes to the surface that shaders will sample: the depth surface for single-sampled
    // depth content, the resolve surface where multisampled ones cannot be sampled, otherwise the
    // colour surface.
    TextureID resolveID = 0;
    TextureID depthID = 0;
    bool needsResolve = false;
    m_SecondaryTexIDUsed = false;
    if (depthAsColor)
        depthID = samples == 1 ? m_TexID : 0;
    else
    {
        // With 4 samples on a device that cannot sample such surfaces, drawing goes to a 4-sample
        // colour surface with ID 0, and a second, single-sampled surface carries m_TexID.
        needsResolve = samples >= 2 && !caps.msaaSurfacesSampleable;
        (needsResolve ? resolveID : colorID) = m_TexID;
        if (m_Dimension == kTexDim2D && samples == 1 && m_DepthFormat != kDepthFormatNone && caps.depthBufferSampleable &&
            !caps.noDepthSamplingForRenderTextures)
        {
            // The depth buffer beside an ordinary colour texture gets an identity of its own, so
            // it can be sampled too. The flag tells the registration step below to enter this
            // second ID.
            depthID = m_SecondaryTexID;
            m_SecondaryTexIDUsed = true;
        }
    }

    using Flags = RenderSurfaceFlags;
    Flags colorFlags = (mipMapped ? Flags::MipMapped : Flags::None) |
                       (m_GenerateMips ? Flags::GenerateMips : Flags::None) | (m_SRGB ? Flags::SRGB : Flags::None) |
                       (m_EnableRandomWrite ? Flags::RandomWrite : Flags::None) |
                       (m_VRUsage != 0 ? Flags::VR : Flags::None);
    // A multisampled colour surface keeps its storage despite having ID 0, because it is what gets
    // drawn to before the resolve. The resolve surface shares these flags and never receives
    // NoStorage, since it exists only with 2 or more samples and colour content.
    if (depthAsColor || (samples < 2 && colorID == 0))
        colorFlags |= Flags::NoStorage;
    // For an external surface the device makes a copy tied to colorID; the size, sample count and
    // flags worked out above are not passed on.
    m_ColorHandle = externalColor != nullptr
                        ? device->CreateRenderSurfaceCopy(colorID, externalColor)
                        : device->NewColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, dimension,
                                                  deviceFormat, colorFlags);
    if (needsResolve)
        m_ResolvedColorHandle =
            device->NewColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, dimension,
                                    deviceFormat, colorFlags);

    Flags depthFlags = Flags::None;
    if (m_ColorFormat == kRTFormatShadowMap)
    {
        depthFlags |= Flags::ShadowMap;
        m_ShadowSamplingMode = 0;
    }
    if (m_DepthSurfaceOption)
        depthFlags |= Flags::DepthSurfaceOption;
    // A texture without depth still gets a depth surface object, only without storage. That is why
    // the check below can demand both handles.
    if (depthID == 0 && m_DepthFormat == kDepthFormatNone)
        depthFlags |= Flags::NoStorage;
    m_DepthHandle = externalDepth != nullptr
                        ? device->CreateRenderSurfaceCopy(depthID, externalDepth)
                        : device->NewDepthSurface(depthID, m_Width, m_Height, samples, dimension,
                                                  GfxDepthFormat(m_DepthFormat), depthFlags);

    if (m_ColorHandle == nullptr || m_DepthHandle == nullptr)
    {
        ErrorStringObject("RenderTexture.Create failed", id);
        ReleaseSurfaces();
        return false;
    }
    // The size is remembered so that ReleaseSurfaces subtracts exactly the amount added here, even
    // if a later calculation would differ.
    m_RegisteredMemorySize = int32_t(GetRuntimeMemorySize());
    device->GetStats().AddRenderTextureBytes(m_RegisteredMemorySize);
    InsertTextureID(m_TexID, this);
    if (m_SecondaryTexIDUsed)
        InsertTextureID(m_SecondaryTexID, this);
    if (m_CreatedFromScript)
    {
        // The low two bits of both surfaces' back-end flags become 2.
        device->SetSurfaceFlagsBackend(m_ColorHandle, 2u, ~3u);
        device->SetSurfaceFlagsBackend(m_DepthHandle, 2u, ~3u);
    }
    device->SetSurfaceDebugLabel(m_ColorHandle, GetName());
    device->SetSurfaceDebugLabel(m_DepthHandle, GetName());
    // The resolve surface is not entered, so FindBySurface returns null for it.
    Register(m_ColorHandle, this);
    Register(m_DepthHandle, this);
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    // Takes the decision made above instead of m_MipMap, because mip maps may have been turned
    // down.
    UpdateTexelSizeAndMipCount(mipMapped);
    PushSamplingSettings();
    return true;
}

void RenderTexture::Release()
{
    if (!IsCreated())
        return;
    // The texture is unbound before its surfaces go, so it does not remain the active target after
    // they are deleted. The error is only a report; the release goes ahead.
    if (GetActive(0) == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr, 0, -1, 0, 0);
    }
    // Listeners are told while the surface handles are still set.
    NotifyRenderTextureReleased(*this);
    ReleaseSurfaces();
}

// Shared by Release and by failed creation. It does not look at the active target, which is why
// Release deals with that first.
void RenderTexture::ReleaseSurfaces()
{
    using namespace rendertexturesurfaces;
    if (!IsCreated())
        return;
    // Must precede the loop, which clears the handles that serve as registry keys.
    Unregister(m_ColorHandle);
    Unregister(m_DepthHandle);
    GfxDevice* device = CurrentGfxDevice();
    if (device != nullptr)
        device->GetStats().AddRenderTextureBytes(-int64_t(m_RegisteredMemorySize));
    m_RegisteredMemorySize = 0;
    // Walks the addresses of the members so each can be cleared in place. Without a device nothing
    // is deleted, but the handles are still notified and set to null.
    for (RenderSurfaceBase** handle : {&m_ColorHandle, &m_ResolvedColorHandle, &m_DepthHandle})
    {
        if (*handle == nullptr)
            continue;
        NotifyRenderSurfaceReleased(*this, *handle);
        if (device != nullptr)
            device->DeleteSurface(handle);
        *handle = nullptr;
    }
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    GfxDevice* device = CurrentGfxDevice();
    if (!IsCreated() || device == nullptr)
        return;
    // Colour covers both the surface drawn to and its resolved counterpart.
    if (color)
    {
        device->DiscardContents(m_ColorHandle);
        device->DiscardContents(m_ResolvedColorHandle);
    }
    if (depth)
        device->DiscardContents(m_DepthHandle);
}

// A null texture means the back buffer, so the device's main surfaces are discarded instead.
void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    if (texture != nullptr)
    {
        texture->DiscardContents(color, depth);
        return;
    }
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceBase* mainColor = device->GetMainColorSurface();
    RenderSurfaceBase* mainDepth = device->GetMainDepthSurface();
    if (color)
        device->DiscardContents(mainColor);
    if (depth)
        device->DiscardContents(mainDepth);
}

void RenderTexture::MarkRestoreExpected()
{
    if (GfxDevice* device = CurrentGfxDevice())
    {
        device->MarkRestoreExpected(m_ColorHandle);
        device->MarkRestoreExpected(m_DepthHandle);
        device->MarkRestoreExpected(m_ResolvedColorHandle);
    }
}

void RenderTexture::ReleaseAll()
{
    // Unbinding first keeps Release from logging its error for the active texture.
    SetActive(nullptr, 0, -1, 0, 0);
    // Release frees surfaces but leaves the texture linked, so m_ListNext can still be read
    // afterwards. The texture objects and the count remain.
    for (RenderTexture* texture = rendertexturesurfaces::s_ListHead; texture != nullptr; texture = texture->m_ListNext)
        texture->Release();
}

RenderTexture* RenderTexture::FindBySurface(const RenderSurfaceBase* surface)
{
    using namespace rendertexturesurfaces;
    if (s_Registry == nullptr || surface == nullptr)
        return nullptr;
    const auto found = s_Registry->find(surface);
    return found != s_Registry->end() ? found->second : nullptr;
}

void RenderTexture::InitializeGlobals()
{
    // A repeated call keeps the registry and its entries.
    if (rendertexturesurfaces::s_Registry == nullptr)
        rendertexturesurfaces::s_Registry = VORNA_NEW(rendertexturesurfaces::SurfaceRegistry, kMemTexture)();
}

void RenderTexture::DestroyRenderTextureRegistry()
{
    VORNA_DELETE(rendertexturesurfaces::s_Registry, kMemTexture);
    rendertexturesurfaces::s_Registry = nullptr;
}

size_t RenderTexture::GetRenderTextureCount()
{
    return rendertexturesurfaces::s_ListCount;
}

// Inserts at the front. With A in the list, linking B sets B's next to A, points A's back link at
// B's m_ListNext and makes B the head. The texture must not be linked already, or it would be
// counted twice.
void RenderTexture::LinkIntoList()
{
    using namespace rendertexturesurfaces;
    m_ListNext = s_ListHead;
    if (s_ListHead != nullptr)
        s_ListHead->m_ListPrevLink = &m_ListNext;
    m_ListPrevLink = &s_ListHead;
    s_ListHead = this;
    ++s_ListCount;
}

void RenderTexture::UnlinkFromList()
{
    // A null back link marks a texture outside the list, so unlinking twice does no harm and the
    // count drops once.
    if (m_ListPrevLink == nullptr)
        return;
    *m_ListPrevLink = m_ListNext;
    // The successor inherits the back link. Removing B from B, A leaves the head pointing to A and
    // A's back link pointing to the head.
    if (m_ListNext != nullptr)
        m_ListNext->m_ListPrevLink = m_ListPrevLink;
    m_ListNext = nullptr;
    m_ListPrevLink = nullptr;
    --rendertexturesurfaces::s_ListCount;
}

RenderSurfaceBase* RenderTexture::GetGrabSurface() const
{
    // m_AntiAliasing is the requested count, and creation may have settled for less. The handle
    // test covers that case by falling back to the colour surface.
    return m_AntiAliasing > 1 && m_ResolvedColorHandle != nullptr ? m_ResolvedColorHandle : m_ColorHandle;
}

// A negative origin is cut off and the extent shortened by the same amount; then the extent is
// capped at the texture's size. For a texture 64 wide, x = -10 and width = 100 become x = 0 and
// width 90, then 64. The cap does not take a positive x into account.
void RenderTexture::GetSizeForGrab(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = width < m_Width ? width : m_Width;
    height = height < m_Height ? height : m_Height;
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Surfaces are made on demand. This comes before the clamping because creation may shrink
    // m_Width and m_Height.
    if (!Create())
        return;
    RenderSurfaceBase* source = GetGrabSurface();
    if (source == nullptr)
        return;
    GetSizeForGrab(x, y, width, height);
    GrabRegion(source, m_DepthHandle, x, y, width, height);
}

void RenderTexture::GrabRegion(RenderSurfaceBase* color, RenderSurfaceBase* depth, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    device->CopyFrameToRenderTexture(color, depth, x, y, width, height);
    // Counts only grabs handed to a device.
    ++device->GetStats().Counters().frameBufferGrabs;
}
