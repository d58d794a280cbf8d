#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include <unistd.h>

#include <cstring>
#include <optional>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalRuntime.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceFactory.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/GfxDevice/metal/MetalTextureFormats.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

// The descriptor classes every Metal device looks up before it starts.
static const char* const kMetalClassNames[] = {"MTLDepthStencilDescriptor", "MTLStencilDescriptor", "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor", "MTLRenderPassDescriptor", "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor", "MTLRenderPassDepthAttachmentDescriptor", "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor", "MTLVertexDescriptor", "MTLVertexAttributeDescriptor", "MTLVertexBufferLayoutDescriptor", "MTLTextureDescriptor",
    "MTLCompileOptions"};

namespace gfxdevicemetal
{
// The render thread opens the layer's pool around every command. The pools are scope objects
// kept in a small per-thread stack, so no command allocates one.
constexpr int32_t kMostOpenPools = 4;
thread_local std::optional<MetalAutoreleasePool> t_Pools[kMostOpenPools];
thread_local int32_t t_OpenPools = 0;

void* PushAutoreleasePool()
{
    if (t_OpenPools == kMostOpenPools)
        return nullptr;
    t_Pools[t_OpenPools].emplace();
    return &t_Pools[t_OpenPools++];
}

void PopAutoreleasePool(void* pool)
{
    if (pool != nullptr && t_OpenPools > 0)
        t_Pools[--t_OpenPools].reset();
}

const GfxAutoreleasePoolHooks kAutoreleasePoolHooks = {&PushAutoreleasePool, &PopAutoreleasePool};
}

GfxDeviceMetal* GfxDeviceMetal::Create(std::unique_ptr<MetalDisplay> display)
{
    for (const char* name : kMetalClassNames)
    {
        if (!MetalClassNamed(name))
        {
            ErrorStringMsg("Metal: class %s is missing", name);
            return nullptr;
        }
    }
    if (!display || !display->GetDevice())
        return nullptr;
    LogStringMsg("Init: screen size %ux%u\n", display->GetScreenWidth(), display->GetScreenHeight());
    return VORNA_NEW(GfxDeviceMetal, kMemGfxDevice)(std::move(display));
}

GfxDeviceMetal::GfxDeviceMetal(std::unique_ptr<MetalDisplay> display)
    : GfxThreadableDevice(GfxDeviceRenderer::Metal), m_Display(std::move(display)), m_Device(m_Display->GetDevice())
{
    InitCapabilities();
    // Texture records live in the process's map, which a device made outside the start-up lacks.
    CreateNativeTextureMap();
    m_BackColor = static_cast<RenderSurfaceMetal*>(AllocateSurfaceRecord(true));
    m_BackDepth = static_cast<RenderSurfaceMetal*>(AllocateSurfaceRecord(false));
    for (RenderSurfaceMetal* back : {m_BackColor, m_BackDepth})
    {
        back->dimension = int32_t(TextureDimension::Tex2D);
        back->isBackBuffer = 1;
    }
    m_MainColorSurface = m_BackColor;
    m_MainDepthSurface = m_BackDepth;
    // Programs that read an attribute the mesh lacks read (1, 1, 1, 1) from here.
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultAttributeBuffer = m_Device->NewBuffer(sizeof(ones), ones);
    InstallMetalGpuProgramFactory(m_Device);
    SetMetalCompressedDecoder(&DecodeMetalBlocks);
    SetGfxAutoreleasePoolHooks(&gfxdevicemetal::kAutoreleasePoolHooks);
    m_BackendDefault = 2;
    SetDeviceReady(true);
    ApplyCapsToImmediateMode();
    StartMetalFrame();
    ResetCachedState();
    StatsReset();
    GfxDeviceEventCallbacks::Invoke(GfxDeviceRenderer::Metal, kGfxDeviceEventInitialize);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    GfxDeviceEventCallbacks::Invoke(GfxDeviceRenderer::Metal, kGfxDeviceEventShutdown);
    m_ClearResources.Release(*this);
    ReleaseDynamicVBOObject();
    DestroyImmediateData();
    m_Declarations.Clear();
    // The frame in flight completes before what it uses goes.
    if (m_Encoder)
        m_Encoder->EndEncoding();
    m_Encoder.reset();
    if (m_CommandBuffer && m_CommandBuffer->Commit())
        m_CommandBuffer->WaitUntilCompleted();
    m_CommandBuffer.reset();
    m_Pipelines.clear();
    m_DepthStencilStates.clear();
    ForgetEveryMetalTexture();
    UninstallMetalGpuProgramFactory();
    SetMetalCompressedDecoder(nullptr);
    SetGfxAutoreleasePoolHooks(nullptr);
    m_MainColorSurface = nullptr;
    m_MainDepthSurface = nullptr;
    FreeSurfaceRecord(m_BackColor);
    FreeSurfaceRecord(m_BackDepth);
}

