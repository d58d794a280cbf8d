// The base answers of the device calls a device need not implement (GfxDeviceCalls.inc marks them
// Base); the base behaviour with more to it is in GfxDevice.cpp and the files beside it.
#include "Runtime/GfxDevice/GfxDevice.h"

#include <type_traits>

// A queued call has no result for its caller to wait for.
#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments)                          \
    static_assert(GfxDeviceCallKind::kind != GfxDeviceCallKind::Queued || std::is_void_v<returnType>, \
                  #name " is queued but returns a value");
// Drops the extra implementation argument and passes the rest on, so one assertion covers this
// form of entry too.
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments)
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_COMPUTE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_COMPUTE_CALL

// Makes the same reset as AfterPluginEvent, so neither side of a plug-in event relies on state
// cached on the other.
void GfxDevice::BeforePluginEvent()
{
    ResetCachedState();
}

void GfxDevice::AfterPluginEvent()
{
    ResetCachedState();
}

int32_t GfxDevice::GetBackendValue(int32_t) const
{
    return 0;
}

// Despite its general name, this writes the hardware tier alone; the other capabilities stay as
// they were.
void GfxDevice::SetCapsValue(int32_t tier)
{
    m_Caps.hardwareTier = tier;
}

void GfxDevice::SetDeviceMode(GfxDeviceMode mode)
{
    m_DeviceMode = mode;
}

void GfxDevice::BlendBarrier()
{
}

// The value stored is the stencil reference bit count, not a flag.
void GfxDevice::SetDeviceFlag(int32_t stencilBits)
{
    m_StencilReferenceBits = stencilBits;
}

// Reads a member of its own, whereas the view matrix comes from the built-in shader values.
const Matrix4x4f& GfxDevice::GetWorldMatrix() const
{
    return m_WorldMatrix;
}

const Matrix4x4f& GfxDevice::GetViewMatrix() const
{
    return m_BuiltinParamValues.matrices[kShaderMatView];
}

// Two projection matrices are kept: this one, and the one in the built-in shader values that
// GetDeviceProjectionMatrix returns. They are separate storage, so code that changes one must
// think of the other.
const Matrix4x4f& GfxDevice::GetProjectionMatrix() const
{
    return m_ProjectionMatrix;
}

const Matrix4x4f& GfxDevice::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.matrices[kShaderMatProj];
}

// Forwards to the copying call, so a back end that implements only ApplyPropertySheetCopy serves
// both.
void GfxDevice::ApplyPropertySheetShared(const ShaderPropertySheet& sheet)
{
    ApplyPropertySheetCopy(sheet);
}

void GfxDevice::SetConstantBufferData(int32_t, uint32_t, const void*)
{
}

GfxBuffer* GfxDevice::NewIndexBuffer()
{
    return nullptr;
}

// With a null buffer ImmediateStart skips the allocation and the write pointer stays null, so
// immediate vertices are dropped when no dynamic VBO is used.
GfxBuffer* GfxDevice::NewVertexBuffer()
{
    return nullptr;
}

void GfxDevice::WriteBufferData(GfxBuffer*, GfxBufferMode, uint32_t, uint32_t, const void*)
{
}

// Null means nothing was mapped. ScheduleGeometryJobs then records no buffer in the slot, so no
// matching EndBufferWrite follows, and the job runs with a null pointer and size 0.
void* GfxDevice::BeginBufferWrite(GfxBuffer*, uint32_t, uint32_t)
{
    return nullptr;
}

void GfxDevice::EndBufferWrite(GfxBuffer*, uint32_t)
{
}

void GfxDevice::FreeBuffer(GfxBuffer*)
{
}

VertexDeclaration* GfxDevice::LookupVertexDeclaration(const VertexChannelLayout&)
{
    return nullptr;
}

void GfxDevice::DrawFromBuffers(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t, VertexDeclaration*, const VertexInputBindings&)
{
}

// Adds to the running counter instead of setting it, so several calls accumulate.
void GfxDevice::AddBatchingStats(int32_t batches)
{
    m_Stats.Counters().addedBatches += batches;
}

void* GfxDevice::CreateGPUSkinPoseBuffer()
{
    return nullptr;
}

void GfxDevice::DeleteGPUSkinPoseBuffer(void*)
{
}

void GfxDevice::SetGpuSkinPoses(void*, const Matrix4x4f*, int32_t)
{
}

void GfxDevice::QueueGpuSkinning(const VertexStreamSource&, GfxBuffer*, void*, GfxBuffer*, int32_t, int32_t, uint32_t, bool)
{
}

void GfxDevice::CopyDepthToTexture(RenderSurfaceBase*, TextureID)
{
}

