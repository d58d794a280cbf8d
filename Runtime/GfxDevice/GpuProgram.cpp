/*
 * Decides which program types the running device can create or use, and routes creation to the
 * factory a back end installed. The support table drives both the loader's skip query and Create,
 * which read capabilities from the back-end device. Parameter application works from the current
 * device instead. Factories must be installed before the first Create of their types, which
 * otherwise yields null.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
GpuProgramFactory s_GlslGpuProgramFactory = nullptr;
GpuProgramFactory s_MetalGpuProgramFactory = nullptr;

bool IsGpuProgramGLRenderer(GfxDeviceRenderer renderer)
{
    return renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES3x || renderer == GfxDeviceRenderer::OpenGLCore;
}

bool GpuProgramLevelIn(int32_t level, int32_t low, int32_t high)
{
    return level >= low && level <= high;
}

// Never fails: with no back-end device the callers get default-constructed capabilities, so they
// need no null check.
const DeviceCapabilities& ProgramDeviceCapabilities()
{
    static const DeviceCapabilities s_NoDevice;
    GfxDevice* device = BackendGfxDevice();
    return device != nullptr ? device->GetCapabilities() : s_NoDevice;
}
}

GpuProgramCreationOutputs::GpuProgramCreationOutputs()
{
    parameters = VORNA_NEW(ProgramParameterSet, kMemShader)();
    inputBindings = VORNA_NEW(VertexInputBindings, kMemShader)();
    inputBindings->Init();
}

GpuProgramCreationOutputs::~GpuProgramCreationOutputs()
{
    // The label has to be the one the constructor allocated with.
    VORNA_DELETE(parameters, kMemShader);
    VORNA_DELETE(inputBindings, kMemShader);
}

// Each pair is {create, usable}. The accepts flags widen only the first: a GL device at level 3
// with acceptsES31Shaders gives {true, false} for GlslES31AEP, so the type is reported as skipped
// although Create would still pass it to the factory.
GpuProgramTypeSupport GetGpuProgramTypeSupport(GpuProgramType type, const DeviceCapabilities& caps)
{
    const bool gl = IsGpuProgramGLRenderer(caps.renderer);
    const int32_t level = caps.glContextLevel;
    switch (type)
    {
        case GpuProgramType::GlslES31AEP:
            return {gl && (level == 4 || caps.acceptsES31Shaders), gl && level == 4};
        case GpuProgramType::GlslES31:
            return {gl && (GpuProgramLevelIn(level, 3, 4) || caps.acceptsES31Shaders),
                    gl && GpuProgramLevelIn(level, 3, 4)};
        case GpuProgramType::GlslES30:
            return {gl && (GpuProgramLevelIn(level, 2, 4) || caps.acceptsES30Shaders),
                    gl && GpuProgramLevelIn(level, 2, 4)};
        case GpuProgramType::GlslES20:
            return {gl && (GpuProgramLevelIn(level, 1, 4) || caps.acceptsES20Shaders),
                    gl && GpuProgramLevelIn(level, 1, 4)};
        case GpuProgramType::Glsl32:
            // No accepts flag applies to these three types, so both answers agree. Level 10 takes
            // Glsl32 and Glsl41 but not Glsl43.
            return {gl && GpuProgramLevelIn(level, 6, 13), gl && GpuProgramLevelIn(level, 6, 13)};
        case GpuProgramType::Glsl41:
            return {gl && GpuProgramLevelIn(level, 9, 13), gl && GpuProgramLevelIn(level, 9, 13)};
        case GpuProgramType::Glsl43:
            return {gl && GpuProgramLevelIn(level, 11, 13), gl && GpuProgramLevelIn(level, 11, 13)};
        case GpuProgramType::MetalVertex:
        case GpuProgramType::MetalFragment:
            return {caps.renderer == GfxDeviceRenderer::Metal, caps.renderer == GfxDeviceRenderer::Metal};
        default: break;
    }
    // Known types without a program class; unknown types pass the filter and fail at creation.
    return {false, !IsKnownProgramType(type)};
}

int32_t IsShaderProgramTypeSkipped(GpuProgramType type)
{
    const DeviceCapabilities& caps = ProgramDeviceCapabilities();
    // Must precede the table lookup, which answers unusable for the GLSL and Metal types on a
    // renderer that is neither GL nor Metal.
    if (caps.renderer == GfxDeviceRenderer::Null)
        return 0;
    return GetGpuProgramTypeSupport(type, caps).usable ? 0 : 1;
}

GpuProgram* GpuProgram::Create(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs)
{
    // Tested before the support table, whose create answer is also false for unknown types; in the
    // other order they would return null without the error.
    if (!IsKnownProgramType(type))
    {
        ErrorString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                    "shader asset from an old Vorna version.");
        return nullptr;
    }
    if (!GetGpuProgramTypeSupport(type, ProgramDeviceCapabilities()).create)
        return nullptr;
    const GpuProgramFactory factory = IsMetalProgramType(type) ? s_MetalGpuProgramFactory : s_GlslGpuProgramFactory;
    // A factory that was not installed looks to the caller like an unsupported type: null, with
    // nothing logged here.
    return factory != nullptr ? factory(type, source, outputs) : nullptr;
}

void SetGlslGpuProgramFactory(GpuProgramFactory factory)
{
    s_GlslGpuProgramFactory = factory;
}

void SetMetalGpuProgramFactory(GpuProgramFactory factory)
{
    s_MetalGpuProgramFactory = factory;
}

void GpuProgram::ApplyParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                                 const ShaderPropertyReader* global, dynamic_array<uint8_t>& out, uint32_t patchOffsetBase,
                                 GpuProgramPatchLists* patches, bool* missingTexture)
{
    // Stands in when there is no current device, so built-in parameters are still read from a
    // valid object.
    static const BuiltinShaderParamValues s_NoDeviceValues;
    GfxDevice* device = CurrentGfxDevice();
    ApplyGpuProgramParameters(set, local, global, device != nullptr ? device->GetBuiltinParamValues() : s_NoDeviceValues,
                              out, patchOffsetBase, patches, missingTexture);
}
