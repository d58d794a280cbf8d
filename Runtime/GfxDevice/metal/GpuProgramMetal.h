// A Metal GPU program: one function of a shader source compiled at load time.
#pragma once

#include <memory>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

class MetalDevice;
class MetalFunction;
class MetalLibrary;

// Compiles a source of function sections; the compiler's error and the source are logged.
std::shared_ptr<MetalLibrary> CompileMetalLibrary(MetalDevice& device, const char* source);

class GpuProgramMetal final : public GpuProgram
{
public:
    enum Stage { kStageVertex = 1, kStageFragment = 2 };

    // Compiles source with the device and takes its function of that name. On failure the
    // compiler's error and the source are logged (or the missing entry point named).
    bool InitFromSource(MetalDevice& device, Stage stage, const char* source, const char* entryName);

    Stage GetStage() const { return m_Stage; }
    const std::shared_ptr<MetalFunction>& GetFunction() const { return m_Function; }
    const std::string& GetDebugName() const { return m_DebugName; }
    void SetDebugName(const char* name) { m_DebugName = name ? name : ""; }

private:
    Stage m_Stage = kStageVertex;
    std::shared_ptr<MetalFunction> m_Function;
    std::string m_DebugName;
};

// The factory for the Metal program types on the given device (type 23 vertex, else fragment,
// entry point "xlatMtlMain"); a program that does not compile is marked failed.
void InstallMetalGpuProgramFactory(const std::shared_ptr<MetalDevice>& device);
void UninstallMetalGpuProgramFactory();
