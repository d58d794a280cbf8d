/*
 * Gives each display its Metal layer, textures and engine surfaces, and carries a frame from
 * taking a drawable to presenting it. The step table is the way in: InitRendering makes the
 * record's Metal data, the create steps fill in textures, and CreateEngineBuffersMTL wraps them
 * for the engine, so it has to run after them. In a frame, BeginFrameMTL takes the drawable,
 * PreparePresentMTL blits and draws the shell's views, PresentDrawableMTL queues the present and
 * EndFrameMTL lets the drawable go. The selected device, the final blit and its texture id are
 * shared by all displays, and a device must be selected before a surface can get its layer and
 * queue.
 */
#include "Classes/Displays/DisplaySurfaceMetal.h"

#include "Classes/Video/CVTextureCache.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellViewDrawingMetal.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellWindowHost.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/GfxDevice/metal/MetalFinalBlit.h"
#include "Runtime/GfxDevice/metal/MetalNativeSurfaces.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/Logging.h"

namespace displaymetal
{
// Each surface initialised while this is set takes its own shared reference, so resetting it does
// not end the device under surfaces that already exist.
std::shared_ptr<MetalDevice> s_SelectedDevice;
// The blit of an off-screen engine image into the drawable, and the texture id it reads; kept
// while the device lives.
std::unique_ptr<MetalFinalBlit> s_FinalBlit;
// Zero means that nothing is registered. Each blit hands the previous id back to
// RegisterNativeMetalTexture and keeps the id returned.
TextureID s_BlitTexture = 0;

// The renderer check is what makes the downcast valid. Null means no device or one of another API,
// and callers then leave their work undone.
GfxDeviceMetal* Device()
{
    GfxDevice* device = BackendGfxDevice();
    return device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal ? static_cast<GfxDeviceMetal*>(device) : nullptr;
}

MetalPixelFormat ColorFormat(const VornaDisplaySurfaceMTL& metal)
{
    return MetalPixelFormatFromCode(metal.colorFormat);
}

// The sample count goes in as the record has it, so the wrapped colour and depth surfaces describe
// the same multisampling as their textures.
SurfaceSizeDesc TargetDesc(const DisplaySurfaceRecord& surface)
{
    return {int32_t(surface.targetWidth), int32_t(surface.targetHeight), 1, surface.msaaSampleCount, 1};
}

// A drawable has one sample per pixel, so the count is fixed at 1 even when the target is
// multisampled.
SurfaceSizeDesc SystemDesc(const DisplaySurfaceRecord& surface)
{
    return {int32_t(surface.systemWidth), int32_t(surface.systemHeight), 1, 1, 1};
}

// Returns null without a device or with an empty size, so callers test the result. Sample counts
// below 2 become 1: 0 and 1 both give a plain texture, 4 gives a four-sample one.
std::shared_ptr<MetalTexture> NewTexture(const VornaDisplaySurfaceMTL& metal, MetalPixelFormat format, uint32_t width, uint32_t height,
                                         int32_t samples, const char* label)
{
    if (!metal.metalDevice || width == 0 || height == 0)
        return nullptr;
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = samples >= 2 ? uint32_t(samples) : 1u;
    std::shared_ptr<MetalTexture> texture = metal.metalDevice->NewTexture(descriptor);
    if (texture && label != nullptr)
        texture->SetLabel(label);
    return texture;
}

// Attaches the Metal data even when no device is selected. FindSurfaceMTL then succeeds but the
// layer is null, which is why the other steps test the layer separately. The old apiData is
// overwritten unread, so the record must not hold any yet.
void InitRendering(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = VORNA_NEW(VornaDisplaySurfaceMTL, kMemGfxDevice)();
    surface.apiData = metal;
    if (!s_SelectedDevice)
        return;
    metal->drawableLayer = std::make_shared<MetalLayer>();
    metal->metalDevice = s_SelectedDevice;
    metal->commandQueue = s_SelectedDevice->NewCommandQueue();
}

// Outside a frame there is no drawable texture: every rebuild reruns the system step.
bool SystemBuffersExist(const DisplaySurfaceRecord& surface)
{
    const VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    return metal != nullptr && metal->drawableTexture != nullptr;
}

// The layer is made only when a device was selected, so its presence tells an initialised surface
// from one with empty Metal data.
bool HasRenderingObjects(const DisplaySurfaceRecord& surface)
{
    const VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    return metal != nullptr && metal->drawableLayer != nullptr;
}

// The rendering view's layout sizes the layer's drawables.
void ViewSized(DisplaySurfaceRecord& surface, uint32_t pixelWidth, uint32_t pixelHeight)
{
    if (VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface); metal != nullptr && metal->drawableLayer)
        metal->drawableLayer->SetDrawableSize(pixelWidth, pixelHeight);
}

