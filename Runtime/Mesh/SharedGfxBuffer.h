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

    // A holder with a fresh device buffer of a new vertex buffer; null without a device.
    static SharedGfxBuffer* CreateVertexBuffer();
    // The buffer itself when nobody else holds it; otherwise a new buffer of the same kind
    // (contents not copied: the caller rewrites it whole) and the old reference released.
    static SharedGfxBuffer* MakeUnique(SharedGfxBuffer* buffer);

private:
    GfxBuffer* m_Buffer;
};
