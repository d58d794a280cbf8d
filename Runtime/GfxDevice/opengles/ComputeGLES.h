// Compute on the GLES device, where the context has compute shaders: compute buffers with their
// hidden counters (which all live in one shared 1 KiB atomic-counter buffer while shaders use
// them), constant buffers, programs and their reflection, dispatches, procedural draws and the
// random-write targets that fragment shaders write. Reads after shader writes are ordered by the
// device state's barrier clock.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DataBufferGLES;
class GfxDeviceGLES;

struct ComputeBufferGLES
{
    DataBufferGLES* data = nullptr;
    uint32_t count = 0;
    uint32_t stride = 0;
    uint32_t type = 0;
    uint64_t writeTime = 0;
    // Buffers of type 0x2 or 0x4 (append and counter buffers) have one.
    DataBufferGLES* counter = nullptr;
    int32_t counterBinding = -1;
    int32_t counterOffset = 0;
    // Its slot in the shared counter buffer (-1 none) and when the counter was last moved or used.
    int32_t counterSlot = -1;
    uint64_t counterTime = 0;
};

class ComputeGLES final : public GfxDeviceCompute
{
public:
    explicit ComputeGLES(GfxDeviceGLES& device) : m_Device(device) {}
    ~ComputeGLES();
    ComputeGLES(const ComputeGLES&) = delete;
    ComputeGLES& operator=(const ComputeGLES&) = delete;

#include "Runtime/GfxDevice/GfxDeviceComputeOverrides.inc"

    // Binds the random-write targets for a draw (the device's PrepareDraw).
    void BindRandomWriteTargets();
    // The texture as an image on the unit; the next draw or dispatch writes it.
    void BindRandomWriteTexture(int32_t unit, TextureID texture);
    // The buffer at the storage binding (kComputeNoBinding: its counter only) with its counter at
    // the atomic-counter binding and byte offset (either negative: none). Unknown ids do nothing.
    void BindComputeBuffer(uint32_t id, int32_t binding, int32_t counterBinding, int32_t counterOffset, bool read,
                           bool write);
    // Hands every buffer back to the pool and forgets the compute buffers and targets: at device
    // teardown, and when the context is lost (before the pool drops its buffers).
    void Destroy();

    const ComputeBufferGLES* FindBuffer(uint32_t id) const;

private:
    ComputeBufferGLES* Find(uint32_t id);
    // A free slot of the shared counter buffer (made on first need) back into its buffer's counter.
    void EvictCounterSlot(int32_t slot);
    void BindCounter(ComputeBufferGLES& buffer, uint32_t id, int32_t binding, int32_t offset);
    void DispatchPrologue(void* program);

    GfxDeviceGLES& m_Device;
    std::map<uint32_t, ComputeBufferGLES> m_Buffers;
    std::map<uint32_t, DataBufferGLES*> m_ConstantBuffers;
    DataBufferGLES* m_SharedCounters = nullptr;
    uint32_t m_CounterSlots[256] = {};
    struct RandomWriteTarget
    {
        TextureID texture;
        uint32_t buffer;
    };
    RandomWriteTarget m_Targets[kMaxComputeRandomWriteTargets] = {};
    int32_t m_HighestTarget = -1;
};
