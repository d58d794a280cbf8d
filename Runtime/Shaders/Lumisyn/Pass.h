// One pass of a sub-shader: render state and stage programs, name, kind, tags and the property
// ids read when it is applied. Reference counted: sub-shaders of different shaders share passes.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Shaders/Lumisyn/PassState.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class GrabPassCache;
class Shader;
class ShaderPropertySheet;
class SharedMaterialData;
struct ShaderPassContext;
struct VertexInputBindings;

namespace Lumisyn
{
enum PassKind : int32_t
{
    kPassNormal = 0,
    // Still names another shader's pass: never usable.
    kPassUsePass = 1,
    kPassGrab = 2,
};

enum : int32_t
{
    kPassFlagSoftVegetation = 1 << 0,
    kPassFlagOnlyDirectional = 1 << 1,
};

enum LightMode : int32_t
{
    kLightModeAlways,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeMotionVectors,
    kLightModeCount,
};

enum : int32_t
{
    kRenderingPathGroupCount = 6,
};

const char* GetLightModeName(int32_t lightMode);
// The rendering-path group 0-5 of a light mode, or -1.
int32_t GetLightModeRenderingPathGroup(int32_t lightMode);

using TagMap = std::map<int32_t, int32_t>;

class Pass
{
public:
    explicit Pass(int32_t kind);
    // Only through Release.
    ~Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    // Destroys the pass (label Shader) with the last reference.
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    // The LIGHTMODE tag to a light mode (an unknown name logs "Invalid lightMode: "), and the
    // soft-vegetation and only-directional flags.
    void ResolveLightMode();
    // Kind 0 needs vertex and fragment programs (a console line names the missing one) and
    // render state the device supports.
    bool IsSupported() const;
    // The value id of a tag, or -1.
    int32_t GetTag(int32_t tagId) const;
    // Sets the chosen programs, their parameters and the pass's device states; the vertex
    // program's input bindings, or null. outSubPrograms (may be null) receives the six choices.
    // A grab pass copies the frame and publishes it in the context's sheet (through the
    // prepared cache when given) and answers null.
    const VertexInputBindings* ApplyPass(uint32_t stateKey, const ShaderPropertySheet* material,
                                         const ShaderPassContext& context, const Shader* shader,
                                         SubProgram* outSubPrograms[kProgramStageCount],
                                         GrabPassCache* grabCache = nullptr);
    // MurmurHash2 (seed 0x9747b28c) over this pass's address, the keyword set and the parameter
    // buffer each stage's variant for the keywords writes from the two sheets; a material keeps
    // it beside its state key.
    // ApplyPass with a material record a render loop retained: its keywords ORed into the
    // context's for the call, its state key and sheet; the six chosen sub-programs go to
    // outSubPrograms when given.
    static const VertexInputBindings* ApplyPassForRenderLoop(const SharedMaterialData& material,
                                                             ShaderPassContext& context, const Shader* shader,
                                                             Pass& pass, int32_t passIndex,
                                                             SubProgram* outSubPrograms[kProgramStageCount]);
    uint32_t ComputeParameterHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
                                  const ShaderPassContext& context) const;

    PassState state;
    core::string name;
    int32_t kind;
    int32_t flags = 0;
    TagMap tags;
    // -1 is "_GrabTexture".
    int32_t grabTextureName = -1;
    // Sorted.
    dynamic_array<int32_t> drawTimePropertyIds{kMemDynamicArray};

private:
    int32_t m_RefCount = 1;
};

// What pass application calls for grab passes; the render-texture module installs it.
struct GrabPassHooks
{
    void (*applyImmediate)(int32_t nameId, ShaderPassContext& context);
    void (*applyCached)(int32_t nameId, ShaderPassContext& context, GrabPassCache& cache);
};
void SetGrabPassHooks(const GrabPassHooks* hooks);

// Prints "WARNING: Shader " and then the line, formatted with the current shader name first.
void PrintShaderUnsupported(const char* format, const char* detail);
}
