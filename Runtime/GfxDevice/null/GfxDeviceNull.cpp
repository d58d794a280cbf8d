#include "Runtime/GfxDevice/null/GfxDeviceNull.h"

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceFactory.h"
#include "Runtime/Memory/Allocation.h"

GfxDeviceNull::GfxDeviceNull() : GfxDeviceNull(GfxDeviceRenderer::Null)
{
}

GfxDeviceNull::GfxDeviceNull(GfxDeviceRenderer renderer) : GfxDevice(renderer)
{
    m_Caps.rendererString = "Null Device";
    // It draws nothing, but takes the textures a real device takes: a font's glyph cache grows
    // to the size the game's texts need, which the default of 256 texels refused with an error.
    m_Caps.maxTextureSize = 4096;
    m_Caps.maxCubeMapSize = 4096;
    SetDeviceReady(true);
    GfxDeviceEventCallbacks::Invoke(renderer, kGfxDeviceEventInitialize);
}

GfxDeviceNull::~GfxDeviceNull()
{
    GfxDeviceEventCallbacks::Invoke(GetRenderer(), kGfxDeviceEventShutdown);
    ReleaseDynamicVBOObject();
    DestroyImmediateData();
}

DynamicVBO* GfxDeviceNull::NewDynamicVBO()
{
    return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kDynamicVBOBufferPerChunk, 0, 0);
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
    return VORNA_NEW(GfxDeviceNull, kMemGfxDevice)();
}
}

// Nothing references the registration: the module's link option asks for its symbol, so every
// program that links the module keeps it and registers.
extern "C" const bool vornaGfxDeviceBackendNull =
    RegisterGfxDeviceBackend({"Null", &gfxdevicenull::SupportsRenderer, &gfxdevicenull::Create});
