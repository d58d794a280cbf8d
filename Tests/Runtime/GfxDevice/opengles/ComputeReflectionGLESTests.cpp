// Reflection of what exists only with compute shaders: storage buffers at their bindings with
// the atomic counter of their name, and a counter without a buffer as a buffer of its own.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
const char kStorageSource[] =
    "#version 310 es\n"
    "#ifdef VERTEX\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\n"
    "layout(std430, binding = 3) buffer _Results { uint values[]; };\n"
    "layout(std430, binding = 1) buffer _Inputs { uint inputs[]; };\n"
    "layout(binding = 1, offset = 4) uniform atomic_uint _Results_counter;\n"
    "layout(binding = 1, offset = 0) uniform atomic_uint _Lonely_counter;\n"
    "out vec4 c;\n"
    "void main() { uint i = atomicCounterIncrement(_Results_counter); atomicCounterIncrement(_Lonely_counter);\n"
    "  values[i] = inputs[i]; c = vec4(1.0); }\n#endif\n";

struct ReflectedBuffers
{
    bool supported = false;
    std::vector<ShaderBufferParameter> buffers;
};

// The program made on a device of the shell's API code (4 is OpenGL ES 3.1, with compute).
ReflectedBuffers ReflectOn(int32_t shellAPI)
{
    ReflectedBuffers result;
    GfxDeviceGLES* device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, shellAPI);
    if (device == nullptr)
        return result;
    GfxDevice* owned = device;
    {
        GpuProgramCreationOutputs outputs;
        GpuProgram* program = device->NewGpuProgram(GpuProgramType::GlslES30, kStorageSource, outputs);
        if (program != nullptr)
        {
            result.supported = program->IsSupported();
            for (const ShaderBufferParameter& buffer : outputs.parameters->GetBuffers())
                result.buffers.push_back(buffer);
            device->DeleteGpuProgram(program);
        }
    }
    glestest::DestroyDevice(owned);
    return result;
}
}

TEST_F(GLESContextTest, StorageBuffersAndAtomicCountersAreReflectedOnlyWithCompute)
{
    const ReflectedBuffers compute = ReflectOn(4);
    ASSERT_TRUE(compute.supported);
    ASSERT_EQ(3u, compute.buffers.size());
    // By binding: _Inputs (1) without a counter, _Results (3) with its counter at binding 1,
    // offset 4; then the counter that has no buffer.
    EXPECT_EQ(InternShaderPropertyName("_Inputs"), compute.buffers[0].nameId);
    EXPECT_EQ(1, compute.buffers[0].bindPoint);
    EXPECT_EQ(-1, compute.buffers[0].value1);
    EXPECT_EQ(InternShaderPropertyName("_Results"), compute.buffers[1].nameId);
    EXPECT_EQ(3, compute.buffers[1].bindPoint);
    EXPECT_EQ(1, compute.buffers[1].value1);
    EXPECT_EQ(4, compute.buffers[1].value2);
    EXPECT_EQ(InternShaderPropertyName("_Lonely"), compute.buffers[2].nameId);
    EXPECT_EQ(-1, compute.buffers[2].bindPoint);
    EXPECT_EQ(1, compute.buffers[2].value1);
    EXPECT_EQ(0, compute.buffers[2].value2);

    const ReflectedBuffers plain = ReflectOn(3);
    EXPECT_TRUE(plain.buffers.empty());
    EXPECT_TRUE(SetupGLESContextFromShell(3));
}
