/*
 * Keeps compute and constant buffers by id on top of pooled GL buffers, binds them with textures
 * and random-write targets, and launches dispatches and procedural draws. Writing to a buffer the
 * GPU still uses swaps in another pooled one, so an id stays stable while its GL name changes.
 * Binding marks the barriers that earlier shader writes call for, and DispatchPrologue issues
 * them, so resources have to be bound before the dispatch. A counter's current value lives either
 * in its own 4-byte buffer or in a slot of the shared one; m_CounterSlots and counterSlot together
 * tell which.
 */
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    // The two usages choose the pool's free list, so a released buffer is only reused for the same
    // usage.
    kUsageCompute = 9,
    kUsageAtomicCounter = 10,
    kSharedCounterBytes = 1024,
    // 1024 / 4 = 256 slots, which has to stay equal to the length of m_CounterSlots, because a
    // slot number indexes that array directly.
    kCounterSlots = kSharedCounterBytes / 4,
    // The type values are bits and are tested with a mask, so one buffer can carry several of
    // them.
    kTypeAppend = 0x2,
    kTypeCounter = 0x4,
    kTypeIndirectArguments = 0x100,
};

using Barriers = MemoryBarriersGLES;

// Takes the pointer by reference and clears it, so a second release of the same field does
// nothing. The buffer goes back to the pool and is not deleted here.
void ReleaseBuffer(DataBufferGLES*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}
} // namespace

// The destructor hands nothing back to the pool. That is the work of Destroy, which has to run
// while the pool still exists.
ComputeGLES::~ComputeGLES() = default;

// The pointer stays valid while other buffers are added, since map nodes do not move, but not past
// the deletion of this id. Id 0 is never stored, so looking it up gives null.
ComputeBufferGLES* ComputeGLES::Find(uint32_t id)
{
    auto found = m_Buffers.find(id);
    return found != m_Buffers.end() ? &found->second : nullptr;
}

const ComputeBufferGLES* ComputeGLES::FindBuffer(uint32_t id) const
{
    auto found = m_Buffers.find(id);
    return found != m_Buffers.end() ? &found->second : nullptr;
}

// An id that is 0 or already taken is ignored, which keeps 0 free to mean "no buffer" in the
// counter slots and the random-write targets.
void ComputeGLES::NewComputeBuffer(uint32_t id, uint32_t count, uint32_t stride, const void* data, uint32_t type)
{
    if (id == 0 || m_Buffers.count(id) != 0)
        return;
    // The product is formed in 64 bits: 65536 elements of 65536 bytes would wrap to 0 in 32 bits.
    // The upper limit is the largest int32_t, the type in which the pool takes sizes.
    const uint64_t size = uint64_t(count) * stride;
    if (size == 0 || size > 0x7FFFFFFFu)
    {
        ErrorStringMsg("Compute buffer of %u elements of %u bytes cannot be created", count, stride);
        return;
    }
    ComputeBufferGLES& buffer = m_Buffers[id];
    buffer.count = count;
    buffer.stride = stride;
    buffer.type = type;
    buffer.data = BufferManagerGLES::Get().AcquireBuffer(int32_t(size), kUsageCompute, true);
    buffer.data->EnsureStorage(int32_t(size));
    if ((type & (kTypeAppend | kTypeCounter)) != 0)
    {
        buffer.counter = BufferManagerGLES::Get().AcquireBuffer(4, kUsageCompute, true);
        // The pooled buffer may have served another owner, so the count is set to zero explicitly.
        const uint32_t zero = 0;
        buffer.counter->Upload(0, 4, &zero);
    }
    // WriteComputeBuffer looks the id up again, so the entry must already be in the map with its
    // storage in place.
    if (data != nullptr)
        WriteComputeBuffer(id, data, uint32_t(size));
}

