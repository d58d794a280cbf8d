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

    // Program creation for the real device (BackendGfxDevice): the GLSL types through the GLSL
    // factory, the Metal types through the Metal factory; other known types give null quietly;
    // an unknown type logs an error.
    static GpuProgram* Create(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs);
    static GpuProgram* Self(GpuProgram* program) { return program; }
    // Appends the parameter buffer of the set, reading built-ins from the current device.
    static void ApplyParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                                const ShaderPropertyReader* global, dynamic_array<uint8_t>& out, uint32_t patchOffsetBase,
                                GpuProgramPatchLists* patches, bool* missingTexture);

    GpuProgramKind GetKind() const { return m_Kind; }
    void SetKind(GpuProgramKind kind) { m_Kind = kind; }
    void SetFailed(bool failed) { m_Failed = failed; }

protected:
    // Kept for the back ends, which give them their meaning.
    bool m_BackendFlag = false;
    int32_t m_BackendCounter = 1;

private:
    GpuProgramKind m_Kind = GpuProgramKind::Unset;
    bool m_Failed = false;
};

constexpr bool IsGlslProgramType(GpuProgramType type)
{
    return type >= GpuProgramType::GlslES31AEP && type <= GpuProgramType::Glsl43;
}
constexpr bool IsMetalProgramType(GpuProgramType type)
{
    return type == GpuProgramType::MetalVertex || type == GpuProgramType::MetalFragment;
}
// Types 1..24 are known, with or without a program class.
constexpr bool IsKnownProgramType(GpuProgramType type)
{
    return type >= GpuProgramType::Obsolete && type <= GpuProgramType::MetalFragment;
}

// Which types the device creates and which it can use (the shader loader skips the rest).
struct GpuProgramTypeSupport
{
    bool create;
    bool usable;
};
GpuProgramTypeSupport GetGpuProgramTypeSupport(GpuProgramType type, const DeviceCapabilities& caps);
// 1 when the current device skips programs of the type, else 0; the null renderer skips none.
int32_t IsShaderProgramTypeSkipped(GpuProgramType type);

// The back ends install their factories (GLSL for the GLSL types, Metal for the Metal ones).
// Programs are made with memory label Shader: DeleteGpuProgram frees them with it.
using GpuProgramFactory = GpuProgram* (*)(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs);
void SetGlslGpuProgramFactory(GpuProgramFactory factory);
void SetMetalGpuProgramFactory(GpuProgramFactory factory);