void DestroySurface(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // These steps find the textures through apiData, so the Metal data can be deleted only after
    // them. Clearing the pointer afterwards makes later FindSurfaceMTL calls return null instead
    // of freed memory.
    DestroySystemBuffersMTL(surface);
    DestroyTargetBuffersMTL(surface);
    DestroyDepthBufferMTL(surface);
    DestroyEngineBuffersMTL(surface);
    VORNA_DELETE(metal, kMemGfxDevice);
    surface.apiData = nullptr;
}

// The entries are matched by position, so their order must follow the members of
// DisplaySurfaceSteps. Several entries share one signature, and swapping two of those would still
// compile.
const DisplaySurfaceSteps kSteps = {kShellApiMetal, &InitRendering, &SystemBuffersExist, &CreateSystemBuffersMTL, &CreateTargetBuffersMTL,
    &CreateDepthBufferMTL, &CreateEngineBuffersMTL, &PreparePresentMTL, &PresentDrawableMTL, &DestroySurface, &DestroyEngineBuffersMTL,
    &HasRenderingObjects, &ViewSized, &BeginFrameMTL, &EndFrameMTL};

// Null when there is no display manager or no main display; every caller has to allow for that.
DisplaySurfaceRecord* MainSurface()
{
    DisplayManager* manager = DisplayManager::Existing();
    DisplayConnection* main = manager != nullptr ? manager->GetMainDisplay() : nullptr;
    return main != nullptr ? main->GetSurface() : nullptr;
}

// The device's view of the displays: the main display's queue and buffers, and the frame's
// start, present and end over every display.
class MainMetalDisplay final : public MetalDisplay
{
public:
    MainMetalDisplay(std::shared_ptr<MetalDevice> device, std::shared_ptr<MetalCommandQueue> queue, uint32_t width, uint32_t height)
        : m_Device(std::move(device)), m_Queue(std::move(queue)), m_Width(width), m_Height(height)
    {
    }

    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Device; }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Queue; }
    // The screen size is fixed at construction, while the colour and depth buffers below are
    // looked up at each call, because the frame and rebuild steps replace the record's pointers.
    uint32_t GetScreenWidth() const override { return m_Width; }
    uint32_t GetScreenHeight() const override { return m_Height; }
    void StartFrameRendering() override
    {
        if (DisplayManager* manager = DisplayManager::Existing())
            manager->StartFrameRendering();
    }
    const RenderSurfaceBase* GetMainColorBuffer() const override
    {
        const DisplaySurfaceRecord* surface = MainSurface();
        return surface != nullptr ? surface->engineColorBuffer : nullptr;
    }
    const RenderSurfaceBase* GetMainDepthBuffer() const override
    {
        const DisplaySurfaceRecord* surface = MainSurface();
        return surface != nullptr ? surface->engineDepthBuffer : nullptr;
    }
    // The shell's present notification: unless presenting is suppressed, every display's
    // prepare-present and present.
    void NotifyPresent(MetalCommandBuffer&) override { ::NotifyPresent(); }
    void EndMainFrameRendering() override
    {
        if (DisplayManager* manager = DisplayManager::Existing())
            manager->EndFrameRendering();
    }

private:
    std::shared_ptr<MetalDevice> m_Device;
    std::shared_ptr<MetalCommandQueue> m_Queue;
    uint32_t m_Width;
    uint32_t m_Height;
};

// A free function, because StartDisplaySurfaces takes a plain function pointer and Present needs
// its manager object.
void PresentDisplays()
{
    DisplayManager::Instance()->Present();
}