void ComputeGLES::DeleteComputeBuffer(uint32_t id)
{
    auto found = m_Buffers.find(id);
    if (found == m_Buffers.end())
        return;
    ComputeBufferGLES& buffer = found->second;
    ReleaseBuffer(buffer.data);
    ReleaseBuffer(buffer.counter);
    // The slot must not keep the id of a deleted buffer: if the id were used again, BindCounter
    // would take the slot as already holding the new buffer's counter and would not copy its value
    // in.
    if (buffer.counterSlot >= 0 && m_CounterSlots[buffer.counterSlot] == id)
        m_CounterSlots[buffer.counterSlot] = 0;
    m_Buffers.erase(found);
}

// Writes from byte 0. A null source, a zero size or an unknown id leaves the buffer as it was.
void ComputeGLES::WriteComputeBuffer(uint32_t id, const void* data, uint32_t size)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || data == nullptr || size == 0 || size > 0x7FFFFFFFu)
        return;
    Barriers& barriers = m_Device.GetState().GetBarriers();
    // Data the GPU may still read is never overwritten: a fresh buffer takes the write.
    if (buffer->data->IsInUse() || uint32_t(buffer->data->GetSize()) < size)
    {
        // The old buffer is released first and waits in the pool until the GPU is done with it.
        // The replacement has no earlier shader writes to order against, so only the other branch
        // needs a barrier.
        ReleaseBuffer(buffer->data);
        buffer->data = BufferManagerGLES::Get().AcquireBuffer(int32_t(size), kUsageCompute, false);
        buffer->data->EnsureStorage(int32_t(size));
    }
    else
        barriers.Ensure(Barriers::kBufferUpdate, buffer->writeTime);
    buffer->data->Upload(0, int32_t(size), data);
    buffer->writeTime = barriers.GetCurrentTime();
    barriers.MarkPending(Barriers::kBufferUpdate, buffer->writeTime);
}

// Copies from byte 0 and cuts the size down to what the buffer holds: asking for 256 bytes of a
// 64-byte buffer fills 64 and leaves the rest of the destination alone. If mapping fails, the
// destination is untouched.
void ComputeGLES::ReadComputeBuffer(uint32_t id, void* destination, uint32_t size)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || destination == nullptr || size == 0)
        return;
    if (size > uint32_t(buffer->data->GetSize()))
        size = uint32_t(buffer->data->GetSize());
    // Shader writes up to writeTime have to be visible before the mapped memory is read.
    m_Device.GetState().GetBarriers().Ensure(Barriers::kBufferUpdate, buffer->writeTime);
    const void* mapped = buffer->data->Map(0, int32_t(size), GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    std::memcpy(destination, mapped, size);
    buffer->data->Unmap();
}

// Writes the value to the buffer's own counter and, while the buffer owns a slot, to that slot
// too. Shaders work on the slot, so writing only the private copy would leave them counting from
// the old value.
void ComputeGLES::SetComputeBufferCounter(uint32_t id, uint32_t value)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || buffer->counter == nullptr)
        return;
    Barriers& barriers = m_Device.GetState().GetBarriers();
    barriers.Ensure(Barriers::kBufferUpdate, buffer->counterTime);
    barriers.Ensure(Barriers::kAtomicCounter, buffer->counterTime);
    buffer->counter->Upload(0, 4, &value);
    if (buffer->counterSlot >= 0 && m_SharedCounters != nullptr && m_CounterSlots[buffer->counterSlot] == id)
        m_SharedCounters->Upload(buffer->counterSlot * 4, 4, &value);
}

