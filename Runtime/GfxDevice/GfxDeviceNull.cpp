/*
 * Labels the null device before announcing its initialization; the destructor body announces
 * shutdown while the base device still exists.
 */
#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"

GfxDeviceNull::GfxDeviceNull() : GfxDevice(kGfxRendererNull)
{
    m_Caps.rendererName = "Null Device";
    GfxDeviceEventCallbacks::Invoke(kGfxRendererNull, kGfxDeviceEventInitialize);
}

GfxDeviceNull::~GfxDeviceNull()
{
    GfxDeviceEventCallbacks::Invoke(kGfxRendererNull, kGfxDeviceEventShutdown);
}
