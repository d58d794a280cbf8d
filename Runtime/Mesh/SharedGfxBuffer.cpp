#include "Runtime/Mesh/SharedGfxBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

SharedGfxBuffer::~SharedGfxBuffer()
{
    GfxDevice* device = CurrentGfxDevice();
    if (m_Buffer != nullptr && device != nullptr)
        device->FreeBuffer(m_Buffer);
}