// Before each frame's present, on the main thread: the shell's views for the main display (its
// present may run on the render thread, which must not walk the views).
void CollectShellViewsBeforePresent(bool beforePresent)
{
    const DisplaySurfaceRecord* surface = MainSurface();
    // The callback takes a flag for the moment it is called at; only the call before the present
    // collects anything.
    if (!beforePresent || surface == nullptr)
        return;
    // The views are laid out in points and drawn in pixels, so both sizes are passed on.
    const ShellSize screen = GetShellMainScreenPoints();
    CollectShellViewsForMetal(int32_t(surface->systemWidth), int32_t(surface->systemHeight), screen.width, screen.height);
}

// In a window, the main display's layer draws into a swapchain on it.
void ShowLayerInWindow(MetalLayer& layer)
{
    // Does nothing without a window host or swapchain support; the layer then has no window
    // surface attached.
    ShellWindowHost* window = GetInstalledShellWindowHost();
    if (window == nullptr || !s_SelectedDevice || !s_SelectedDevice->SupportsSwapchains())
        return;
    uint64_t surface = 0;
    // A surface can only be made on an existing window, so the window is created first if the host
    // has none yet.
    if (!window->HasWindow() && !window->CreateVulkanWindow())
        return;
    // The surface must come from the same Vulkan instance as the device that will present to it.
    // The host returns the handle as a 64-bit integer, hence the cast, and it is attached only if
    // the call succeeded.
    if (window->CreateVulkanSurface(s_SelectedDevice->GetVkInstance(), surface))
        layer.AttachSurface(reinterpret_cast<VkSurfaceKHR>(surface));
}
} // namespace displaymetal

// Can be called repeatedly: the device is created once and then kept. After a failure nothing is
// stored, so the next call tries again.
bool SelectMetalDevice()
{
    if (!displaymetal::s_SelectedDevice)
        displaymetal::s_SelectedDevice = MetalDevice::CreateSystemDefaultDevice();
    return displaymetal::s_SelectedDevice != nullptr;
}

const std::shared_ptr<MetalDevice>& GetSelectedMetalDevice()
{
    return displaymetal::s_SelectedDevice;
}

// Surfaces initialised after this get no layer or queue until SelectMetalDevice has run again.
void ResetSelectedMetalDevice()
{
    displaymetal::s_SelectedDevice.reset();
}

const DisplaySurfaceSteps& GetDisplaySurfaceStepsMetal()
{
    return displaymetal::kSteps;
}

// For callers that know the record carries Metal data. Code that may meet an empty record or one
// of another API uses FindSurfaceMTL and tests for null.
VornaDisplaySurfaceMTL& GetSurfaceMTL(DisplaySurfaceRecord& surface)
{
    // The assertion also fires for a Metal record whose apiData has not been made, although its
    // text names only the API.
    if (surface.api != kShellApiMetal || surface.apiData == nullptr)
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "_surface->api == apiMetal");
    return *static_cast<VornaDisplaySurfaceMTL*>(surface.apiData);
}

// apiData is untyped and its real type depends on the record's API, so the API has to be compared
// before the cast.
VornaDisplaySurfaceMTL* FindSurfaceMTL(const DisplaySurfaceRecord& surface)
{
    if (surface.api != kShellApiMetal || surface.apiData == nullptr)
        return nullptr;
    return static_cast<VornaDisplaySurfaceMTL*>(surface.apiData);
}

// Multisampling is declared supported without asking the device.
void PrepareMetalRendering()
{
    SetDisplayMsaaSupported(true);
}

void CreateSystemBuffersMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // The layer is about to be configured again, so a texture taken under the old settings is let
    // go first.
    metal->drawableTexture.reset();
    // CreateTargetBuffersMTL makes the same choice from the same flag. The two must stay equal,
    // because a multisampled target can resolve straight into the drawable and Metal requires both
    // textures of a resolve to have one pixel format.
    const MetalPixelFormat format = surface.srgb != 0 ? MetalPixelFormat::BGRA8Unorm_sRGB : MetalPixelFormat::BGRA8Unorm;
    if (MetalLayer* layer = metal->drawableLayer.get())
    {
        // With this off, a present queued on a command buffer, as PresentDrawableMTL does, is not
        // tied to a Core Animation transaction.
        layer->SetPresentsWithTransaction(false);
        layer->SetDrawsAsynchronously(true);
        layer->SetBackgroundColor({0.0, 0.0, 0.0, 1.0});
        layer->SetDevice(metal->metalDevice);
        layer->SetPixelFormat(format);
        // Framebuffer-only drawables can serve only as render attachments; turning that off lets
        // their textures be read or copied as well.
        layer->SetFramebufferOnly(false);
    }
    metal->colorFormat = MetalPixelFormatCode(format);
}