void ComputeGLES::CopyComputeBufferCounter(uint32_t sourceId, uint32_t destinationId, uint32_t offset)
{
    ComputeBufferGLES* source = Find(sourceId);
    ComputeBufferGLES* destination = Find(destinationId);
    // The sum is formed in 64 bits, so an offset near the top of the 32-bit range cannot wrap to a
    // small number and pass: 0xFFFFFFFE + 4 would become 2.
    if (source == nullptr || destination == nullptr || source->counter == nullptr || m_SharedCounters == nullptr ||
        uint64_t(offset) + 4 > uint64_t(destination->data->GetSize()))
        return;
    Barriers& barriers = m_Device.GetState().GetBarriers();
    barriers.Ensure(Barriers::kBufferUpdate, source->counterTime);
    barriers.Ensure(Barriers::kAtomicCounter, source->counterTime);
    barriers.Ensure(Barriers::kBufferUpdate, destination->writeTime);
    // The slot, when the source owns one, is where shaders count and so holds the newest value.
    // Otherwise the private counter was brought up to date by EvictCounterSlot or was never moved.
    const bool inSlot = source->counterSlot >= 0 && m_CounterSlots[source->counterSlot] == sourceId;
    destination->data->CopyFrom(inSlot ? *m_SharedCounters : *source->counter, inSlot ? source->counterSlot * 4 : 0,
                                int32_t(offset), 4);
    destination->writeTime = barriers.GetCurrentTime();
}

// Saves the slot's value into its owner's private counter, so that the slot can be given to
// another buffer without losing the count. An empty slot holds 0, finds no owner and needs no
// copy.
void ComputeGLES::EvictCounterSlot(int32_t slot)
{
    ComputeBufferGLES* owner = Find(m_CounterSlots[slot]);
    m_CounterSlots[slot] = 0;
    if (owner == nullptr || owner->counter == nullptr)
        return;
    m_Device.GetState().GetBarriers().Ensure(Barriers::kAtomicCounter, owner->counterTime);
    owner->counter->CopyFrom(*m_SharedCounters, slot * 4, 0, 4);
    // Without this reset the owner would still name a slot that now belongs to someone else.
    owner->counterSlot = -1;
}

// Puts the buffer's counter into the slot that the shader's byte offset dictates, then binds the
// shared buffer. Offset 12 gives slot 3, offset 1020 the last slot, 255, and offset 1024 is
// refused. The caller has already ruled out negative offsets.
void ComputeGLES::BindCounter(ComputeBufferGLES& buffer, uint32_t id, int32_t binding, int32_t offset)
{
    const int32_t slot = offset / 4;
    // Offsets past the shared buffer bind no counter.
    if (slot >= kCounterSlots || buffer.counter == nullptr)
        return;
    buffer.counterBinding = binding;
    buffer.counterOffset = offset;
    if (m_SharedCounters == nullptr)
        m_SharedCounters = BufferManagerGLES::Get().AcquireBuffer(kSharedCounterBytes, kUsageAtomicCounter, true);
    Barriers& barriers = m_Device.GetState().GetBarriers();
    // The previous owner's count has to be saved before the copy below overwrites the slot.
    if (m_CounterSlots[slot] != 0 && m_CounterSlots[slot] != id)
        EvictCounterSlot(slot);
    if (m_CounterSlots[slot] != id)
    {
        barriers.Ensure(Barriers::kAtomicCounter, buffer.counterTime);
        // When the same buffer already sits in a different slot, that slot has the newest value
        // and not the private counter. For a buffer in slot 0 now bound at offset 8, four bytes
        // move from offset 0 to offset 8 of the shared buffer.
        const bool elsewhere = buffer.counterSlot >= 0 && m_CounterSlots[buffer.counterSlot] == id;
        m_SharedCounters->CopyFrom(elsewhere ? *m_SharedCounters : *buffer.counter,
                                   elsewhere ? buffer.counterSlot * 4 : 0, slot * 4, 4);
    }
    else
        barriers.MarkPending(Barriers::kAtomicCounter, buffer.counterTime);
    buffer.counterTime = barriers.GetCurrentTime();
    // The old slot is given up only after its value was copied, which keeps a buffer in at most
    // one slot.
    if (buffer.counterSlot >= 0 && buffer.counterSlot != slot && m_CounterSlots[buffer.counterSlot] == id)
        m_CounterSlots[buffer.counterSlot] = 0;
    m_CounterSlots[slot] = id;
    buffer.counterSlot = slot;
    // The whole shared buffer is bound, since the counter already lies at the byte offset the
    // shader declares.
    m_Device.GetApi().BindAtomicCounterBufferBase(binding, m_SharedCounters->GetName());
}

