/*
 * Turns shader source into Metal functions held by GpuProgramMetal objects and plugs that into the
 * program factory. CompileMetalLibrary makes a library from the source, and InitFromSource takes
 * one function out of it by name. The factory callback receives no device, so
 * InstallMetalGpuProgramFactory keeps a shared reference in s_FactoryDevice until
 * UninstallMetalGpuProgramFactory drops it.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static const char kEntryPoint[] = "xlatMtlMain";

std::shared_ptr<MetalLibrary> CompileMetalLibrary(MetalDevice& device, const char* source)
{
    std::string error;
    std::shared_ptr<MetalLibrary> library = device.NewLibraryWithSource(source ? source : "", error);
    if (!error.empty())
    {
        ErrorStringMsg("%s\n%s\n\n", error.c_str(), "");
        PrintLines(source ? source : "");
    }
    return library;
}

bool GpuProgramMetal::InitFromSource(MetalDevice& device, Stage stage, const char* source, const char* entryName)
{
    m_Stage = stage;
    SetKind(stage == kStageVertex ? GpuProgramKind::MetalVertex : GpuProgramKind::MetalFragment);
    m_BackendCounter = 2;
    std::shared_ptr<MetalLibrary> library = CompileMetalLibrary(device, source);
    // Success is judged by the library alone: compiler text that arrives with a usable library is
    // logged and loading goes on.
    if (!library)
        return false;
    m_Function = library->NewFunctionWithName(entryName);
    if (!m_Function)
    {
        ErrorStringMsg("Metal: Failed to get shader entry point '%s'\n", entryName);
        return false;
    }
    return true;
}

static std::shared_ptr<MetalDevice> s_FactoryDevice;

static GpuProgram* CreateGpuProgramMetal(GpuProgramType type, const char* source, GpuProgramCreationOutputs&)
{
    GpuProgramMetal* program = VORNA_NEW(GpuProgramMetal, kMemShader)();
    const GpuProgramMetal::Stage stage = type == GpuProgramType::MetalVertex ? GpuProgramMetal::kStageVertex : GpuProgramMetal::kStageFragment;
    // A failed program is still returned, flagged, so the caller gets an object and not null. With
    // no device installed the short-circuit skips the dereference and the program is marked failed
    // too.
    if (!s_FactoryDevice || !program->InitFromSource(*s_FactoryDevice, stage, source, kEntryPoint))
        program->SetFailed(true);
    return program;
}

void InstallMetalGpuProgramFactory(const std::shared_ptr<MetalDevice>& device)
{
    s_FactoryDevice = device;
    SetMetalGpuProgramFactory(&CreateGpuProgramMetal);
}

void UninstallMetalGpuProgramFactory()
{
    SetMetalGpuProgramFactory(nullptr);
    s_FactoryDevice.reset();
}
