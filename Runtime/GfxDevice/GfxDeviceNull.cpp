#include "Runtime/GfxDevice/GfxDeviceNull.h"

GfxDeviceNull::GfxDeviceNull() : GfxDevice(kGfxRendererNull)
{
    m_Caps.rendererName = "Null Device";
}