void DestroySystemBuffersMTL(DisplaySurfaceRecord& surface)
{
    if (VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface))
        metal->drawableTexture.reset();
}

// Decides which textures stand between the engine and the drawable. With a 1280x720 target on a
// 1920x1080 screen, targetColorRT is made and later blitted up. With equal sizes and no video
// cache there is none, and the frame goes into the drawable. A sample count of 4 adds
// targetAAColorRT in either case.
void CreateTargetBuffersMTL(DisplaySurfaceRecord& surface)
{
    DestroyTargetBuffersMTL(surface);
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    const MetalPixelFormat format = surface.srgb != 0 ? MetalPixelFormat::BGRA8Unorm_sRGB : MetalPixelFormat::BGRA8Unorm;
    if (surface.targetWidth != surface.systemWidth || surface.targetHeight != surface.systemHeight || surface.useVideoTextureCache != 0)
    {
        // With a video texture cache the target is the cache's texture over a pixel buffer.
        if (surface.useVideoTextureCache != 0 && (surface.videoTextureCache = CreateCVTextureCache()))
            surface.videoCacheTexture =
                CreateCacheBackedTarget(surface.videoTextureCache, surface.targetWidth, surface.targetHeight, surface.videoPixelBuffer);
        // Also the fallback: if the cache or its texture could not be made, videoCacheTexture is
        // empty and an ordinary texture of the same size takes its place.
        if (surface.videoCacheTexture)
            metal->targetColorRT = surface.videoCacheTexture->GetMetalTexture();
        else
            metal->targetColorRT = displaymetal::NewTexture(*metal, format, surface.targetWidth, surface.targetHeight, 1, nullptr);
        // The label is set here and not through NewTexture, so that a texture from the video cache
        // gets it too.
        if (metal->targetColorRT)
            metal->targetColorRT->SetLabel("targetColorRT");
    }
    // Independent of the block above: the multisampled texture resolves into targetColorRT if
    // there is one, otherwise into the drawable that BeginFrameMTL attaches.
    if (surface.msaaSampleCount >= 2)
        metal->targetAAColorRT =
            displaymetal::NewTexture(*metal, format, surface.targetWidth, surface.targetHeight, surface.msaaSampleCount, "targetAAColorRT");
}

void DestroyTargetBuffersMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // targetColorRT may be the cache texture's own Metal texture, so it goes first, then the
    // cache's texture and pixel buffer, and the cache they came from last.
    metal->targetColorRT.reset();
    metal->targetAAColorRT.reset();
    surface.videoCacheTexture.reset();
    surface.videoPixelBuffer.reset();
    surface.videoTextureCache.reset();
}

// Made whatever noDepthAndStencil says: the Metal device always draws with depth.
void CreateDepthBufferMTL(DisplaySurfaceRecord& surface)
{
    DestroyDepthBufferMTL(surface);
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // Size and sample count follow the colour target, because the attachments of one render pass
    // must agree: four-sample colour needs four-sample depth.
    metal->depthTexture =
        displaymetal::NewTexture(*metal, MetalPixelFormat::Depth32Float, surface.targetWidth, surface.targetHeight, surface.msaaSampleCount, nullptr);
    // The stencil of a Depth32Float texture is its Stencil8 view.
    if (metal->depthTexture)
        metal->stencilTexture = metal->depthTexture->NewStencilView();
}

void DestroyDepthBufferMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // The stencil texture is a view of the depth texture, so both references have to go for the
    // memory to be released.
    metal->depthTexture.reset();
    metal->stencilTexture.reset();
}

