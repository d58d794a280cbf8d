// Draw tests' fixture on a GLES device: a 64 x 64 target cleared to black with plain draw state,
// programs bound with their parameters, and texels read back. Programs it binds and its target
// are released at the end.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

class GLESDrawTargetTest : public GLESTextureTest
{
protected:
    void SetUp() override
    {
        GLESTextureTest::SetUp();
        const float black[4] = {0, 0, 0, 1};
        m_Target = BindClearedTarget(64, black);
        ResetDrawState();
    }
    void TearDown() override
    {
        for (GpuProgram* program : m_Programs)
            Device().DeleteGpuProgram(program);
        Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        Device().DeleteSurface(&m_Target);
        GLESTextureTest::TearDown();
    }
    // Fills the program's parameters from the local and global values and binds it alone.
    void BindProgram(GpuProgram* program, const ProgramParameterSet& set, const ShaderPropertyReader* local,
                     const ShaderPropertyReader* globals)
    {
        m_Parameters.clear();
        ApplyGpuProgramParameters(set, local, globals, Device().GetBuiltinParamValues(), m_Parameters, 0, nullptr,
                                  nullptr);
        GpuProgramStageBindings bindings{};
        bindings.programs[0] = program;
        bindings.parameterBuffers[0] = m_Parameters.data();
        Device().BindProgramsOnDeviceThread(bindings);
    }
    glestest::Texel Read(int32_t x, int32_t y) { return glestest::ReadDrawnTexel(Api(), x, y); }

    RenderSurfaceBase* m_Target = nullptr;
    std::vector<GpuProgram*> m_Programs;
    dynamic_array<uint8_t> m_Parameters{kMemTempAlloc};
};
