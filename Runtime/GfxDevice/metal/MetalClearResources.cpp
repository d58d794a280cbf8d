/*
 * Builds and frees the two shader stages that draw the clear quad, along with the parameter sets
 * and vertex bindings for that draw. Ensure must run before the parameter getters are used, since
 * they dereference pointers it creates. The programs are held as raw pointers until Release hands
 * them to the GfxDevice and puts the object back in its initial state, so a later Ensure builds
 * everything again.
 */
#include "Runtime/GfxDevice/metal/MetalClearResources.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/Memory/Allocation.h"

const char kMetalClearShaderSource[] = R"(#pragma vorna_function mtlClearVertexShader vertex
layout(std140, set = 0, binding = 0) uniform mtlClearShaderUniform { mat4 glstate_matrix_mvp; };
layout(location = 0) in vec4 _vertex;
layout(location = 1) in vec4 _color;
layout(location = 0) out mediump vec4 vColor;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_vertex.xyz, 1.0);
    vColor = _color;
}
#pragma vorna_function mtlClearFragmentShader fragment
layout(location = 0) in mediump vec4 vColor;
layout(location = 0) out mediump vec4 _color;
void main() { _color = vColor; }
)";

namespace
{
const char kClearProgramName[] = "Hidden/InternalClearMetal";

GpuProgramMetal* CompileClearStage(MetalDevice& device, GpuProgramMetal::Stage stage, const char* entry)
{
    GpuProgramMetal* program = VORNA_NEW(GpuProgramMetal, kMemShader)();
    if (program->InitFromSource(device, stage, kMetalClearShaderSource, entry))
    {
        program->SetDebugName(kClearProgramName);
        return program;
    }
    VORNA_DELETE(program, kMemShader);
    return nullptr;
}
} // namespace

void MetalClearResources::Ensure(MetalDevice& device)
{
    if (m_Ready)
        return;
    // Set before compiling, so a stage that fails is not compiled and logged again on every call;
    // only Release allows another try.
    m_Ready = true;
    m_Vertex = CompileClearStage(device, GpuProgramMetal::kStageVertex, "mtlClearVertexShader");
    m_Fragment = CompileClearStage(device, GpuProgramMetal::kStageFragment, "mtlClearFragmentShader");
    m_VertexParameters = std::make_unique<ProgramParameterSet>();
    const int32_t buffer = m_VertexParameters->AddConstantBuffer("mtlClearShaderUniform", 0, false);
    m_VertexParameters->AddMatrixParam("glstate_matrix_mvp", 0, 0, kShaderParamFloat, 4, 4, buffer, nullptr);
    m_VertexParameters->MakeReady();
    // The fragment stage reads no uniforms, but its getter dereferences this pointer, so an empty
    // set must exist.
    m_FragmentParameters = std::make_unique<ProgramParameterSet>();
    m_FragmentParameters->MakeReady();
    m_Bindings.Init();
    // Generic inputs 0 and 1 match the locations of _vertex and _color in the shader source.
    m_Bindings.Bind(kVertexChannelPosition, kVertexInputGeneric0);
    m_Bindings.Bind(kVertexChannelColor, kVertexInputGeneric0 + 1);
}

void MetalClearResources::Release(GfxDevice& device)
{
    for (GpuProgramMetal** program : {&m_Vertex, &m_Fragment})
    {
        if (*program)
            device.DeleteGpuProgram(*program);
        *program = nullptr;
    }
    m_VertexParameters.reset();
    m_FragmentParameters.reset();
    m_Bindings = {};
    m_Ready = false;
}