// Runs after the target and depth steps, whose textures it wraps. Each existing surface pointer is
// passed in and replaced by the result, so the step can be repeated after a rebuild.
void CreateEngineBuffersMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr || displaymetal::Device() == nullptr)
        return;
    // Holds the device for this thread while the wraps change, since a render thread may be
    // running it.
    GfxDeviceContextScope ownership;
    const SurfaceSizeDesc target = displaymetal::TargetDesc(surface);
    const SurfaceSizeDesc system = displaymetal::SystemDesc(surface);
    // Without a target texture the drawable is attached at each frame start.
    if (metal->targetAAColorRT)
        surface.engineColorBuffer = WrapMetalColorBuffer(surface.engineColorBuffer, metal->targetAAColorRT, metal->targetColorRT, target);
    else if (metal->targetColorRT)
        surface.engineColorBuffer = WrapMetalColorBuffer(surface.engineColorBuffer, metal->targetColorRT, nullptr, target);
    else
        surface.engineColorBuffer = MakePlaceholderSurfaceMTL(surface.engineColorBuffer, true, system);
    // If the depth texture could not be made, the wrap hands the old pointer back, which is null
    // on a first build.
    surface.engineDepthBuffer = WrapMetalDepthBuffer(surface.engineDepthBuffer, metal->depthTexture, metal->stencilTexture, target);
    // The system colour buffer gets real storage only when BeginFrameMTL wraps a drawable; until
    // then the placeholder just carries the screen's size.
    surface.systemColorBuffer = MakePlaceholderSurfaceMTL(surface.systemColorBuffer, true, system);
    surface.systemDepthBuffer = MakePlaceholderSurfaceMTL(surface.systemDepthBuffer, false, system);
}

void DestroyEngineBuffersMTL(DisplaySurfaceRecord& surface)
{
    if (displaymetal::Device() == nullptr)
        return;
    GfxDeviceContextScope ownership;
    // Iterates over the addresses of the record's pointers, so that DestroyEngineSurfaceMTL can
    // null each one in the record itself.
    for (RenderSurfaceBase** engine : {&surface.engineColorBuffer, &surface.systemColorBuffer, &surface.engineDepthBuffer, &surface.systemDepthBuffer})
        DestroyEngineSurfaceMTL(*engine);
}

void BeginFrameMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr || !metal->drawableLayer)
        return;
    // The old drawable is released before the next is requested. A layer has only a few drawables,
    // and asking for one while still holding another can make the call wait.
    metal->currentDrawable.reset();
    metal->currentDrawable = metal->drawableLayer->NextDrawable();
    if (!metal->currentDrawable)
    {
        // The frame renders without a drawable: nothing draws into last frame's, which may be
        // a window's image already shown.
        const SurfaceSizeDesc system = displaymetal::SystemDesc(surface);
        surface.systemColorBuffer = MakePlaceholderSurfaceMTL(surface.systemColorBuffer, true, system);
        // Only engine buffers that refer to the drawable need changing. With neither texture, the
        // drawable was the target and a placeholder replaces it. With only the multisampled one,
        // it is wrapped again without a resolve texture. With targetColorRT the frame never
        // touched the drawable, so the wrap stays.
        if (!metal->targetColorRT && !metal->targetAAColorRT)
            surface.engineColorBuffer = MakePlaceholderSurfaceMTL(surface.engineColorBuffer, true, system);
        else if (!metal->targetColorRT)
            surface.engineColorBuffer =
                WrapMetalColorBuffer(surface.engineColorBuffer, metal->targetAAColorRT, nullptr, displaymetal::TargetDesc(surface));
        return;
    }
    metal->drawableTexture = metal->currentDrawable->GetTexture();
    if (!metal->drawableTexture)
    {
        DetachCamerasFromSurface(surface.engineColorBuffer, surface.engineDepthBuffer);
        return;
    }
    const SurfaceSizeDesc system = displaymetal::SystemDesc(surface);
    // Wrapped anew in each frame, because the layer may hand out a different texture every time.
    surface.systemColorBuffer = WrapMetalColorBuffer(surface.systemColorBuffer, metal->drawableTexture, nullptr, system);
    // Rendering at the screen's size goes straight into the drawable (resolved into it with
    // anti-aliasing).
    if (metal->targetColorRT)
        return;
    // The sample count decides the route: with 4, the engine draws into targetAAColorRT and the
    // drawable is its resolve texture; with 0 or 1, the drawable itself is the colour attachment.
    const SurfaceSizeDesc target = displaymetal::TargetDesc(surface);
    if (metal->targetAAColorRT)
        surface.engineColorBuffer = WrapMetalColorBuffer(surface.engineColorBuffer, metal->targetAAColorRT, metal->drawableTexture, target);
    else
        surface.engineColorBuffer = WrapMetalColorBuffer(surface.engineColorBuffer, metal->drawableTexture, nullptr, target);
}

