#include "Runtime/GfxDevice/null/GfxDeviceNull.h"

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/Memory/Allocation.h"

GfxDeviceNull::GfxDeviceNull() : GfxDeviceNull(kGfxRendererNull)
{
}

GfxDeviceNull::GfxDeviceNull(GfxDeviceRenderer renderer) : GfxDevice(renderer)
{
    m_Caps.rendererString = "Null Device";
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