void ComputeGLES::BindComputeBuffer(uint32_t id, int32_t binding, int32_t counterBinding, int32_t counterOffset, bool read,
                                    bool write)
{
    ComputeBufferGLES* buffer = id != 0 ? Find(id) : nullptr;
    if (buffer == nullptr)
        return;
    Barriers& barriers = m_Device.GetState().GetBarriers();
    if (binding != kComputeNoBinding && binding >= 0)
        m_Device.GetApi().BindStorageBufferBase(binding, buffer->data->GetName());
    if (read)
        buffer->data->MarkUsed();
    // These marks use the time of the previous write, so they have to come before writeTime is
    // moved on below.
    barriers.MarkPending(Barriers::kShaderStorage, buffer->writeTime);
    if ((buffer->type & kTypeIndirectArguments) != 0)
        barriers.MarkPending(Barriers::kCommand, buffer->writeTime);
    if (write)
    {
        // The write will happen in the coming draw or dispatch, so it is dated one step after the
        // current barrier time. A later reader then sees it as newer than the barriers issued up
        // to now.
        buffer->writeTime = barriers.GetCurrentTime() + 1;
        buffer->data->MarkWritten();
    }
    if (counterBinding >= 0 && counterOffset >= 0)
        BindCounter(*buffer, id, counterBinding, counterOffset);
}

// An unknown texture, or one without a GL name yet, is skipped and the unit keeps its earlier
// image.
void ComputeGLES::BindRandomWriteTexture(int32_t unit, TextureID id)
{
    TextureGLES* texture = GLES::FindTexture(id);
    if (texture == nullptr || texture->name == 0)
        return;
    Barriers& barriers = m_Device.GetState().GetBarriers();
    barriers.MarkPending(Barriers::kShaderImageAccess, texture->imageWriteTime);
    texture->imageWriteTime = barriers.GetCurrentTime() + 1;
    // Binds mip level 0 with all its layers, so array, cube and 3D textures can be written at any
    // layer.
    m_Device.GetApi().glBindImageTexture(GLuint(unit), texture->name, 0, GL_TRUE, 0, GL_READ_WRITE,
                                         texture->imageInternalFormat);
}

void ComputeGLES::SetRandomWriteTargetTexture(int32_t slot, TextureID texture)
{
    if (slot < 0 || slot >= kMaxComputeRandomWriteTargets)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    // A slot holds either a texture or a buffer: setting one kind clears the other. The target is
    // only recorded here; BindRandomWriteTargets does the GL work at draw time.
    m_Targets[slot] = RandomWriteTarget{texture, 0};
    m_HighestTarget = std::max(m_HighestTarget, slot);
}

void ComputeGLES::SetRandomWriteTargetBuffer(int32_t slot, uint32_t id)
{
    if (slot < 0 || slot >= kMaxComputeRandomWriteTargets)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    m_Targets[slot] = RandomWriteTarget{0, id};
    m_HighestTarget = std::max(m_HighestTarget, slot);
}

// Only slots up to the highest one set can be in use, so the loop stops there. With -1 it does not
// run at all.
void ComputeGLES::ClearRandomWriteTargets()
{
    for (int32_t slot = 0; slot <= m_HighestTarget; ++slot)
        m_Targets[slot] = RandomWriteTarget{0, 0};
    m_HighestTarget = -1;
}

bool ComputeGLES::HasActiveRandomWriteTargets() const
{
    return m_HighestTarget != -1;
}

