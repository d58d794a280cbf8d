// A device buffer shared by reference count between the renderer that fills it (skinned
// vertices) and the render nodes that draw from it. Made with VORNA_NEW under kMemGeometry and
// released under the same label; the last release frees the device buffer.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class SharedGfxBuffer : public ThreadSharedObject
{
public:
    explicit SharedGfxBuffer(GfxBuffer* buffer) : m_Buffer(buffer) {}
    ~SharedGfxBuffer() override;

    GfxBuffer* GetBuffer() const { return m_Buffer; }

private:
    GfxBuffer* m_Buffer;
};