void GfxDevice::MarkCurrentTargetRestoreExpected()
{
}

void GfxDevice::MarkRestoreExpected(RenderSurfaceBase*)
{
}

RenderSurfaceBase* GfxDevice::GetMainColorSurface() const
{
    return m_MainColorSurface;
}

RenderSurfaceBase* GfxDevice::GetMainDepthSurface() const
{
    return m_MainDepthSurface;
}

void GfxDevice::ShareSurfaceStorage(RenderSurfaceBase*, TextureID)
{
}

void GfxDevice::ReleaseTextureId(TextureID)
{
}

void GfxDevice::CreateArrayTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t,
                                           GfxTextureFormat, int32_t)
{
}

void GfxDevice::CopyTexture(TextureID, TextureID)
{
}

void GfxDevice::CopyTextureElement(TextureID, int32_t, int32_t, TextureID, int32_t, int32_t)
{
}

void GfxDevice::CopyTextureRegion(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, TextureID, int32_t, int32_t, int32_t, int32_t)
{
}

// Answers ones rather than zeros, so a caller may divide by either field although no storage is
// made.
GfxDevice::SparseTextureInfo GfxDevice::CreateSparseTextureStorage(TextureID, int32_t, int32_t, GfxTextureFormat,
                                                                  int32_t, uint32_t)
{
    return SparseTextureInfo{1, 1};
}

void GfxDevice::UpdateSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const void*, uint32_t)
{
}

// WaitForPendingJobs calls this whenever graphics jobs are enabled, so it has to be callable on a
// device with nothing to flush.
void GfxDevice::FlushVertexDeclarations()
{
}

void GfxDevice::PresentFrame()
{
    PresentToScreen();
}

bool GfxDevice::TryRecoverDevice()
{
    return true;
}

void GfxDevice::ResetDynamicResources()
{
}

void GfxDevice::FlushCommands()
{
}

// Goes with the empty WaitOnCPUFence: waiting on the 0 returned here comes back at once. A back
// end that issues real fences has to override the issuing and waiting calls together.
uint32_t GfxDevice::IssueCPUFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextCPUFence()
{
    return 0;
}

void GfxDevice::WaitOnCPUFence(uint32_t)
{
}

void GfxDevice::TakeContextOwnership()
{
}

void GfxDevice::GiveUpContextOwnership()
{
}

void GfxDevice::OnFrameHook()
{
}

void GfxDevice::ResetStateForContext()
{
}

void GfxDevice::StatsReset()
{
    m_Stats.Reset();
}

// There is one saved set, so a second save overwrites the first and save/restore pairs cannot be
// nested.
void GfxDevice::StatsSave()
{
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::StatsRestore()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

void GfxDevice::StatsSync()
{
}

void GfxDevice::SetTextureDebugLabel(TextureID, const char*)
{
}

void GfxDevice::SetSurfaceDebugLabel(RenderSurfaceBase*, const char*)
{
}

void GfxDevice::SetBufferDebugLabel(GfxBuffer*, const char*)
{
}

void GfxDevice::SetGpuProgramDebugLabel(GpuProgram*, const char*)
{
}

void GfxDevice::WakeRenderThread()
{
}

GfxRenderTextureFormat GfxDevice::GetDefaultRenderTextureFormat() const
{
    return GfxRenderTextureFormat::ARGB32;
}

// Half-float channels keep values above 1, which the ARGB32 default would clamp.
GfxRenderTextureFormat GfxDevice::GetDefaultHDRRenderTextureFormat() const
{
    return GfxRenderTextureFormat::ARGBHalf;
}

void* GfxDevice::GetNativeDevicePointer()
{
    return nullptr;
}

void* GfxDevice::GetNativeTexturePointer(TextureID)
{
    return nullptr;
}

// Hands back the argument itself, null included, so the result is the same object and not a new
// reference to release.
RenderSurfaceBase* GfxDevice::GetBackendSurface(RenderSurfaceBase* surface)
{
    return surface;
}

void GfxDevice::ReleaseComputeBufferId(uint32_t)
{
}



























bool GfxDevice::IsReady() const
{
    return true;
}

int32_t GfxDevice::GetPresentedFrameCount() const
{
    return 0;
}

int32_t GfxDevice::GetReservedValue() const
{
    return 0;
}

int32_t GfxDevice::SetActiveDisplay(int32_t)
{
    return 0;
}

bool GfxDevice::NeedsJobSync() const
{
    return false;
}

GfxDeviceCompute* GfxDevice::GetCompute()
{
    return nullptr;
}

GfxDeviceStereo* GfxDevice::GetStereo()
{
    return nullptr;
}
