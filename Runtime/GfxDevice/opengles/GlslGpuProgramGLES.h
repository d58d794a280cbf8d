// The GLES GPU program: one combined GLSL text split into its stages, patched for the driver,
// compiled, linked with the engine's attribute names, reflected into a parameter set, and fed
// its values at draw time through a per-program value cache or the device's constant buffers.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/EngineString.h"

class GfxDeviceGLES;
class VertexDeclaration;
struct DeviceCapabilitiesGLES;
struct VertexInputBindings;

// The stage texts of a combined source, each trimmed of spaces, newlines and tabs.
struct GlslStageSources
{
    core::string vertex, fragment, geometry, domain, hull;
};

class GlslGpuProgramGLES : public GpuProgram
{
public:
    // Kind 2..8; the recorded kind is always 6. An empty source compiles nothing.
    GlslGpuProgramGLES(GfxDeviceGLES& device, const char* source, GpuProgramCreationOutputs& outputs);
    ~GlslGpuProgramGLES() override;

    static void SplitStages(const core::string& source, GlslStageSources& stages);
    // The fragment patches: default precision at ES levels, then the Adreno define.
    static core::string PatchFragment(const core::string& text, bool esLevel, bool highp, bool adreno);
    static core::string InsertAdrenoDefine(const core::string& text);

    // Binds the program and sends the values of the parameter buffer (values only: the
    // device binds the texture section it returns the start of).
    const uint8_t* Apply(GfxDeviceGLES& device, const uint8_t* parameters);

    GLuint GetProgram() const { return m_Program; }
    bool HasGeometryStage() const { return m_HasGeometry; }
    int32_t GetGeometryInputTopology() const { return m_GeometryInputTopology; }
    const ProgramParameterSet& GetParameters() const { return m_Parameters; }
    // Size of the set's constant buffer i (reflection's block size).
    uint32_t GetConstantBufferSize(size_t i) const { return m_ConstantBufferSizes[i]; }
    // Per-object matrices: value has bit 32 set and the constant-buffer index below when the
    // matrix sits in a block.
    const BuiltinInstanceMatrixLocation* GetInstanceMatrices() const { return m_InstanceMatrices; }

private:
    bool CompileAndLink(ApiGLES& api, const GlslStageSources& stages, VertexInputBindings& bindings);
    bool BindAttributes(ApiGLES& api, const core::string& vertex, VertexInputBindings& bindings);
    void Reflect(GfxDeviceGLES& device);
    const uint8_t* UploadValueBlock(ApiGLES& api, GfxDeviceGLES& device, const uint8_t* at, int32_t bufferIndex,
                                    uint32_t& cacheParam);

    GLuint m_Shaders[6] = {};
    GLuint m_Program = 0;
    bool m_HasGeometry = false;
    bool m_HasHull = false;
    bool m_HasDomain = false;
    bool m_Linked = false;
    int32_t m_GeometryInputTopology = 0;
    int32_t m_PatchVertices = 0;
    ProgramParameterSet m_Parameters;
    GlesUniformCache m_Cache;
    dynamic_array<uint32_t> m_ConstantBufferSizes{kMemShader};
    // Per parameter: the 4x4 or 3x3 matrix is stored as a vector array.
    dynamic_array<uint8_t> m_StoredAsVectors{kMemShader};
    BuiltinInstanceMatrixLocation m_InstanceMatrices[kShaderInstanceMatCount];
};

// Points GL's vertex attributes at the streams for the program's bindings; a declaration
// channel in stream streamCount reads the default stream for defaultVertexCount vertices.
void SetupVertexAttributesGLES(GfxDeviceGLES& device, const VertexInputBindings& bindings,
                               const VertexDeclaration& declaration, const VertexStreamSource* streams,
                               int32_t baseVertex, int32_t streamCount, uint32_t defaultVertexCount);

// The factory the device installs for the GLSL kinds.
GpuProgram* CreateGlslGpuProgramGLES(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs);