// Comes after the present has been queued, as PresentDrawableMTL needs currentDrawable. From here
// SystemBuffersExist is false until the next frame begins.
void EndFrameMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    metal->drawableTexture.reset();
    metal->currentDrawable.reset();
}

void PreparePresentMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    if (metal == nullptr)
        return;
    // Needed only when the engine drew off-screen. Without targetColorRT the image is already in
    // the drawable, and without a drawable there is nowhere to copy it.
    if (metal->targetColorRT && metal->drawableTexture)
        BlitToSystemBuffersMTL(surface.engineColorBuffer, surface.systemColorBuffer, surface.systemDepthBuffer);
    // The shell's views lie over the engine's image of the main display.
    GfxDeviceMetal* device = displaymetal::Device();
    // Compares record addresses, so only the main display gets the views. It has to follow the
    // blit, which would otherwise cover them.
    if (device != nullptr && displaymetal::MainSurface() == &surface)
        DrawShellViewsMetal(*device, metal->drawableTexture);
    // Reached for every Metal surface, even when the frame had no drawable, so listeners are not
    // left waiting.
    NotifyFrameResolved();
}

void PresentDrawableMTL(DisplaySurfaceRecord& surface)
{
    VornaDisplaySurfaceMTL* metal = FindSurfaceMTL(surface);
    GfxDeviceMetal* device = displaymetal::Device();
    if (metal == nullptr || !metal->currentDrawable || device == nullptr)
        return;
    // Queues the present on the command buffer in use for the frame's drawing, so
    // PreparePresentMTL must have recorded its blit and views by now.
    if (const std::shared_ptr<MetalCommandBuffer>& commands = device->GetMetalCommandBuffer())
        commands->PresentDrawable(metal->currentDrawable);
}

// Without a Metal device or a texture the surface comes back unchanged, so a null texture does not
// clear an earlier wrap.
RenderSurfaceBase* WrapMetalTexture(RenderSurfaceBase* surface, bool isColor, const std::shared_ptr<MetalTexture>& texture,
                                    const SurfaceSizeDesc& desc)
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (device == nullptr || !texture)
        return surface;
    // The surface's current texture id is passed in for reuse; zero, for a new or placeholder
    // surface, asks for a fresh one.
    const TextureID id = RegisterNativeMetalTexture(*device, surface != nullptr ? surface->textureID : 0, texture.get());
    const MetalNativeSurfaceDesc native = {desc.width, desc.height, desc.depth, desc.samples, desc.flag != 0};
    RenderSurfaceBase* wrapped = InitMetalSurfaceForNativeTexture(*device, surface, isColor, int32_t(TextureDimension::Tex2D), id, 0, native);
    // If the initialisation gives nothing, the old pointer is returned, so the caller does not
    // lose its surface by assigning the result.
    return wrapped != nullptr ? wrapped : surface;
}

RenderSurfaceBase* WrapMetalColorBuffer(RenderSurfaceBase* surface, const std::shared_ptr<MetalTexture>& colour,
                                        const std::shared_ptr<MetalTexture>& resolve, const SurfaceSizeDesc& desc)
{
    surface = WrapMetalTexture(surface, true, colour, desc);
    // Assigned even when resolve is null: that removes the reference to an earlier frame's
    // drawable texture.
    if (MetalSurfaceHasTexture(surface))
        AsMetalSurface(surface)->textures->resolveTexture = resolve;
    return surface;
}

RenderSurfaceBase* WrapMetalDepthBuffer(RenderSurfaceBase* surface, const std::shared_ptr<MetalTexture>& depth,
                                        const std::shared_ptr<MetalTexture>& stencil, const SurfaceSizeDesc& desc)
{
    surface = WrapMetalTexture(surface, false, depth, desc);
    // Metal attaches depth and stencil separately, so the stencil view is kept beside the depth
    // texture in the same surface.
    if (MetalSurfaceHasTexture(surface))
        AsMetalSurface(surface)->textures->stencilTexture = stencil;
    return surface;
}

