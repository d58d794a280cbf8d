/*
 * Answers the device interface without touching a GPU: drawing, state and texture calls do
 * nothing, creators of state objects return null and readbacks return false. The little it keeps
 * is the sRGB-write flag and the viewport, whose getters give back what was set, and the base's
 * inside-frame flag. Construction marks the device ready and then announces it; destruction
 * announces the shutdown and then releases the base's data. A registration at the end offers the
 * device under the name Null.
 */
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceFactory.h"
#include "Runtime/Memory/Allocation.h"

GfxDeviceNull::GfxDeviceNull() : GfxDeviceNull(GfxDeviceRenderer::Null)
{
}

// The renderer goes to the base and into the event, so a derived device is announced as the
// renderer it stands in for.
GfxDeviceNull::GfxDeviceNull(GfxDeviceRenderer renderer) : GfxDevice(renderer)
{
    m_Caps.rendererString = "Null Device";
    // It draws nothing, but takes the textures a real device takes: a font's glyph cache grows
    // to the size the game's texts need, which the default of 256 texels refused with an error.
    m_Caps.maxTextureSize = 4096;
    m_Caps.maxCubeMapSize = 4096;
    SetDeviceReady(true);
    // Sent last, so callbacks run when the limits are set and the device is marked ready.
    GfxDeviceEventCallbacks::Invoke(renderer, kGfxDeviceEventInitialize);
}

GfxDeviceNull::~GfxDeviceNull()
{
    // Sent first, so callbacks run while the dynamic VBO and the immediate data still exist.
    GfxDeviceEventCallbacks::Invoke(GetRenderer(), kGfxDeviceEventShutdown);
    ReleaseDynamicVBOObject();
    DestroyImmediateData();
}

// Over the null buffers every chunk request fails, so nothing is ever written.
DynamicVBO* GfxDeviceNull::NewDynamicVBO()
{
    return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kDynamicVBOBufferPerChunk, 0, 0);
}

void GfxDeviceNull::Clear(GfxClearFlags, const float*, float, int32_t)
{
}

DeviceBlendState* GfxDeviceNull::CreateBlendState(const BlendStateDesc&)
{
    // Null stands for every blend, depth, stencil and raster state here. The matching Set calls
    // ignore their argument, so it is never dereferenced by this device.
    return nullptr;
}

DeviceDepthState* GfxDeviceNull::CreateDepthState(const DepthStateDesc&)
{
    return nullptr;
}

DeviceStencilState* GfxDeviceNull::CreateStencilState(const StencilStateDesc&)
{
    return nullptr;
}

DeviceRasterState* GfxDeviceNull::CreateRasterState(const RasterStateDesc&)
{
    return nullptr;
}

void GfxDeviceNull::SetBlendState(const DeviceBlendState*)
{
}

void GfxDeviceNull::SetRasterState(const DeviceRasterState*)
{
}

void GfxDeviceNull::SetDepthState(const DeviceDepthState*)
{
}

void GfxDeviceNull::SetStencilState(const DeviceStencilState*, int32_t)
{
}

void GfxDeviceNull::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
}

bool GfxDeviceNull::GetSRGBWrite() const
{
    return m_SRGBWrite;
}

void GfxDeviceNull::SetUserFrontFaceFlip(bool)
{
}

void GfxDeviceNull::SetCullModeOverride(GfxCullMode)
{
}

void GfxDeviceNull::SetWireframe(bool)
{
}

bool GfxDeviceNull::GetWireframe() const
{
    return false;
}

void GfxDeviceNull::SetWindingFlip(bool)
{
}

void GfxDeviceNull::SetViewport(const GfxRectInt& rect)
{
    m_Viewport = rect;
}

GfxRectInt GfxDeviceNull::GetViewport() const
{
    return m_Viewport;
}

void GfxDeviceNull::SetScissorRect(const GfxRectInt&)
{
}

void GfxDeviceNull::DisableScissor()
{
}

bool GfxDeviceNull::IsScissorEnabled() const
{
    // Stays false even after SetScissorRect, which keeps nothing; GetScissorRect likewise answers
    // an empty rectangle.
    return false;
}

GfxRectInt GfxDeviceNull::GetScissorRect() const
{
    return GfxRectInt{0, 0, 0, 0};
}

void GfxDeviceNull::BindTexture(ShaderStage, int32_t, const GfxTextureBinding*)
{
}

void GfxDeviceNull::SetSamplerState(TextureID, TextureFilterMode, TextureWrapMode, int32_t, float)
{
}

void GfxDeviceNull::ApplyPropertySheetCopy(const ShaderPropertySheet&)
{
}

void GfxDeviceNull::SetShadersMainThread(const GpuProgramStageBindings&)
{
}