void GfxDeviceMetal::InitCapabilities()
{
    LogStringMsg("Initializing Metal device caps: %s\n", m_Device->GetName().c_str());
    DeviceCapabilities& caps = m_Caps;
    caps.rendererString = m_Device->GetName().c_str();
    caps.vendorString = "Apple";
    caps.versionString = caps.fixedVersionString = caps.driverVersionString = "Metal";
    caps.shaderLevel = 30;
    caps.hardwareTier = 1;
    caps.defaultVertexChannelMask = 0x86;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    caps.physicalMemoryMB = pages > 0 && pageSize > 0 ? int32_t(int64_t(pages) * pageSize / (1024 * 1024)) : 0;
    uint32_t memory = 1;
    while (memory < uint32_t(caps.physicalMemoryMB))
        memory <<= 1;
    caps.videoMemoryMB = float(memory) / 4.0f;
    caps.maxAnisotropyLevel = 16;
    caps.hasAnisotropicFiltering = true;
    caps.maxTextureUnits = caps.maxTextureImageUnits = caps.maxCombinedTextureUnits = 16;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxTextureArraySlices = 2048;
    caps.maxColorRenderTargets = 4;
    caps.hasTextureLODBias = caps.hasTextureMaxLevel = caps.supportsMultisampleRenderbuffers = true;
    caps.supportsSeparateAlphaBlend = caps.supportsBlendSubtract = caps.supportsBlendMinMax = true;
    caps.hasTimerQuery = false;
    caps.supports3DTextures = caps.supports2DArrayTextures = true;
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
    caps.hasSRGBReadWrite = true;
    caps.supportsDepthTextures = caps.supportsStencilWithDepthTextures = caps.supportsDepthStencilTextures = true;
    caps.hasSampleableDepthBuffer = true;
    // Shadow maps compare on sampling (the sampler cache's compared samplers).
    caps.supportsShadows = true;
    caps.supportsTransformFeedback = caps.supportsComputeShaders = caps.isES20 = false;
    caps.usesGenericVertexAttributes = true;
    caps.supportsMSAA = true;
    const bool family2 = m_Device->SupportsFeatureSet(1);
    for (int32_t format : {14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        caps.textureFormatSupported[format] = true;
    for (int32_t format = 48; format <= 59; ++format)
        caps.textureFormatSupported[format] = family2;
    for (int32_t format : {9, 10, 11, 12})
        caps.textureFormatSupported[format] = false;
    for (int32_t format : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22})
        caps.renderTextureFormatSupported[format] = true;
    uint32_t samples = 0;
    for (uint32_t count : {2u, 4u, 8u})
        if (m_Device->SupportsTextureSampleCount(count))
            samples |= 1u << count;
    for (uint32_t& mask : caps.msaaSampleMasks)
        mask = samples;
}

void GfxDeviceMetal::ResetCachedState()
{
    GfxDevice::ResetCachedState();
    m_RasterDirty = m_DepthStencilDirty = m_TexturesDirty = true;
    for (int32_t stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        m_BoundVertexBuffers[stream] = nullptr;
        m_BoundVertexOffsets[stream] = -1;
    }
    m_BoundPipeline = nullptr;
    m_StencilReference = -1;
    m_ConstantRing.ForgetBindings();
}

const std::shared_ptr<MetalCommandBuffer>& GfxDeviceMetal::GetMetalCommandBuffer()
{
    if (!m_CommandBuffer)
        m_CommandBuffer = m_Display->GetCommandQueue()->CommandBuffer();
    return m_CommandBuffer;
}

void GfxDeviceMetal::SetMainSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    const bool bound = m_Setup.color[0] == m_BackColor;
    const int32_t width = m_BackColor->width, height = m_BackColor->height;
    CopyIntoBackBuffer(*m_BackColor, m_BackTextures, color);
    CopyIntoBackBuffer(*m_BackDepth, m_BackDepthTextures, depth);
    // A bound back buffer of another size gets its full viewport.
    if (bound && !m_PassOpen && (width != m_BackColor->width || height != m_BackColor->height))
        ApplyRenderTargets(m_Setup);
}

void GfxDeviceMetal::CopyIntoBackBuffer(RenderSurfaceMetal& back, MetalSurfaceTextures& textures, const RenderSurfaceBase* source)
{
    // The back buffer's own pending actions stay (the frame's start asks for a clear).
    const uint8_t isColor = back.isColor;
    const GfxLoadAction load = back.loadAction;
    const GfxStoreAction store = back.invalidateOnLeave;
    if (source != nullptr)
    {
        std::memcpy(static_cast<void*>(&back), source, sizeof(RenderSurfaceBase));
        textures = AsMetalSurface(source)->textures != nullptr ? *AsMetalSurface(source)->textures : MetalSurfaceTextures();
    }
    else
    {
        // Nothing to draw into yet: an empty buffer of the screen's size.
        textures = MetalSurfaceTextures();
        back.width = int32_t(m_Display->GetScreenWidth());
        back.height = int32_t(m_Display->GetScreenHeight());
        back.sampleCount = 1;
    }
    back.isColor = isColor;
    back.loadAction = load;
    back.invalidateOnLeave = store;
    back.isBackBuffer = 1;
    back.dimension = int32_t(TextureDimension::Tex2D);
    back.textures = &textures;
    back.backendFlags = 0;
    back.ownsTextures = 0;
}

