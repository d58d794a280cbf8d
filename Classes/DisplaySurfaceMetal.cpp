/*
 * Puts the main display on Metal through a table of surface steps that DisplayConnection calls,
 * and gives the Metal device its own view of the same screen. The record's apiData points at a
 * heap-held shared_ptr which that view copies, so the screen's state can outlive the record.
 * CreateMainMetalDisplay comes first: it picks the GPU, installs the steps and builds the screen.
 * InitDisplaySurfacesMetal follows once a Metal device is the backend, since the engine surfaces
 * can be wrapped only then. After that, each frame start moves the colour surface to the drawable
 * just taken.
 */
#include "Classes/DisplaySurfaceMetal.h"

#include "Classes/DisplayManager.h"
#include "Classes/ScreenManagerShell.h"
#include "Classes/ShellMainView.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/GfxDevice/metal/MetalNativeSurfaces.h"

namespace displaymetal
{
// Filled by SelectMetalDevice and read by CreateSystemBuffers, so the choice has to be made before
// a screen is built.
std::shared_ptr<MetalDevice> s_SelectedDevice;

// The record's apiData: shared with the device's view of the screen.
using Holder = std::shared_ptr<DisplaySurfaceMetal>;

// Null while there is no backend device or it is not a Metal one; callers then leave the engine
// surfaces alone. The renderer test must precede the static_cast, which checks nothing itself.
GfxDeviceMetal* Device()
{
    GfxDevice* device = BackendGfxDevice();
    return device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal ? static_cast<GfxDeviceMetal*>(device) : nullptr;
}

// Points the engine surface (made when missing) at the texture under the surface's id.
void WrapTexture(GfxDeviceMetal& device, RenderSurfaceBase*& surface, bool isColor, MetalTexture* texture, const DisplaySurfaceRecord& record)
{
    const TextureID id = RegisterNativeMetalTexture(device, surface != nullptr ? surface->textureID : 0, texture);
    const MetalNativeSurfaceDesc desc = {int32_t(record.systemWidth), int32_t(record.systemHeight), 1, 1, true};
    // On a null result the caller's surface pointer stays as it was.
    if (RenderSurfaceBase* wrapped = InitMetalSurfaceForNativeTexture(device, surface, isColor, int32_t(TextureDimension::Tex2D), id, 0, desc))
        surface = wrapped;
}

void InitRendering(DisplaySurfaceRecord& surface)
{
    // The record stores a raw pointer, so the shared_ptr itself lives on the heap and
    // DestroySurface has to delete it. The display is still null here, which makes
    // SystemBuffersExist false and forces the first RecreateSurface to build the screen.
    Holder* holder = new Holder(std::make_shared<DisplaySurfaceMetal>());
    (*holder)->record = &surface;
    surface.apiData = holder;
}

bool SystemBuffersExist(const DisplaySurfaceRecord& surface)
{
    const DisplaySurfaceMetal* metal = GetSurfaceMetal(surface);
    return metal != nullptr && metal->display != nullptr;
}

// The screen of the system size: its drawables and its depth texture.
void CreateSystemBuffers(DisplaySurfaceRecord& surface)
{
    // Replacing the pointer drops this side's hold on the old screen; MainMetalDisplay keeps its
    // own until its next StartFrameRendering.
    if (DisplaySurfaceMetal* metal = GetSurfaceMetal(surface))
        metal->display = MetalHeadlessDisplay::Create(s_SelectedDevice, surface.systemWidth, surface.systemHeight);
}

// One headless display renders at its system size, with the screen's own depth texture.
void CreateTargetBuffers(DisplaySurfaceRecord&) {}
void CreateDepthBuffer(DisplaySurfaceRecord&) {}

void DestroyEngineBuffers(DisplaySurfaceRecord& surface)
{
    GfxDeviceMetal* device = Device();
    if (device == nullptr)
        return;
    GfxDeviceContextScope ownership;
    for (RenderSurfaceBase** engine : {&surface.engineColorBuffer, &surface.engineDepthBuffer})
    {
        if (*engine == nullptr)
            continue;
        // The id is read first because the surface is gone after DeleteSurface, and its texture
        // still has to be destroyed by that id.
        const TextureID id = (*engine)->textureID;
        device->DeleteSurface(engine);
        device->DestroyTexture(id);
        *engine = nullptr;
    }
}

// The drawable taken last and the depth texture as the display's engine surfaces.
void CreateEngineBuffers(DisplaySurfaceRecord& surface)
{
    GfxDeviceMetal* device = Device();
    DisplaySurfaceMetal* metal = GetSurfaceMetal(surface);
    // With no Metal backend yet, nothing is wrapped and the engine pointers stay unchanged;
    // InitDisplaySurfacesMetal runs this step again later.
    if (device == nullptr || metal == nullptr || metal->display == nullptr)
        return;
    GfxDeviceContextScope ownership;
    WrapTexture(*device, surface.engineColorBuffer, true, metal->display->GetMainColorTexture().get(), surface);
    WrapTexture(*device, surface.engineDepthBuffer, false, metal->display->GetMainDepthTexture().get(), surface);
}

// The device presents on its command buffer (the display's present).
void PreparePresent(DisplaySurfaceRecord&) {}
void Present(DisplaySurfaceRecord&) {}

void DestroySurface(DisplaySurfaceRecord& surface)
{
    DestroyEngineBuffers(surface);
    Holder* holder = static_cast<Holder*>(surface.apiData);
    if (holder == nullptr)
        return;
    (*holder)->record = nullptr;
    (*holder)->display.reset();
    // This drops one reference only. MainMetalDisplay may still share the object, so its record
    // pointer was cleared above for StartFrameRendering to test.
    delete holder;
    surface.apiData = nullptr;
}

// The entries are positional and most share one signature, so two swapped steps would still
// compile. Optional steps such as viewSized or beginFrame are not given here, and their callers
// test for null.
const DisplaySurfaceSteps kSteps = {kShellApiMetal, &InitRendering, &SystemBuffersExist, &CreateSystemBuffers, &CreateTargetBuffers,
    &CreateDepthBuffer, &CreateEngineBuffers, &PreparePresent, &Present, &DestroySurface, &DestroyEngineBuffers};

// The device's view of the main display's screen. The screen the record holds now is the one
// drawn (a recreated record's new screen is taken at the next frame).
class MainMetalDisplay final : public MetalDisplay
{
public:
    // m_Screen is initialised from m_Surface, not from the moved-from parameter, so m_Surface must
    // stay declared before it.
    explicit MainMetalDisplay(std::shared_ptr<DisplaySurfaceMetal> surface) : m_Surface(std::move(surface)), m_Screen(m_Surface->display) {}

    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Screen->GetDevice(); }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Screen->GetCommandQueue(); }
    uint32_t GetScreenWidth() const override { return m_Screen->GetScreenWidth(); }
    uint32_t GetScreenHeight() const override { return m_Screen->GetScreenHeight(); }
    void StartFrameRendering() override
    {
        // A null display, as DestroySurface leaves it, keeps the last screen so that the
        // forwarding getters still have a target.
        if (m_Surface->display && m_Surface->display != m_Screen)
            m_Screen = m_Surface->display;
        m_Screen->StartFrameRendering();
        // The display's colour surface follows the drawable taken.
        DisplaySurfaceRecord* record = m_Surface->record;
        GfxDeviceMetal* device = Device();
        if (record != nullptr && record->engineColorBuffer != nullptr && device != nullptr)
            WrapTexture(*device, record->engineColorBuffer, true, m_Screen->GetMainColorTexture().get(), *record);
    }
    std::shared_ptr<MetalTexture> GetMainColorTexture() const override { return m_Screen->GetMainColorTexture(); }
    std::shared_ptr<MetalTexture> GetMainDepthTexture() const override { return m_Screen->GetMainDepthTexture(); }
    void EndMainFrameRendering() override { m_Screen->EndMainFrameRendering(); }
    void NotifyPresent(MetalCommandBuffer& commandBuffer) override { m_Screen->NotifyPresent(commandBuffer); }

