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
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

bool GpuProgramLevelIn(int32_t level, int32_t low, int32_t high)
{
    return level >= low && level <= high;
}

const DeviceCapabilities& ProgramDeviceCapabilities()
{
    static const DeviceCapabilities s_NoDevice;
    GfxDevice* device = BackendGfxDevice();
    return device != nullptr ? device->GetCapabilities() : s_NoDevice;
}

constexpr int32_t kGpuProgramKindMetalFirst = 23;
constexpr int32_t kGpuProgramKindLast = 24;
}

GpuProgramCreationOutputs::GpuProgramCreationOutputs()
{
    parameters = VORNA_NEW(ProgramParameterSet, kMemShader)();
    inputBindings = VORNA_NEW(VertexInputBindings, kMemShader)();
    inputBindings->Init();
}

GpuProgramCreationOutputs::~GpuProgramCreationOutputs()
{
    VORNA_DELETE(parameters, kMemShader);
    VORNA_DELETE(inputBindings, kMemShader);
}

GpuProgramKindSupport GetGpuProgramKindSupport(int32_t kind, const DeviceCapabilities& caps)
{
    const bool gl = IsGpuProgramGLRenderer(caps.renderer);
    const int32_t level = caps.glContextLevel;
    switch (kind)
    {
        case 2: return {gl && (level == 4 || caps.acceptsES31Shaders), gl && level == 4};
        case 3: return {gl && (GpuProgramLevelIn(level, 3, 4) || caps.acceptsES31Shaders), gl && GpuProgramLevelIn(level, 3, 4)};
        case 4: return {gl && (GpuProgramLevelIn(level, 2, 4) || caps.acceptsES30Shaders), gl && GpuProgramLevelIn(level, 2, 4)};
        case 5: return {gl && (GpuProgramLevelIn(level, 1, 4) || caps.acceptsES20Shaders), gl && GpuProgramLevelIn(level, 1, 4)};
        case 6: return {gl && GpuProgramLevelIn(level, 6, 13), gl && GpuProgramLevelIn(level, 6, 13)};
        case 7: return {gl && GpuProgramLevelIn(level, 9, 13), gl && GpuProgramLevelIn(level, 9, 13)};
        case 8: return {gl && GpuProgramLevelIn(level, 11, 13), gl && GpuProgramLevelIn(level, 11, 13)};
        case 23:
        case 24: return {caps.renderer == kGfxRendererMetal, caps.renderer == kGfxRendererMetal};
        default: break;
    }
    // Known kinds without a program class; unknown kinds pass the filter and fail at creation.
    const bool known = kind >= 1 && kind <= kGpuProgramKindLast;
    return {false, !known};
}

int32_t IsShaderProgramKindSkipped(int32_t kind)
{
    const DeviceCapabilities& caps = ProgramDeviceCapabilities();
    if (caps.renderer == kGfxRendererNull)
        return 0;
    return GetGpuProgramKindSupport(kind, caps).usable ? 0 : 1;
}

GpuProgram* GpuProgram::Create(int32_t kind, const char* source, GpuProgramCreationOutputs& outputs)
{
    if (kind < 1 || kind > kGpuProgramKindLast)
    {
        ErrorString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                    "shader asset from an old Vorna version.");
        return nullptr;
    }
    if (!GetGpuProgramKindSupport(kind, ProgramDeviceCapabilities()).create)
        return nullptr;
    const GpuProgramFactory factory = kind >= kGpuProgramKindMetalFirst ? s_MetalGpuProgramFactory : s_GlslGpuProgramFactory;
    return factory != nullptr ? factory(kind, source, outputs) : nullptr;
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
    static const BuiltinShaderParamValues s_NoDeviceValues;
    GfxDevice* device = CurrentGfxDevice();
    ApplyGpuProgramParameters(set, local, global, device != nullptr ? device->GetBuiltinParamValues() : s_NoDeviceValues,
                              out, patchOffsetBase, patches, missingTexture);
}