void GfxDeviceMetal::BeginFrame()
{
    if (m_LastSetUpFrame != int32_t(m_FrameNumber.load()))
    {
        m_Display->StartFrameRendering();
        SetMainSurfaces(m_Display->GetMainColorBuffer(), m_Display->GetMainDepthBuffer());
        m_LastSetUpFrame = int32_t(m_FrameNumber.load());
    }
    SetInsideFrame(true);
    GetMetalCommandBuffer();
}

void GfxDeviceMetal::PresentToScreen()
{
    EndCurrentEncoder();
    // The displays draw their final blits and present their drawables on the frame's command
    // buffer; a frame whose work a finish already waited for still presents on one of its own,
    // so that the displays and the completed frame number hear of it.
    const bool commands = GetMetalCommandBuffer() != nullptr;
    if (commands)
        m_Display->NotifyPresent(*m_CommandBuffer);
    EndCurrentEncoder();
    ResetCachedState();
    m_Display->EndMainFrameRendering();
    if (commands && m_CommandBuffer)
    {
        std::shared_ptr<std::atomic<int32_t>> completed = m_CompletedFrame;
        const int32_t frame = int32_t(m_FrameNumber.load());
        m_CommandBuffer->AddCompletedHandler([completed, frame](MetalCommandBuffer&) { completed->store(frame); });
        m_CommandBuffer->Commit();
        m_CommandBuffer.reset();
    }
    m_ConstantRing.EndFrame(m_LastCompletedFrame.load());
    StartMetalFrame();
}

void GfxDeviceMetal::StartMetalFrame()
{
    m_FrameNumber.fetch_add(1);
    m_ConstantRing.StartFrame(int32_t(m_FrameNumber.load()), m_LastCompletedFrame.load());
    GetMetalCommandBuffer();
    SetMainSurfaces(m_Display->GetMainColorBuffer(), m_Display->GetMainDepthBuffer());
    for (RenderSurfaceMetal* back : {m_BackColor, m_BackDepth})
    {
        back->loadAction = GfxLoadAction::Clear;
        back->backendFlags &= ~kMetalSurfaceResolved;
    }
    RenderSurfaceSetup setup = {};
    setup.color[0] = m_BackColor;
    setup.depth = m_BackDepth;
    setup.colorCount = 1;
    setup.cubemapFace = -1;
    setup.depthSlice = -1;
    setup.colorLoadActions[0] = GfxLoadAction::Clear;
    setup.depthLoadAction = GfxLoadAction::Clear;
    SetRenderTargets(setup);
}

void GfxDeviceMetal::FinishCommands()
{
    EndCurrentEncoder();
    ResetCachedState();
    CommitAndWait();
}

void GfxDeviceMetal::CommitAndWait()
{
    if (!m_CommandBuffer)
        return;
    if (m_CommandBuffer->IsEmpty())
    {
        m_CommandBuffer->GetQueue().WaitUntilCommittedCompleted();
        return;
    }
    std::shared_ptr<MetalCommandBuffer> commands = std::move(m_CommandBuffer);
    if (commands->Commit())
        commands->WaitUntilCompleted();
}

void* GfxDeviceMetal::GetNativeDevicePointer()
{
    return m_Device.get();
}

DynamicVBO* GfxDeviceMetal::NewDynamicVBO()
{
    return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kDynamicVBOPaged, 4 * 1024 * 1024, 64 * 1024);
}

GfxDevice* CreateGfxDeviceMetal()
{
    if (MetalDisplayFactory factory = GetMetalDisplayFactory())
        return GfxDeviceMetal::Create(factory());
    // The screen the shell sized for the launch (-screen, the player settings).
    return GfxDeviceMetal::Create(MetalHeadlessDisplay::Create(uint32_t(GetShellGLESBackBufferWidth()), uint32_t(GetShellGLESBackBufferHeight())));
}

namespace gfxdevicemetal
{
bool SupportsRenderer(GfxDeviceRenderer renderer)
{
    return renderer == GfxDeviceRenderer::Metal;
}

GfxDevice* Create(GfxDeviceRenderer)
{
    return CreateGfxDeviceMetal();
}
}

// Nothing references the registration: the module's link option asks for its symbol.
extern "C" const bool vornaGfxDeviceBackendMetal =
    RegisterGfxDeviceBackend({"Metal", &gfxdevicemetal::SupportsRenderer, &gfxdevicemetal::Create});