// Slots left empty between used ones are skipped. A buffer target needs a bound program with a
// matching parameter and is otherwise not bound, while a texture target needs no program.
void ComputeGLES::BindRandomWriteTargets()
{
    const GlslGpuProgramGLES* program = m_Device.GetBoundProgram();
    for (int32_t slot = 0; slot <= m_HighestTarget; ++slot)
    {
        const RandomWriteTarget& target = m_Targets[slot];
        if (target.texture != 0)
            BindRandomWriteTexture(slot, target.texture);
        else if (target.buffer != 0 && program != nullptr)
        {
            // The program's buffer bound at that slot (else the slot-th one) gives the counter's
            // binding and offset.
            const auto& buffers = program->GetParameters().GetBuffers();
            const ShaderBufferParameter* parameter = nullptr;
            for (const ShaderBufferParameter& each : buffers)
                if (each.bindPoint == slot)
                    parameter = &each;
            if (parameter == nullptr && int32_t(buffers.size()) > slot)
                parameter = &buffers[size_t(slot)];
            if (parameter != nullptr)
                BindComputeBuffer(target.buffer, slot, parameter->value1, parameter->value2, false, true);
        }
    }
}

// Each id comes from the device and is written to outputs in the order of sizes.
void ComputeGLES::NewComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* outputs)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t id = m_Device.NewComputeBufferId();
        DataBufferGLES* buffer = BufferManagerGLES::Get().AcquireBuffer(int32_t(sizes[i]), kDataBufferUsageConstant, true);
        buffer->EnsureStorage(int32_t(sizes[i]));
        m_ConstantBuffers[id] = buffer;
        outputs[i] = id;
    }
}

void ComputeGLES::DeleteComputeConstantBuffers(int32_t count, const uint32_t* ids)
{
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = m_ConstantBuffers.find(ids[i]);
        if (ids[i] == 0 || found == m_ConstantBuffers.end())
            continue;
        found->second->Release();
        m_ConstantBuffers.erase(found);
        m_Device.ReleaseComputeBufferId(ids[i]);
    }
}

// Uploads the entries whose bit is set in dirtyMask and binds every listed buffer that exists and
// has a binding. With a mask of 5, entries 0 and 2 are uploaded and entry 1 is only bound with its
// old contents.
void ComputeGLES::UploadComputeConstants(void*, const ComputeConstantUpload& upload, const void* data)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < upload.count && i < kMaxComputeConstantBuffers; ++i)
    {
        auto found = m_ConstantBuffers.find(upload.ids[i]);
        if (upload.bindings[i] < 0 || found == m_ConstantBuffers.end())
            continue;
        // A reference to the map entry, so that a replacement buffer is stored under the same id.
        DataBufferGLES*& buffer = found->second;
        if (((upload.dirtyMask >> i) & 1u) != 0 && bytes != nullptr)
        {
            // An earlier dispatch may still read these constants, so new values go into another
            // buffer of the same size.
            if (buffer->IsInUse())
            {
                const int32_t size = buffer->GetSize();
                buffer->Release();
                buffer = BufferManagerGLES::Get().AcquireBuffer(size, kDataBufferUsageConstant, false);
                buffer->EnsureStorage(size);
            }
            // The upload is cut to the buffer's size; the source starts at this entry's own offset
            // in the shared data block.
            buffer->Upload(0, int32_t(std::min<uint32_t>(upload.sizes[i], uint32_t(buffer->GetSize()))),
                           bytes + upload.offsets[i]);
        }
        buffer->MarkUsed();
        m_Device.GetApi().BindUniformBufferBase(upload.bindings[i], buffer->GetName());
    }
}

