/*
 * Starts, runs and tears down the OpenGL ES device, passing the engine's state calls to GL through
 * one API object, a state cache and a framebuffer tracker per context. CreateGfxDeviceGLES picks
 * the context level, and InitializeContext makes the context current, checks the core functions
 * and only then fills the caches. State setters go to m_State, while clears, viewport and scissor
 * go to the current context's tracker, which binds targets late. ResetCachedState is the shared
 * way back to a known state after start-up, plug-in events and recovery. After a context loss,
 * caches are emptied and shaders reloaded.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace devicegles
{
const char* const kPluginErrorPrefix = "OPENGL NATIVE PLUG-IN ERROR";
const char* const kPluginErrorFile = "Runtime/GfxDevice/opengles/GfxDeviceGLES";

void LogInitFailure(const char* what)
{
    LogMessage(FormatString("GLES: the device cannot start: %s", what).c_str(), 0, __FILE__, __LINE__, kLogModeError);
}
}

GfxDeviceGLES::GfxDeviceGLES() : GfxThreadableDevice(GfxDeviceRenderer::OpenGLES3x), m_State(m_Api)
{
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // m_Initialized is set only once the core functions were found, so a device that failed to
    // start skips the whole teardown, including the shutdown event.
    if (!m_Initialized)
        return;
    // The GL deletions below need a current context, and plug-ins get the shutdown event while the
    // device's objects still exist.
    MakeMainGLESContextCurrent();
    GfxDeviceEventCallbacks::Invoke(GetRenderer(), kGfxDeviceEventShutdown);
    DestroyImmediateData();
    m_Declarations.Clear();
    SetGlslGpuProgramFactory(nullptr);
    m_ConstantBuffers.Clear();
    ReleaseDynamicVBO();
    m_Compute.Destroy();
    ReleaseTransformFeedbackSkinning(&m_Api);
    BufferManagerGLES::Destroy();
    DestroyFramebuffers();
    if (GLES::GetCapsGLES().hasSamplerObjects)
        m_State.Destroy();
    // The context records go after the framebuffers, state and buffers released above.
    m_Contexts.Destroy(m_Api);
    // The global API pointer is cleared only while it still points at this device's API, so one
    // set by another device survives.
    if (GLES::GetCurrentApi() == &m_Api)
        GLES::SetCurrentApi(nullptr);
}

bool GfxDeviceGLES::InitializeContext(int32_t level)
{
    ContextLevel contextLevel = (ContextLevel)level;
    m_Level = contextLevel;
    // The shell is asked for a major version only: kGLES20 gives 2, and every other level gives 3,
    // desktop core levels included.
    if (!SetupGLESContextFromShell(contextLevel == kGLES20 ? 2 : 3))
    {
        devicegles::LogInitFailure("the shell has no OpenGL ES context to make current");
        return false;
    }
    const GfxDeviceRenderer renderer = GLES::RendererForContextLevel(contextLevel);
    // A level without a renderer of its own leaves the renderer already in the caps.
    if (renderer != GfxDeviceRenderer::Null)
        m_Caps.renderer = renderer;

    m_Api.Init(m_Caps, contextLevel);
    m_Level = contextLevel;
    if (const char* missing = m_Api.FindMissingCoreFunction(contextLevel))
    {
        devicegles::LogInitFailure(FormatString("the driver has no %s", missing).c_str());
        // The destructor returns early for a device that failed here, so the global API pointer
        // has to be cleared now or it would dangle once the device is deleted.
        GLES::SetCurrentApi(nullptr);
        return false;
    }
    m_Initialized = true;
    SetGlslGpuProgramFactory(&CreateGlslGpuProgramGLES);
    ApplyCapsToImmediateMode();
    // A context record has to be current before ResetCachedState below, which otherwise leaves out
    // the framebuffer tracker.
    ResetStateForContext(ContextManagerGLES::kMasterContext);

    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    PrintConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device ; Context level %s ; Context handle %d\n",
                 GLES::IsESLevel(contextLevel) ? " ES " : " ", g.glMajorVersion, g.glMinorVersion,
                 GLES::GetContextLevelName(contextLevel), (int)GetCurrentNativeGLESContext());
    ResetCachedState();
    m_DepthBias = 0.0f;
    m_SlopeDepthBias = 0.0f;
    SetDeviceReady(true);
    // Sent last, so plug-ins meet a device that is already marked ready and has its caches reset.
    GfxDeviceEventCallbacks::Invoke(GetRenderer(), kGfxDeviceEventInitialize);
    return true;
}

void GfxDeviceGLES::ResetStateForContext(uint64_t nativeContext)
{
    // This comes first because GetFramebuffer below returns the tracker of whichever context is
    // current.
    m_Contexts.MakeCurrent(m_Api, nativeContext);
    m_State.InvalidateTextureUnits(&m_Contexts);
    GeneratePendingMipmaps();
    GetFramebuffer().ResetForContext();
}

void GfxDeviceGLES::ResetCachedState()
{
    GfxDevice::ResetCachedState();
    // With all three bits set, the next matrix upload cannot skip a matrix as unchanged.
    m_State.matrixDirty = DeviceStateGLES::kMatrixWorldDirty | DeviceStateGLES::kMatrixViewDirty |
                          DeviceStateGLES::kMatrixProjectionDirty;
    m_State.InvalidateTextureUnits(&m_Contexts);
    m_State.ApplyFrontFace(m_UserFrontFaceFlip);
    // The tracker belongs to a context, so without a current one there is nothing to mark.
    if (m_Contexts.GetCurrent() != nullptr)
        GetFramebuffer().MarkExternalChange();
}

void GfxDeviceGLES::BeforePluginEvent()
{
    // Target binding is deferred, so without this the plug-in would draw into the previously bound
    // framebuffer instead of the pending one.
    GetFramebuffer().Prepare();
    GLES::CheckErrors(m_Api, devicegles::kPluginErrorPrefix, devicegles::kPluginErrorFile, 265);
}

void GfxDeviceGLES::AfterPluginEvent()
{
    GLES::CheckErrors(m_Api, devicegles::kPluginErrorPrefix, devicegles::kPluginErrorFile, 270);
    // The plug-in may have changed any GL state, so cached values can no longer be used to skip
    // calls.
    ResetCachedState();
}

void GfxDeviceGLES::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    GetFramebuffer().Clear(flags, color, depth, stencil);
}

void GfxDeviceGLES::BlendBarrier()
{
    // Coherent advanced blending orders overlapping draws itself, so the barrier is issued only
    // for the non-coherent kind and only if the driver has the function.
    if (m_Caps.supportsAdvancedBlendOps && !m_Caps.supportsAdvancedBlendCoherent && m_Api.glBlendBarrier != nullptr)
        m_Api.glBlendBarrier();
}

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const BlendStateDesc& desc)
{
    // The state cache keeps the interned object and hands it out as const; the cast only fits the
    // interface's return type.
    return const_cast<DeviceBlendState*>(m_State.InternBlend(desc));
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const DepthStateDesc& desc)
{
    return const_cast<DeviceDepthState*>(m_State.InternDepth(desc));
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const StencilStateDesc& desc)
{
    return const_cast<DeviceStencilState*>(m_State.InternStencil(desc));
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const RasterStateDesc& desc)
{
    return const_cast<DeviceRasterState*>(m_State.InternRaster(desc));
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    // The state is applied together with whether colour surface 0 lacks storage; no bound surface
    // counts as having storage. SetDepthState does the same with the depth surface.
    const RenderSurfaceBase* color = GetBoundColorSurface(0);
    m_State.ApplyBlendState(state, color != nullptr && color->HasFlag(RenderSurfaceFlags::NoStorage));
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    const RenderSurfaceBase* depth = GetBoundDepthSurface();
    m_State.ApplyDepthState(state, depth != nullptr && depth->HasFlag(RenderSurfaceFlags::NoStorage));
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int32_t reference)
{
    m_State.ApplyStencilState(state, reference);
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    // Depth bias and forced cull mode are combined with the state on each apply, so changing one
    // of them takes effect only when the state is applied again.
    m_State.ApplyRasterState(state, m_DepthBias, m_SlopeDepthBias, m_ForcedCullMode);
}

void GfxDeviceGLES::ApplyRequestedRasterState()
{
    SetRasterState(m_State.GetRequestedRaster());
}

void GfxDeviceGLES::SetCullModeOverride(GfxCullMode cullMode)
{
    if (cullMode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = cullMode;
    // Applies the last requested raster state again so that the new cull mode reaches GL without
    // waiting for the next SetRasterState.
    ApplyRequestedRasterState();
}

void GfxDeviceGLES::SetUserFrontFaceFlip(bool flip)
{
    if (flip == m_UserFrontFaceFlip)
        return;
    m_UserFrontFaceFlip = flip;
    m_State.ApplyFrontFace(m_UserFrontFaceFlip);
    if (m_Contexts.GetCurrent() != nullptr)
        GetFramebuffer().MarkExternalChange();
}

void GfxDeviceGLES::SetWindingFlip(bool flip)
{
    if (flip == m_State.GetWindingFlip())
        return;
    // ApplyFrontFace is passed only the user flip, so the winding flip must be stored in m_State
    // before the call.
    m_State.SetWindingFlip(flip);
    m_State.ApplyFrontFace(m_UserFrontFaceFlip);
    if (m_Contexts.GetCurrent() != nullptr)
        GetFramebuffer().MarkExternalChange();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    m_State.matrixDirty |= DeviceStateGLES::kMatrixWorldDirty;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetViewMatrix(matrix);
    // A new view marks the world bit too, whereas a new world or projection matrix marks only its
    // own.
    m_State.matrixDirty |= DeviceStateGLES::kMatrixWorldDirty | DeviceStateGLES::kMatrixViewDirty;
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
    m_State.matrixDirty |= DeviceStateGLES::kMatrixProjectionDirty;
}

void GfxDeviceGLES::SetViewport(const GfxRectInt& rect)
{
    // The copy in m_State answers GetViewport at once, while the tracker sends the rectangle to GL
    // later.
    m_State.viewport = rect;
    GetFramebuffer().SetViewport(rect);
}

void GfxDeviceGLES::SetScissorRect(const GfxRectInt& rect)
{
    // The capability is switched only on the change from disabled to enabled; the rectangle is
    // passed on every time.
    if (!m_State.scissorEnabled)
        m_Api.SetCapability(kGLESCapScissorTest, true);
    m_State.scissorEnabled = true;
    m_State.scissor = rect;
    GetFramebuffer().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_Api.SetCapability(kGLESCapScissorTest, false);
    // The rectangle stays in m_State, so GetScissorRect still returns the last one while the test
    // is off.
    m_State.scissorEnabled = false;
}

void GfxDeviceGLES::SetConstantBufferData(int32_t nameID, uint32_t size, const void* data)
{
    m_ConstantBuffers.Add(nameID, size, data);
}

void GfxDeviceGLES::SetBackendSwitch(bool lineSmooth)
{
    if (GLES::GetCapsGLES().hasPolygonMode)
        m_Api.SetCapability(kGLESCapLineSmooth, lineSmooth);
}

void GfxDeviceGLES::BeginFrame()
{
    SetInsideFrame(true);
    // Each frame starts on the default target, whatever set-up the previous frame ended with.
    GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, true);
}

void GfxDeviceGLES::EndFrame()
{
    BufferManagerGLES::Get().AdvanceFrame();
    SetInsideFrame(false);
}

void GfxDeviceGLES::PresentToScreen()
{
    NotifyPresent();
}

bool GfxDeviceGLES::TryRecoverDevice()
{
    bool recreated = false;
    // False means the context is still unusable, and the caches stay untouched. If it survived,
    // recreated stays false and only the cached state is reset.
    if (!CheckShellGLESContext(&recreated))
        return false;
    if (recreated)
        RecreateAfterContextLoss();
    ResetCachedState();
    return true;
}

void GfxDeviceGLES::TakeContextOwnership()
{
    MakeMainGLESContextCurrent();
}

void GfxDeviceGLES::GiveUpContextOwnership()
{
    // Flushing needs a current context, so pending commands are submitted before this thread lets
    // go of it.
    m_Api.Flush(0);
    ClearCurrentGLESContext();
}

void GfxDeviceGLES::RecreateAfterContextLoss()
{
    // The constant buffers' GL buffers died with the context: their entries go too, and the
    // programs declare them again when the shaders reload.
    m_ConstantBuffers.Clear();
    m_Compute.Destroy();
    // The destructor passes &m_Api here; null is passed because the GL objects died with the
    // context and their names must not be deleted in the new one.
    ReleaseTransformFeedbackSkinning(nullptr);
    BufferManagerGLES::ForgetAll();
    ReleaseDynamicVBO();
    ReloadAllShaders(7);
    // The trackers are reached through the context records, so their caches are cleared before
    // ForgetAll. A context that never used its tracker has none and is skipped.
    m_Contexts.ForEachContext([](GfxContextGLES& context) {
        if (context.framebuffer != nullptr)
            context.framebuffer->ClearCache();
    });
    m_Contexts.ForgetAll(m_Api);
    ResetCachedState();
}

GfxRenderTextureFormat GfxDeviceGLES::GetDefaultRenderTextureFormat() const
{
    return GLES::GetCapsGLES().defaultRenderTextureFormat;
}

GfxRenderTextureFormat GfxDeviceGLES::GetDefaultHDRRenderTextureFormat() const
{
    constexpr GfxRenderTextureFormat kHDR = GfxRenderTextureFormat::ARGBHalf;
    // The support table is indexed by the format's enum value; without ARGBHalf support, HDR
    // targets fall back to the ordinary default format.
    return m_Caps.renderTextureFormatSupported[int32_t(kHDR)] ? kHDR : GetDefaultRenderTextureFormat();
}

DynamicVBO* GfxDeviceGLES::NewDynamicVBO()
{
    return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kDynamicVBOBufferPerChunk, 0, 0);
}

GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer)
{
    const ContextLevel level = GLES::ContextLevelForRenderer(renderer, GetRenderingAPIFromShell());
    GfxDeviceGLES* device = VORNA_NEW(GfxDeviceGLES, kMemGfxDevice)();
    if (!device->InitializeContext(level))
    {
        // The destructor's early return makes this work for a device that never finished starting.
        VORNA_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}
