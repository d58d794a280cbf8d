// A compiled GPU program of one kind (GLSL for the GL levels, Metal), the table that says which
// kinds the running device creates and can use, and the creation entry every device forwards to.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class ProgramParameterSet;
class ShaderPropertyReader;
struct GpuProgramPatchLists;
struct DeviceCapabilities;
struct VertexInputBindings;

// What program creation fills besides the program: its parameter set and input bindings.
// Destroying the outputs frees both.
struct GpuProgramCreationOutputs
{
    GpuProgramCreationOutputs();
    ~GpuProgramCreationOutputs();
    GpuProgramCreationOutputs(const GpuProgramCreationOutputs&) = delete;
    GpuProgramCreationOutputs& operator=(const GpuProgramCreationOutputs&) = delete;

    // The shader's name for the device's messages; null when not known.
    const char* shaderName = nullptr;
    ProgramParameterSet* parameters = nullptr;
    VertexInputBindings* inputBindings = nullptr;
    // Set by a device that reflected the program (GLES): only then do these replace what the
    // shader runtime read from the stored program data.
    bool parametersFilled = false;
    bool inputBindingsFilled = false;
};

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    virtual bool IsSupported() const { return !m_Failed; }

    // Program creation for the real device (BackendGfxDevice): the GLSL kinds 2..8 through
    // the GLSL factory, 23 and 24 through the Metal factory; other known kinds give null
    // quietly; an unknown kind logs an error.
    static GpuProgram* Create(int32_t kind, const char* source, GpuProgramCreationOutputs& outputs);
    static GpuProgram* Self(GpuProgram* program) { return program; }
    // Appends the parameter buffer of the set, reading built-ins from the current device.
    static void ApplyParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                                const ShaderPropertyReader* global, dynamic_array<uint8_t>& out, uint32_t patchOffsetBase,
                                GpuProgramPatchLists* patches, bool* missingTexture);

    int32_t GetKind() const { return m_Kind; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    void SetFailed(bool failed) { m_Failed = failed; }

protected:
    // Kept for the back ends, which give them their meaning.
    bool m_BackendFlag = false;
    int32_t m_BackendCounter = 1;

private:
    int32_t m_Kind = -1;
    bool m_Failed = false;
};

// Which kinds the device creates and which it can use (the shader loader skips the rest).
struct GpuProgramKindSupport
{
    bool create;
    bool usable;
};
GpuProgramKindSupport GetGpuProgramKindSupport(int32_t kind, const DeviceCapabilities& caps);
// 1 when the current device skips programs of the kind, else 0; the null renderer skips none.
int32_t IsShaderProgramKindSkipped(int32_t kind);

// The back ends install their factories (GLSL for kinds 2..8, Metal for 23 and 24). Programs
// are made with memory label Shader: DeleteGpuProgram frees them with it.
using GpuProgramFactory = GpuProgram* (*)(int32_t kind, const char* source, GpuProgramCreationOutputs& outputs);
void SetGlslGpuProgramFactory(GpuProgramFactory factory);
void SetMetalGpuProgramFactory(GpuProgramFactory factory);
