/*
 * Turns the patch entries of a recording into values and writes those values into the recorded
 * bytes. ComputePatchValues walks the entries kind by kind and packs their values back to back;
 * ApplyPatchValues walks the same entries in the same order, so a block needs no names or offsets
 * of its own. Both step by EntryBytes, which must agree with what the compute helpers write and
 * with the sums BlockSize uses. The entries must therefore stay unchanged between the two steps.
 */
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
bool IsBuiltinName(int32_t nameId)
{
    // The name -1 has every bit set and would pass the mask test, so it is ruled out first.
    return nameId != -1 && (uint32_t(nameId) & kShaderPropBuiltinMask) != 0;
}

// The built-in floats a name stands for and how many follow it; null when none.
const float* BuiltinValues(int32_t nameId, const BuiltinShaderParamValues& builtins, int32_t* floats)
{
    const uint32_t bits = uint32_t(nameId) & kShaderPropBuiltinMask;
    const int32_t index = int32_t(uint32_t(nameId) & ~kShaderPropBuiltinMask);
    // The count runs from the named vector to the end of the array: the third from last gives 3 *
    // 4 = 12 floats. A longer entry thus cannot read past the built-ins.
    if (bits == kShaderPropBuiltinVectorBit && index < kShaderVecCount)
    {
        *floats = (kShaderVecCount - index) * 4;
        return &builtins.vectors[index].x;
    }
    if (bits == kShaderPropBuiltinMatrixBit && index < kShaderMatCount)
    {
        *floats = (kShaderMatCount - index) * 16;
        return builtins.matrices[index].GetPtr();
    }
    *floats = 0;
    return nullptr;
}

// One float, vector or matrix entry: what the sheet or the built-ins hold, the rest of its
// elements the kind's missing value (zeros; identity for matrices).
void ComputeValueEntry(int32_t kind, const GpuProgramParameterPatch& entry, const ShaderPropertyReader* reader,
                       const BuiltinShaderParamValues& builtins, uint8_t* out)
{
    const uint32_t elementSize = kDisplayListPatchElementSize[kind];
    const int32_t count = std::max(entry.elementCount, 0);
    const float* values = nullptr;
    int32_t held = 0;
    if (IsBuiltinName(entry.nameId))
    {
        // Built-in values are read as the parameter writer reads them: the elements follow one
        // another from the named one.
        int32_t floats = 0;
        values = BuiltinValues(entry.nameId, builtins, &floats);
        // Whole elements only: a matrix entry that names a vector with 5 vectors left has 20
        // floats, and 20 / 16 gives one matrix.
        held = floats / int32_t(elementSize / 4);
    }
    else if (reader != nullptr)
    {
        int32_t position = -1;
        // A miss clears both, so nothing is copied and the loop below fills every element.
        if (!reader->FindValue(entry.nameId, ShaderValueKind(kind), &values, &held, &position))
            values = nullptr, held = 0;
    }
    // With 4 elements asked for and 2 held, elements 0 and 1 are copied and 2 and 3 filled;
    // surplus held elements are ignored.
    const int32_t copied = std::min(count, held);
    if (values != nullptr && copied > 0)
        std::memcpy(out, values, size_t(elementSize) * size_t(copied));
    for (int32_t i = std::max(copied, 0); i < count; ++i)
    {
        uint8_t* element = out + size_t(elementSize) * size_t(i);
        if (kind == kPatchMatrices)
            std::memcpy(element, Matrix4x4f::identity.GetPtr(), 64);
        else
            std::memset(element, 0, elementSize);
    }
}

// A built-in index past the array leaves the binding as initialised, with the entry's two values
// in it; a property that the sheet lacks, or a null reader, zeroes the whole binding.
void ComputeTextureEntry(const GpuProgramParameterPatch& entry, const ShaderPropertyReader* reader,
                         const BuiltinShaderParamValues& builtins, uint8_t* out)
{
    GfxTextureBinding binding{entry.value1, entry.value2, 0};
    if ((uint32_t(entry.nameId) & kShaderPropBuiltinMask) == kShaderPropBuiltinTextureBits && entry.nameId != -1)
    {
        const int32_t index = int32_t(uint32_t(entry.nameId) & ~kShaderPropBuiltinMask);
        if (index < kShaderTexEnvCount)
            binding.textureID = builtins.textures[index].textureID;
    }
    else
    {
        TextureID texture = 0;
        int32_t dimension = 0;
        int32_t position = -1;
        if (reader != nullptr && reader->FindTexture(entry.nameId, &texture, &dimension, &position))
            binding.textureID = texture;
        else
            binding = GfxTextureBinding{0, 0, 0};
    }
    std::memcpy(out, &binding, sizeof(binding));
}

void ComputeBufferEntry(const GpuProgramParameterPatch& entry, const ShaderPropertyReader* reader, uint8_t* out)
{
    int32_t handle = 0;
    int32_t position = -1;
    if (reader == nullptr || !reader->FindBuffer(entry.nameId, &handle, &position))
        handle = 0;
    std::memcpy(out, &handle, 4);
}

