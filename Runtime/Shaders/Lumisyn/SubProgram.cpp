/*
 * Holds one shader variant's code until a device turns it into a GPU program, then records which
 * properties that program reads. EnsureCreated copies the code and name under the read lock,
 * creates the program with no lock held and publishes it under the write lock, so racing callers
 * may do the work twice but one result stays. The winner merges the ids of its parameter set into
 * the pass's sorted draw-time list, which has its own mutex because several programs share it.
 */
#include "Runtime/Shaders/Lumisyn/SubProgram.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/ReadWriteSpinLock.h"
#include "Runtime/Shaders/ShaderSystem.h"

namespace subprogram
{
// Stage programs of one pass share its draw-time list and may be created on different
// recording jobs at once; merges are rare (once per created GPU program).
std::mutex s_DrawTimeIdsMutex;

// Falls back to a plain delete when no device is current, so a program that outlives the device
// still gives its memory back.
void DeleteGpuProgramOnDevice(GpuProgram* program)
{
    if (program == nullptr)
        return;
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
        device->DeleteGpuProgram(program);
    else
        VORNA_DELETE(program, kMemShader);
}

// Built-in ids are the device's own values, never a sheet's.
void MergeDrawTimeId(dynamic_array<int32_t>& ids, int32_t id)
{
    // An id with either of the top two bits set is left out: 0x40000005 masks to 0x40000000 and is
    // skipped, while 5 masks to 0 and is merged.
    if (id != -1 && (uint32_t(id) & 0xC0000000u) == 0)
        Lumisyn::SortedIntVector::LowerBound(ids, id, nullptr);
}
}

// Binary search over the half-open range from low to high; the list must already be sorted. With
// {2, 5, 9} and id 6, middle 1 holds 5 and moves low to 2, middle 2 holds 9 and moves high to 2,
// so 6 goes in at index 2.
size_t Lumisyn::SortedIntVector::LowerBound(dynamic_array<int32_t>& values, int32_t id, bool* inserted)
{
    size_t low = 0;
    size_t high = values.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (values[middle] < id)
            low = middle + 1;
        else
            high = middle;
    }
    // The size test comes first because an empty list, or an id above every element, leaves low
    // one past the end.
    const bool absent = low == values.size() || values[low] != id;
    if (absent)
        values.insert(values.begin() + low, id);
    if (inserted != nullptr)
        *inserted = absent;
    return low;
}

bool Lumisyn::IsNullShaderDevice()
{
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    return device == nullptr || device->GetRenderer() == GfxDeviceRenderer::Null;
}

// The parameter set is allocated and owned here, while the draw-time list is borrowed from the
// pass and must still exist whenever EnsureCreated runs.
Lumisyn::SubProgram::SubProgram(int32_t gpuProgramType, const void* code, size_t codeSize,
                                dynamic_array<int32_t>* drawTimePropertyIds, const ShaderKeywordSet& keywords)
    : m_Parameters(VORNA_NEW(ProgramParameterSet, kMemShader)()), m_Keywords(keywords), m_GpuProgramType(gpuProgramType),
      m_Name(GetCurrentShaderName()), m_DrawTimePropertyIds(drawTimePropertyIds)
{
    m_VertexInputs.Init();
    m_Code.resize(codeSize);
    if (codeSize != 0)
        std::memcpy(m_Code.data(), code, codeSize);
}

Lumisyn::SubProgram::~SubProgram()
{
    subprogram::DeleteGpuProgramOnDevice(m_GpuProgram.load(std::memory_order_acquire));
    VORNA_DELETE(m_Parameters, kMemShader);
}

// On a real device this is false until EnsureCreated has published a program.
bool Lumisyn::SubProgram::IsUsableOnDevice() const
{
    if (IsNullShaderDevice())
        return true;
    const GpuProgram* program = GetGpuProgram();
    return program != nullptr && program->IsSupported();
}

void Lumisyn::SubProgram::EnsureCreated(ReadWriteSpinLock& publishLock)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    // Cheap test without the lock. The acquire load pairs with the release store below, so a
    // caller that sees the program also sees its parameters and vertex inputs.
    if (device == nullptr || GetGpuProgram() != nullptr)
        return;
    // The code and name are freed when a racing caller publishes: copy them under the read lock.
    dynamic_array<char> source(kMemTempAlloc);
    core::string name;
    {
        ReadLockScope read(publishLock);
        if (GetGpuProgram() != nullptr)
            return;
        // One byte more than the code, for the terminator: 10 bytes of code give 11 here, with the
        // zero at index 10.
        source.resize(m_Code.size() + 1);
        if (!m_Code.empty())
            std::memcpy(source.data(), m_Code.data(), m_Code.size());
        source[m_Code.size()] = '\0';
        name = m_Name;
    }
    GpuProgramCreationOutputs outputs;
    outputs.shaderName = name.c_str();
    GpuProgram* created = device->NewGpuProgram(GpuProgramType(m_GpuProgramType), source.data(), outputs);
    if (created != nullptr && created->IsSupported())
        device->SetGpuProgramDebugLabel(created, name.c_str());
    bool published = false;
    {
        WriteLockScope write(publishLock);
        // Decides the race. A null result also counts as published, but the code is then kept and
        // the pointer stays null, so a later call tries again.
        if (GetGpuProgram() == nullptr)
        {
            published = true;
            if (outputs.parametersFilled)
                *m_Parameters = *outputs.parameters;
            if (outputs.inputBindingsFilled)
                m_VertexInputs = *outputs.inputBindings;
            if (created != nullptr)
            {
                m_Code.clear();
                m_Code.shrink_to_fit();
                m_Name.clear();
                // Stored last, after the parameters and inputs are in place, because readers take
                // the pointer without a lock.
                m_GpuProgram.store(created, std::memory_order_release);
            }
        }
    }
    if (!published)
    {
        subprogram::DeleteGpuProgramOnDevice(created);
        return;
    }
    if (m_DrawTimePropertyIds == nullptr)
        return;
    // Published: the parameter set is no longer written.
    std::lock_guard<std::mutex> guard(subprogram::s_DrawTimeIdsMutex);
    for (const ShaderValueParameter& parameter : m_Parameters->GetGlobals().params)
        subprogram::MergeDrawTimeId(*m_DrawTimePropertyIds, parameter.nameId);
    for (const ShaderTextureParameter& parameter : m_Parameters->GetTextures())
        subprogram::MergeDrawTimeId(*m_DrawTimePropertyIds, parameter.nameId);
    for (const ShaderBufferParameter& parameter : m_Parameters->GetBuffers())
        subprogram::MergeDrawTimeId(*m_DrawTimePropertyIds, parameter.nameId);
}
