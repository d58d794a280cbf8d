// The built-in programs the Metal device clears with inside an open pass: a quad in the clear
// colour at the far clip depth, drawn through the ordinary draw path.
#pragma once

#include <memory>

#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"

class GfxDevice;
class GpuProgramMetal;
class MetalDevice;

class MetalClearResources
{
public:
    // Compiles the two programs once; a stage that does not compile is left without a program.
    void Ensure(MetalDevice& device);
    void Release(GfxDevice& device);

    GpuProgramMetal* GetVertexProgram() const { return m_Vertex; }
    GpuProgramMetal* GetFragmentProgram() const { return m_Fragment; }
    const ProgramParameterSet& GetVertexParameters() const { return *m_VertexParameters; }
    const ProgramParameterSet& GetFragmentParameters() const { return *m_FragmentParameters; }
    // Position at input 12 and colour at input 13.
    const VertexInputBindings& GetBindings() const { return m_Bindings; }

private:
    bool m_Ready = false;
    GpuProgramMetal* m_Vertex = nullptr;
    GpuProgramMetal* m_Fragment = nullptr;
    std::unique_ptr<ProgramParameterSet> m_VertexParameters;
    std::unique_ptr<ProgramParameterSet> m_FragmentParameters;
    VertexInputBindings m_Bindings = {};
};

// The source of the clear programs, mtlClearVertexShader and mtlClearFragmentShader.
extern const char kMetalClearShaderSource[];
