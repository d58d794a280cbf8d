#include "Runtime/GfxDevice/GfxDevice.h"

GfxDevice::GfxDevice(GfxDeviceRenderer renderer)
{
    m_Caps.renderer = renderer;
}