private:
    std::shared_ptr<DisplaySurfaceMetal> m_Surface;
    std::shared_ptr<MetalHeadlessDisplay> m_Screen;
};
} // namespace displaymetal

// Repeated calls keep the first GPU. A failed attempt leaves the pointer null, so the next call
// tries again.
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

void ResetSelectedMetalDevice()
{
    displaymetal::s_SelectedDevice.reset();
}

const DisplaySurfaceSteps& GetDisplaySurfaceStepsMetal()
{
    return displaymetal::kSteps;
}

// apiData is a Holder only in a Metal record, so the api is compared before the cast.
DisplaySurfaceMetal* GetSurfaceMetal(const DisplaySurfaceRecord& surface)
{
    if (surface.api != kShellApiMetal || surface.apiData == nullptr)
        return nullptr;
    return static_cast<displaymetal::Holder*>(surface.apiData)->get();
}

std::unique_ptr<MetalDisplay> CreateMainMetalDisplay()
{
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    // A launch that named Metal chose it without making the GPU.
    if (main == nullptr || !SelectMetalDevice())
        return nullptr;
    // The steps go in before InitRendering, which copies their api into a new record and calls
    // their initRendering.
    SetDisplaySurfaceSteps(&GetDisplaySurfaceStepsMetal());
    if (const ShellMainView* view = GetShellMainView())
        main->CreateWithView(view->GetWidth(), view->GetHeight(), view->GetScale());
    else
        main->CreateView();
    // Does nothing for a connection that already has a record, which is why apiData is tested
    // below.
    main->InitRendering();
    DisplaySurfaceRecord* record = main->GetSurface();
    // A record made before any steps were chosen (a size asked early) becomes a Metal one.
    if (record->apiData == nullptr)
    {
        record->api = kShellApiMetal;
        displaymetal::kSteps.initRendering(*record);
    }
    // With no screen in the holder yet, this reaches CreateSystemBuffers even when the size is
    // unchanged.
    RecreateMainDisplaySurface();
    DisplaySurfaceMetal* metal = GetSurfaceMetal(*record);
    if (metal == nullptr || metal->display == nullptr)
        return nullptr;
    // Copies the shared_ptr out of the holder, so the view stays valid after DestroySurface
    // deletes that holder.
    return std::make_unique<displaymetal::MainMetalDisplay>(*static_cast<displaymetal::Holder*>(record->apiData));
}

void InitDisplaySurfacesMetal()
{
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    DisplaySurfaceRecord* record = main != nullptr ? main->GetSurface() : nullptr;
    if (record == nullptr || GetSurfaceMetal(*record) == nullptr)
        return;
    displaymetal::kSteps.createEngineBuffers(*record);
    // Wrapping may have left no colour surface; the rendering size is then not touched.
    if (record->engineColorBuffer != nullptr)
        SetRenderingSize(record->engineColorBuffer->width, record->engineColorBuffer->height);
}