bool GfxDeviceNull::HasProgramAtStage(ShaderStage) const
{
    // SetShadersMainThread drops its bindings, so no stage ever has a program.
    return false;
}

void GfxDeviceNull::DestroySubProgram(ShaderSubProgram* subProgram)
{
    // Unlike its neighbours this call does real work: a subprogram is an object in memory even
    // when nothing is drawn with it.
    DeleteShaderSubProgram(subProgram);
}

void GfxDeviceNull::SetRenderTargets(const RenderSurfaceSetup&)
{
}

void GfxDeviceNull::ResolveMultisampledColor(RenderSurfaceBase*, RenderSurfaceBase*)
{
}

// The surface pointer comes by reference and is left as it was.
void GfxDeviceNull::DiscardContents(RenderSurfaceBase*&)
{
}

RenderSurfaceBase* GfxDeviceNull::GetBoundColorSurface(int32_t) const
{
    // SetRenderTargets records nothing, so there is no surface to report: null here and for depth,
    // and a count of 0.
    return nullptr;
}

RenderSurfaceBase* GfxDeviceNull::GetBoundDepthSurface() const
{
    return nullptr;
}

int32_t GfxDeviceNull::GetBoundColorSurfaceCount() const
{
    return 0;
}

size_t GfxDeviceNull::GetRenderSurfaceSize(bool) const
{
    // No back-end fields are added to the record, so colour and depth surfaces both take just the
    // base size.
    return sizeof(RenderSurfaceBase);
}

bool GfxDeviceNull::CreateColorSurfaceBackend(RenderSurfaceBase*, GfxRenderTextureFormat)
{
    // Reports success although no storage is made; false would tell the caller that the surface
    // could not be created.
    return true;
}

bool GfxDeviceNull::CreateDepthSurfaceBackend(RenderSurfaceBase*, GfxDepthFormat)
{
    return true;
}

void GfxDeviceNull::DestroySurfaceBackend(RenderSurfaceBase*)
{
}

void GfxDeviceNull::SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t, uint32_t)
{
}

// The data is not read and no native texture is made for the id, which holds for the cube map and
// volume versions too.
void GfxDeviceNull::CreateTexture2DWithData(TextureID, const void*, uint32_t, int32_t, int32_t, GfxTextureFormat,
                                            int32_t, GfxTextureUploadFlags)
{
}

void GfxDeviceNull::UpdateTextureRegion2D(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, const void*, uint32_t,
                                          GfxTextureFormat)
{
}

void GfxDeviceNull::CreateCubemapWithData(TextureID, const void*, uint32_t, int32_t, GfxTextureFormat, int32_t,
                                          GfxTextureUploadFlags)
{
}

void GfxDeviceNull::CreateVolumeTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t,
                                                GfxTextureFormat, int32_t)
{
}

void GfxDeviceNull::DestroyTexture(TextureID)
{
}

// Direct devices always have an active frame.
bool GfxDeviceNull::IsFrameActive() const
{
    return true;
}

void GfxDeviceNull::BeginFrame()
{
    // Only the base's flag changes; IsFrameActive does not consult it and stays true outside a
    // BeginFrame and EndFrame pair.
    SetInsideFrame(true);
}

void GfxDeviceNull::EndFrame()
{
    SetInsideFrame(false);
}

void GfxDeviceNull::PresentToScreen()
{
}

bool GfxDeviceNull::IsDeviceUsable() const
{
    return true;
}

void GfxDeviceNull::FinishCommands()
{
}

bool GfxDeviceNull::CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*)
{
    // The buffer is left untouched, so on false the caller must not take its contents for pixels.
    return false;
}

bool GfxDeviceNull::ReadPixelsToImage(ImageReference&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

bool GfxDeviceNull::CopyFrameToRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

void GfxDeviceNull::PrepareDraw()
{
}

void GfxDeviceNull::RecreateAfterContextLoss()
{
}

namespace gfxdevicenull
{
// The player runs headless on the null renderer.
bool SupportsRenderer(GfxDeviceRenderer renderer)
{
    return renderer == GfxDeviceRenderer::Null;
}

GfxDevice* Create(GfxDeviceRenderer)
{
    // The argument can be ignored: SupportsRenderer accepts only Null, which is also what the
    // default constructor passes on.
    return VORNA_NEW(GfxDeviceNull, kMemGfxDevice)();
}
}

// Nothing references the registration: the module's link option asks for its symbol, so every
// program that links the module keeps it and registers.
extern "C" const bool vornaGfxDeviceBackendNull =
    RegisterGfxDeviceBackend({"Null", &gfxdevicenull::SupportsRenderer, &gfxdevicenull::Create});
