// A recording device for the shader runtime's tests: it keeps the state descriptions it was
// asked for, counts state-object and GPU-program creations, and makes GPU programs whose code
// says how they behave ("reject" gives none, "unsupported" one that reports unsupported).
// ScopedShaderTestDevice installs it as the current device and puts the previous one back.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

class ShaderTestDevice : public RecordingGfxDevice
{
public:
    ShaderTestDevice()
    {
        MutableCaps().renderer = GfxDeviceRenderer::OpenGLES3x;
        MutableCaps().supportsSeparateAlphaBlend = true;
    }

    DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override
    {
        blendDescs.push_back(desc);
        return RecordingGfxDevice::CreateBlendState(desc);
    }
    DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override
    {
        depthDescs.push_back(desc);
        return RecordingGfxDevice::CreateDepthState(desc);
    }
    DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override
    {
        stencilDescs.push_back(desc);
        return RecordingGfxDevice::CreateStencilState(desc);
    }
    DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override
    {
        rasterDescs.push_back(desc);
        return RecordingGfxDevice::CreateRasterState(desc);
    }
    void SetStencilState(const DeviceStencilState* state, int32_t reference) override
    {
        stencilReferences.push_back(reference);
        RecordingGfxDevice::SetStencilState(state, reference);
    }
    // Recording jobs may create programs at once.
    // Code naming "reflect" is reflected as a program reading the vector _ReflectedColor, code
    // naming "matrices" as one reading an array of 40 matrices _ManyMatrices (2.5 KB of values).
    GpuProgram* NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs) override
    {
        if (std::strstr(source, "reflect") != nullptr)
        {
            outputs.parameters->AddValueParam("_ReflectedColor", 0, 0, kShaderParamFloat, 4, -1, nullptr);
            outputs.parameters->MakeReady();
            outputs.parametersFilled = true;
        }
        if (std::strstr(source, "matrices") != nullptr)
        {
            outputs.parameters->AddMatrixParam("_ManyMatrices", 0, 40, kShaderParamFloat, 4, 4, -1, nullptr);
            outputs.parameters->MakeReady();
            outputs.parametersFilled = true;
        }
        {
            std::lock_guard<std::mutex> guard(m_ProgramMutex);
            createdPrograms.emplace_back(source);
        }
        if (std::strstr(source, "reject") != nullptr)
            return nullptr;
        GpuProgram* program = VORNA_NEW(GpuProgram, kMemShader)();
        program->SetKind(GpuProgramKind(int32_t(type)));
        program->SetFailed(std::strstr(source, "unsupported") != nullptr);
        return program;
    }
    void SetConstantBufferData(int32_t nameID, uint32_t size, const void* data) override
    {
        constantBuffers.push_back({nameID, size, data != nullptr});
    }
    struct ConstantBufferCall
    {
        int32_t nameID;
        uint32_t size;
        bool withData;
        bool operator==(const ConstantBufferCall&) const = default;
    };
    std::vector<ConstantBufferCall> constantBuffers;
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) override
    {
        boundPrograms.push_back(bindings);
        // The buffers live only for the call that binds them: their bytes are kept here.
        std::vector<std::vector<uint8_t>>& values = boundValues.emplace_back();
        for (int32_t stage = 0; stage < 5; ++stage)
            values.emplace_back(bindings.parameterBuffers[stage], bindings.parameterBuffers[stage] + bindings.parameterSizes[stage]);
        RecordingGfxDevice::BindProgramsOnDeviceThread(bindings);
    }

    std::vector<BlendStateDesc> blendDescs;
    std::vector<DepthStateDesc> depthDescs;
    std::vector<StencilStateDesc> stencilDescs;
    std::vector<RasterStateDesc> rasterDescs;
    std::vector<int32_t> stencilReferences;
    std::vector<std::string> createdPrograms;
    void DeleteGpuProgram(GpuProgram* program) override
    {
        ++deletedPrograms;
        RecordingGfxDevice::DeleteGpuProgram(program);
    }

    std::vector<GpuProgramStageBindings> boundPrograms;
    // Per bind, each stage's parameter bytes.
    std::vector<std::vector<std::vector<uint8_t>>> boundValues;
    std::atomic<int32_t> deletedPrograms{0};

private:
    std::mutex m_ProgramMutex;
};

struct ScopedShaderTestDevice
{
    ScopedShaderTestDevice() : previous(CurrentGfxDeviceUnchecked()) { InstallGfxDevice(&device); }
    ~ScopedShaderTestDevice() { InstallGfxDevice(previous); }
    ScopedShaderTestDevice(const ScopedShaderTestDevice&) = delete;
    ScopedShaderTestDevice& operator=(const ScopedShaderTestDevice&) = delete;

    ShaderTestDevice device;
    GfxDevice* previous;
};
