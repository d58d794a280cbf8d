// One compiled variant of a stage program: its code until the device made a GPU program from
// it, the parameter set and vertex inputs the program reads, and its keyword set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/ShaderSubProgram.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgram;
class ProgramParameterSet;

namespace Lumisyn
{
class ReadWriteSpinLock;

// Sorted, unique property-id lists (a pass's draw-time ids).
namespace SortedIntVector
{
// The position of the first element not less than id; the id is inserted there when absent.
size_t LowerBound(dynamic_array<int32_t>& values, int32_t id, bool* inserted);
}

class SubProgram : public ShaderSubProgram
{
public:
    // Copies code and keywords; the name is the current shader name. drawTimePropertyIds is the
    // owning pass's list (may be null), into which the ids the GPU program reads are merged.
    SubProgram(int32_t gpuProgramType, const void* code, size_t codeSize, dynamic_array<int32_t>* drawTimePropertyIds,
               const ShaderKeywordSet& keywords);
    ~SubProgram() override;

    // Creates the GPU program on the current device when there is none. Publishing runs under
    // the owning program's write lock, so when callers race exactly one result survives.
    void EnsureCreated(ReadWriteSpinLock& publishLock);

    GpuProgram* GetGpuProgram() const { return m_GpuProgram.load(std::memory_order_acquire); }
    // Supported when created and accepted; every variant counts as supported on the null renderer.
    bool IsUsableOnDevice() const;
    ProgramParameterSet& GetParameters() { return *m_Parameters; }
    const ProgramParameterSet& GetParameters() const { return *m_Parameters; }
    const VertexInputBindings& GetVertexInputs() const { return m_VertexInputs; }
    // The converter's bindings from the stored data (a reflecting device replaces them).
    void SetVertexInputs(const VertexInputBindings& inputs) { m_VertexInputs = inputs; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    int32_t GetGpuProgramType() const { return m_GpuProgramType; }
    size_t GetCodeSize() const { return m_Code.size(); }
    const core::string& GetName() const { return m_Name; }

private:
    ProgramParameterSet* m_Parameters;
    VertexInputBindings m_VertexInputs;
    std::atomic<GpuProgram*> m_GpuProgram{nullptr};
    ShaderKeywordSet m_Keywords;
    int32_t m_GpuProgramType;
    dynamic_array<uint8_t> m_Code{kMemShader};
    core::string m_Name;
    dynamic_array<int32_t>* m_DrawTimePropertyIds;
};

// True on the null renderer and without a device: every variant counts as supported there.
bool IsNullShaderDevice();
}