// Unknown textures and buffers are skipped one by one and do not stop the rest. Buffers in the
// second list are bound for reading, those in the target list for writing.
void ComputeGLES::BindComputeResources(const ComputeResourceBindings& bindings)
{
    Barriers& barriers = m_Device.GetState().GetBarriers();
    for (int32_t i = 0; i < bindings.textureCount && i < kMaxComputeTextures; ++i)
    {
        const ComputeResourceBindings::Texture& t = bindings.textures[i];
        const TextureGLES* texture = t.id != 0 ? GLES::FindTexture(t.id) : nullptr;
        if (texture == nullptr)
            continue;
        barriers.MarkPending(Barriers::kTextureFetch, texture->imageWriteTime);
        m_Device.GetState().SetTextureUnit(texture->name, t.dimension, t.unit, t.samplerKind);
    }
    for (int32_t i = 0; i < bindings.bufferCount && i < kMaxComputeBuffers; ++i)
    {
        const ComputeResourceBindings::Buffer& b = bindings.buffers[i];
        BindComputeBuffer(b.id, b.binding, b.counterBinding, b.counterOffset, true, false);
    }
    for (int32_t i = 0; i < bindings.targetCount && i < kMaxComputeRandomWriteTargets; ++i)
    {
        const ComputeResourceBindings::Target& t = bindings.targets[i];
        // One bit of the slot number tells texture targets from buffer targets and has to be
        // removed to get the image unit.
        if ((t.slot & kComputeRandomWriteTextureBit) != 0)
            BindRandomWriteTexture(t.slot & ~kComputeRandomWriteTextureBit, t.textureId);
        else
            BindComputeBuffer(t.bufferId, t.slot, t.counterBinding, t.counterOffset, false, true);
    }
}

void ComputeGLES::Dispatch(void* program, uint32_t x, uint32_t y, uint32_t z)
{
    DispatchDirect(program, x, y, z);
}

void ComputeGLES::DispatchDirect(void* program, uint32_t x, uint32_t y, uint32_t z)
{
    if (program == nullptr)
        return;
    DispatchPrologue(program);
    m_Device.GetApi().glDispatchCompute(x, y, z);
}

void ComputeGLES::DispatchIndirect(void* program, uint32_t bufferId, uint32_t offset)
{
    ComputeBufferGLES* arguments = Find(bufferId);
    // Both are checked before the prologue, so a missing argument buffer changes no GL state.
    if (program == nullptr || arguments == nullptr)
        return;
    DispatchPrologue(program);
    m_Device.GetApi().BindDispatchIndirectBuffer(arguments->data->GetName());
    m_Device.GetApi().glDispatchComputeIndirect(GLintptr(offset));
}

void ComputeGLES::DrawProceduralGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    m_Device.PrepareDraw();
    m_Device.GetApi().DrawArrays(int32_t(topology), 0, vertexCount, instanceCount);
}

void ComputeGLES::DrawProceduralIndirectGeometry(GfxPrimitiveType topology, uint32_t bufferId, uint32_t offset)
{
    ComputeBufferGLES* arguments = Find(bufferId);
    if (arguments == nullptr)
        return;
    // The indirect mask is chosen ahead of PrepareDraw, as DispatchPrologue chooses its mask
    // before issuing, because the draw reads its arguments from a buffer.
    m_Device.GetState().GetBarriers().SetIssueMask(Barriers::kIndirectDrawMask);
    m_Device.PrepareDraw();
    m_Device.GetApi().BindDrawIndirectBuffer(arguments->data->GetName());
    m_Device.GetApi().DrawArraysIndirect(int32_t(topology), uintptr_t(offset));
}

// Works through both maps, then the shared counters. Afterwards the object can be filled again,
// since BindCounter acquires a new shared buffer when the pointer is null.
void ComputeGLES::Destroy()
{
    for (auto& entry : m_Buffers)
    {
        ReleaseBuffer(entry.second.data);
        ReleaseBuffer(entry.second.counter);
    }
    m_Buffers.clear();
    for (auto& entry : m_ConstantBuffers)
        entry.second->Release();
    m_ConstantBuffers.clear();
    ReleaseBuffer(m_SharedCounters);
    // Slots have to be emptied along with the buffer: a leftover id would make BindCounter skip
    // copying that counter into the next shared buffer.
    std::memset(m_CounterSlots, 0, sizeof(m_CounterSlots));
    ClearRandomWriteTargets();
}