// Bytes one entry takes in its kind's block.
uint32_t EntryBytes(int32_t kind, const GpuProgramParameterPatch& entry)
{
    // A negative count takes no bytes, and textures and buffers take one element whatever their
    // count says: 3 vectors are 48 bytes, a texture 12.
    const uint32_t count = kind <= kPatchMatrices ? uint32_t(std::max(entry.elementCount, 0)) : 1u;
    return count * kDisplayListPatchElementSize[kind];
}
} // namespace

// The totals add up the same clamped counts as EntryBytes, which keeps BlockSize equal to the
// bytes the entries take.
void GfxDisplayListPatches::Append(const GpuProgramPatchLists& patches, uint32_t base)
{
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        for (const GpuProgramParameterPatch& patch : patches.lists[kind])
        {
            // The entry is moved in a copy, so the caller's lists stay relative and can be
            // appended again at another base. With base 256 an offset of 32 becomes 288.
            GpuProgramParameterPatch moved = patch;
            moved.byteOffset += base;
            lists.lists[kind].push_back(moved);
            if (kind <= kPatchMatrices)
                totals[kind] += uint32_t(std::max(patch.elementCount, 0));
        }
}

void GfxDisplayListPatches::Clear()
{
    for (dynamic_array<GpuProgramParameterPatch>& list : lists.lists)
        list.clear();
    totals[0] = totals[1] = totals[2] = 0;
}

uint32_t GfxDisplayListPatches::BlockSize(int32_t kind) const
{
    // Float entries of 3 and 5 elements give 8 * 4 = 32 bytes; two textures give 2 * 12 = 24.
    if (kind <= kPatchMatrices)
        return totals[kind] * kDisplayListPatchElementSize[kind];
    return uint32_t(lists.lists[kind].size()) * kDisplayListPatchElementSize[kind];
}

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size, const GfxDisplayListPatches& patches,
                                         bool shadersSet, const bool stageFlags[kStageCount], int32_t deviceFlag)
    : m_Data(kMemDynamicArray), m_ShadersSet(shadersSet), m_DeviceFlag(deviceFlag)
{
    m_Data.resize_uninitialized(size);
    if (size > 0)
        std::memcpy(m_Data.data(), data, size);
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        m_Patches.lists.lists[kind] = patches.lists.lists[kind];
    for (int32_t kind = 0; kind < 3; ++kind)
        m_Patches.totals[kind] = patches.totals[kind];
    std::copy(stageFlags, stageFlags + kStageCount, m_StageFlags);
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    // Gives back one reference for each HoldCalledList, so a list held twice is released twice.
    for (ThreadedDisplayList* list : m_CalledLists)
        list->Release(kMemGfxDevice);
}

void ThreadedDisplayList::HoldCalledList(ThreadedDisplayList& list)
{
    list.AddRef();
    m_CalledLists.push_back(&list);
}

void ThreadedDisplayList::Call(const ShaderPropertySheet* sheet)
{
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(CurrentGfxDevice());
    // The cast also yields null when there is no current device; either way the call is reported
    // and nothing is replayed.
    if (client == nullptr)
    {
        ErrorString("GfxDevice: a display list is called only while the device client is the current device");
        return;
    }
    client->CallDisplayList(*this, sheet);
}

void ThreadedDisplayList::ComputePatchValues(const ShaderPropertyReader* reader, const BuiltinShaderParamValues& builtins,
                                             uint8_t* const blocks[kPatchKindCount]) const
{
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        uint8_t* out = blocks[kind];
        for (const GpuProgramParameterPatch& entry : m_Patches.lists.lists[kind])
        {
            if (kind <= kPatchMatrices)
                ComputeValueEntry(kind, entry, reader, builtins, out);
            else if (kind == kPatchTextures)
                ComputeTextureEntry(entry, reader, builtins, out);
            else
                ComputeBufferEntry(entry, reader, out);
            out += EntryBytes(kind, entry);
        }
    }
}

void ThreadedDisplayList::ApplyPatchValues(const uint8_t* const blocks[kPatchKindCount])
{
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        const uint8_t* in = blocks[kind];
        for (const GpuProgramParameterPatch& entry : m_Patches.lists.lists[kind])
        {
            const uint32_t bytes = EntryBytes(kind, entry);
            // An entry without elements has nothing in the block, so its offset is not checked
            // either.
            if (bytes == 0)
                continue;
            // Subtracting after the first test avoids a sum that could wrap: offset 100 with 64
            // bytes in a list of 128 leaves 28 and is refused. A refused entry's values are still
            // skipped in the block, so later entries get their own.
            if (entry.byteOffset <= m_Data.size() && bytes <= m_Data.size() - entry.byteOffset)
                std::memcpy(m_Data.data() + entry.byteOffset, in, bytes);
            else
                ErrorStringMsg("GfxDevice: a display list's patch at byte %u (%u bytes) lies outside its %u bytes",
                               entry.byteOffset, bytes, uint32_t(m_Data.size()));
            in += bytes;
        }
    }
}
