// Recorded runs of render commands, replayed with the property values of each call patched in.
// The device client records (StartDisplayList, FinishDisplayList); a list keeps a copy of the
// recorded bytes and where in them each value that came from a property sheet or a built-in
// lies. A call computes those values from its sheet: behind a render thread it sends them after
// the call command and the worker writes them into the list before it replays it; without one the
// list is patched and replayed at once.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDeviceClient;
class ShaderPropertyReader;
class ShaderPropertySheet;
struct BuiltinShaderParamValues;

class GfxDisplayList : public ThreadSharedObject
{
public:
    // Replays the list with the values `sheet` gives (null: none, every patched value missing).
    virtual void Call(const ShaderPropertySheet* sheet) = 0;
};

// The size of one patched element by kind (floats, vectors, matrices, texture bindings, buffers).
constexpr uint32_t kDisplayListPatchElementSize[kPatchKindCount] = {4, 16, 64, 12, 4};

// What a recording gathers besides its bytes; the client's recording context holds one.
struct GfxDisplayListPatches
{
    GpuProgramPatchLists lists;
    // The element counts of the float, vector and matrix entries, summed.
    uint32_t totals[3] = {0, 0, 0};

    // Adds `patches`, whose offsets are relative to values that start at `base` in the recording.
    void Append(const GpuProgramPatchLists& patches, uint32_t base);
    void Clear();
    // The bytes of kind's value block after a call command (0: no block).
    uint32_t BlockSize(int32_t kind) const;
};

class ThreadedDisplayList final : public GfxDisplayList
{
public:
    enum : int32_t
    {
        kStageCount = 6,
    };

    ThreadedDisplayList(const void* data, uint32_t size, const GfxDisplayListPatches& patches, bool shadersSet,
                        const bool stageFlags[kStageCount], int32_t deviceFlag);

    ~ThreadedDisplayList() override;
    void Call(const ShaderPropertySheet* sheet) override;
    // A list this one calls: held (one reference) until this list goes.
    void HoldCalledList(ThreadedDisplayList& list);

    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    uint8_t* GetMutableData() { return m_Data.data(); }
    const GfxDisplayListPatches& GetPatches() const { return m_Patches; }
    bool GetShadersSet() const { return m_ShadersSet; }
    const bool* GetStageFlags() const { return m_StageFlags; }
    int32_t GetDeviceFlag() const { return m_DeviceFlag; }

    // Computes every patched value from the sheet's values (`reader`, null for none) and the
    // built-ins, into five blocks laid out as after a call command: `blocks` must hold
    // BlockSize(kind) bytes for each kind.
    void ComputePatchValues(const ShaderPropertyReader* reader, const BuiltinShaderParamValues& builtins,
                            uint8_t* const blocks[kPatchKindCount]) const;
    // Writes the values of the five blocks into the recorded bytes at the entries' offsets.
    void ApplyPatchValues(const uint8_t* const blocks[kPatchKindCount]);

private:
    dynamic_array<uint8_t> m_Data;
    GfxDisplayListPatches m_Patches;
    bool m_ShadersSet;
    bool m_StageFlags[kStageCount];
    int32_t m_DeviceFlag;
    dynamic_array<ThreadedDisplayList*> m_CalledLists{kMemGfxDevice};
};