// Makes a surface that has a size but no texture, marked NoStorage. Depth and sample count are
// always 1, whatever the description says.
RenderSurfaceBase* MakePlaceholderSurfaceMTL(RenderSurfaceBase* surface, bool isColor, const SurfaceSizeDesc& desc)
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (device == nullptr)
        return surface;
    // The texture registered for the old wrap is destroyed first, because the initialisation below
    // sets the surface up with texture id 0 and the old id would be lost.
    if (surface != nullptr && surface->textureID != 0)
        device->DestroyTexture(surface->textureID);
    const MetalNativeSurfaceDesc native = {desc.width, desc.height, 1, 1, desc.flag != 0};
    return InitMetalSurfaceForNativeTexture(*device, surface, isColor, int32_t(TextureDimension::Tex2D), 0,
                                            ToBits(RenderSurfaceFlags::NoStorage), native);
}

void DestroyEngineSurfaceMTL(RenderSurfaceBase*& surface)
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (surface == nullptr || device == nullptr)
        return;
    // The texture id is read from the record, so the texture goes first, then the backend part,
    // and the record last. Nulling the caller's pointer makes a second call do nothing.
    if (surface->textureID != 0)
        device->DestroyTexture(surface->textureID);
    // The shell's buffers are drawn as back buffers, which the device's deletion leaves alone.
    device->DestroySurfaceBackend(surface);
    device->FreeSurfaceRecord(surface);
    surface = nullptr;
}

void BlitToSystemBuffersMTL(RenderSurfaceBase* engineColor, RenderSurfaceBase* systemColor, RenderSurfaceBase*)
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (device == nullptr || !MetalSurfaceHasTexture(engineColor) || !MetalSurfaceHasTexture(systemColor))
        return;
    const MetalSurfaceTextures& textures = *AsMetalSurface(engineColor)->textures;
    // With anti-aliasing, the finished single-sample image is in the resolve texture and the
    // surface's own texture is still multisampled. Without it there is no resolve texture and the
    // surface's own is the image.
    const std::shared_ptr<MetalTexture>& image = textures.resolveTexture ? textures.resolveTexture : textures.texture;
    displaymetal::s_BlitTexture = RegisterNativeMetalTexture(*device, displaymetal::s_BlitTexture, image.get());
    // Created at the first blit and reused until CleanupDisplaySurfacesMetal, so displays that
    // draw at screen size never need it.
    if (!displaymetal::s_FinalBlit)
        displaymetal::s_FinalBlit = std::make_unique<MetalFinalBlit>();
    // The draw depends on Prepare having accepted the destination; if it did not, the blit is
    // skipped.
    if (displaymetal::s_FinalBlit->Prepare(*device, systemColor))
        displaymetal::s_FinalBlit->Draw(*device, displaymetal::s_BlitTexture);
}

// Returns null when there is no main display, no Metal device, or no layer or queue, so the caller
// must be ready to go on without one. The device is selected before InitRendering because that
// step copies it into the surface.
std::unique_ptr<MetalDisplay> CreateMainMetalDisplay()
{
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    // A launch that named Metal chose it without making the GPU.
    if (main == nullptr || !SelectMetalDevice())
        return nullptr;
    // Set before the main display's InitRendering, so that Metal's steps are the ones in place
    // when it runs.
    SetDisplaySurfaceSteps(&GetDisplaySurfaceStepsMetal());
    if (const ShellMainView* view = GetShellMainView())
        main->CreateWithView(view->GetWidth(), view->GetHeight(), view->GetScale());
    else
        main->EnsureView();
    main->InitRendering();
    DisplaySurfaceRecord* record = main->GetSurface();
    // A record made before any steps were chosen (a size asked early) becomes a Metal one.
    if (record->apiData == nullptr)
    {
        record->api = kShellApiMetal;
        displaymetal::kSteps.initRendering(*record);
    }
    VornaDisplaySurfaceMTL& metal = GetSurfaceMTL(*record);
    if (!metal.drawableLayer || !metal.commandQueue)
        return nullptr;
    // The layer needs its device before a window surface is attached; CreateSystemBuffersMTL,
    // which also sets it, is a separate step.
    metal.drawableLayer->SetDevice(metal.metalDevice);
    displaymetal::ShowLayerInWindow(*metal.drawableLayer);
    return std::make_unique<displaymetal::MainMetalDisplay>(metal.metalDevice, metal.commandQueue, uint32_t(main->GetScreenWidth()),
                                                            uint32_t(main->GetScreenHeight()));
}

// The multisampling flag is set first, so it is already in place when the displays start.
void InitDisplaySurfacesMetal()
{
    PrepareMetalRendering();
    StartDisplaySurfaces(GetDisplaySurfaceStepsMetal(), &displaymetal::PresentDisplays);
    SetPresentCallback(&displaymetal::CollectShellViewsBeforePresent);
}

// Has to run while the Metal device is still the backend: without it the blit texture's id is
// forgotten but the texture is not destroyed.
void CleanupDisplaySurfacesMetal()
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (device != nullptr && displaymetal::s_BlitTexture != 0)
        device->DestroyTexture(displaymetal::s_BlitTexture);
    displaymetal::s_BlitTexture = 0;
    displaymetal::s_FinalBlit.reset();
    // Clears the callback only if it is still this one, so a callback installed by someone else in
    // the meantime stays.
    if (GetPresentCallback() == &displaymetal::CollectShellViewsBeforePresent)
        SetPresentCallback(nullptr);
    ReleaseShellViewDrawingMetal();
}

// Shows a black image with the shell's views on it, outside the usual frame steps. The drawable
// stays local, so currentDrawable and the engine's buffers are untouched. Returns the presented
// texture, or null if nothing could be shown.
std::shared_ptr<MetalTexture> PresentShellViewsOnlyMetal()
{
    GfxDeviceMetal* device = displaymetal::Device();
    DisplaySurfaceRecord* surface = displaymetal::MainSurface();
    VornaDisplaySurfaceMTL* metal = surface != nullptr ? FindSurfaceMTL(*surface) : nullptr;
    if (device == nullptr || metal == nullptr || !metal->drawableLayer)
        return nullptr;
    // A render thread hands the device over for the while.
    GfxDeviceContextScope ownership;
    const std::shared_ptr<MetalDrawable> drawable = metal->drawableLayer->NextDrawable();
    const std::shared_ptr<MetalTexture> texture = drawable ? drawable->GetTexture() : nullptr;
    const std::shared_ptr<MetalCommandBuffer>& commands = device->GetMetalCommandBuffer();
    if (!texture || !commands)
        return nullptr;
    // A command buffer can have only one open encoder, so the device's current one is ended before
    // the clear pass begins.
    device->EndCurrentEncoder();
    MetalRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = texture;
    pass.colorAttachments[0].loadAction = MetalLoadAction::Clear;
    pass.colorAttachments[0].clearColor = {0.0, 0.0, 0.0, 1.0};
    pass.colorAttachments[0].storeAction = MetalStoreAction::Store;
    // The pass draws nothing: opening and ending it is enough for the load action to clear the
    // texture, and the store action keeps the black for the views drawn next.
    if (std::shared_ptr<MetalRenderEncoder> clear = commands->RenderCommandEncoder(pass))
        clear->EndEncoding();
    const ShellSize screen = GetShellMainScreenPoints();
    // Collected directly here and sized from the drawable's texture, since this path does not go
    // through the present callback.
    CollectShellViewsForMetal(int32_t(texture->GetWidth()), int32_t(texture->GetHeight()), screen.width, screen.height);
    DrawShellViewsMetal(*device, texture);
    commands->PresentDrawable(drawable);
    // commands is a reference to the device's own pointer, so the present is queued through it
    // before the device finishes its commands.
    device->FinishCommands();
    return texture;
}

void SetMainSurfacesInEngineMTL(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceMetal* device = displaymetal::Device();
    if (device == nullptr)
        return;
    // The main surfaces are device state that a render thread may be using, so the device is held
    // while they are exchanged.
    GfxDeviceContextScope ownership;
    device->SetMainSurfaces(color, depth);
}
