// The byte layout of a command buffer's stream: one record per command kind, each at its
// payload alignment after a 4-byte command ID. Slots marked "prepared" are left zero by the
// writer and filled in place by preparation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

class RenderTexture;
class Shader;
class SharedMaterialData;
class Texture;
struct RenderSurfaceBase;

enum RenderCommandType : int32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetMultipleRenderTargets = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClear = 7,
    kRenderCommandAcquireTemporaryTexture = 8,
    kRenderCommandReleaseTemporaryTexture = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetGlobalFloatArray = 14,
    kRenderCommandSetGlobalVectorArray = 15,
    kRenderCommandSetGlobalMatrixArray = 16,
    kRenderCommandSetShadowMapSampling = 17,
    kRenderCommandRunPluginCallback = 18,
    kRenderCommandTypeCount = 19,
};

// Built-in types: 1 the active target, 2 the camera's target (none = back buffer), 3-15 the
// render loop's published textures; anything else means "none".
enum : int32_t
{
    kBuiltinTargetNone = 0,
    kBuiltinTargetActive = 1,
    kBuiltinTargetCameraTarget = 2,
    kBuiltinTargetCount = 16,
};

struct RenderTargetRef
{
    int32_t instanceID;
    int32_t builtinType;
    // A temporary's property name ID, -1 none.
    int32_t nameID;
};

struct DrawRendererCommand
{
    int32_t rendererID;
    int32_t materialID;
    int16_t subMesh;
    int16_t pass;
    int32_t reserved;
    Shader* shader;
    SharedMaterialData* materialData;
    int32_t nodeIndex;
    int32_t reserved2;
};

struct DrawMeshCommand
{
    Matrix4x4f matrix;
    int32_t meshID;
    int32_t materialID;
    int16_t subMesh;
    int16_t pass;
    int32_t propertyBytes;
    Shader* shader;
    SharedMaterialData* materialData;
    int32_t nodeIndex;
    int32_t reserved;
};

struct DrawProceduralCommand
{
    Matrix4x4f matrix;
    int32_t materialID;
    int32_t pass;
    int32_t topology;
    int32_t vertexCount;
    int32_t instanceCount;
    int32_t propertyBytes;
    Shader* shader;
    SharedMaterialData* materialData;
};

struct DrawProceduralIndirectCommand
{
    Matrix4x4f matrix;
    int32_t materialID;
    int32_t pass;
    int32_t topology;
    uint32_t bufferHandle;
    uint32_t argumentOffset;
    int32_t propertyBytes;
    Shader* shader;
    SharedMaterialData* materialData;
};

struct SetRenderTargetCommand
{
    RenderTargetRef target;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    RenderTexture* resolved;
};

struct SetMultipleRenderTargetsCommand
{
    static constexpr int32_t kMaxColors = 8;
    int32_t colorCount;
    int32_t colorIDs[kMaxColors];
    int32_t colorTypes[kMaxColors];
    int32_t colorNames[kMaxColors];
    int32_t depthID;
    int32_t depthType;
    int32_t depthName;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    int32_t reserved;
    RenderTexture* colors[kMaxColors];
    RenderTexture* depth;
    RenderSurfaceBase* colorSurfaces[kMaxColors];
    RenderSurfaceBase* depthSurface;
};

struct BlitCommand
{
    RenderTargetRef source;
    RenderTargetRef destination;
    int32_t materialID;
    int16_t pass;
    int16_t reserved;
    Texture* resolvedSource;
    RenderTexture* resolvedDestination;
    Shader* shader;
    SharedMaterialData* materialData;
};

struct ClearCommand
{
    float color[4];
    uint32_t flags;
    float depth;
    int32_t stencil;
};

struct AcquireTemporaryTextureCommand
{
    int32_t nameID;
    int32_t width;
    int32_t height;
    int32_t colorFormat;
    int32_t depthFormat;
    int32_t filterMode;
    int32_t readWrite;
    int32_t antiAliasing;
    uint64_t unused;
};

struct ReleaseTemporaryTextureCommand
{
    int32_t nameID;
};

struct SetGlobalFloatCommand
{
    int32_t nameID;
    float value;
};

struct SetGlobalVectorCommand
{
    int32_t nameID;
    float value[4];
};

struct SetGlobalMatrixCommand
{
    int32_t nameID;
    Matrix4x4f value;
};

struct SetGlobalTextureCommand
{
    int32_t nameID;
    RenderTargetRef texture;
    Texture* resolved;
};

// Followed by count values of 4, 16 or 64 bytes.
struct SetGlobalArrayCommand
{
    int32_t nameID;
    int32_t count;
};

struct SetShadowMapSamplingCommand
{
    RenderTargetRef shadowMap;
    int32_t mode;
    RenderTexture* resolved;
};

struct RunPluginCallbackCommand
{
    void (*callback)(int32_t);
    int32_t eventID;
    int32_t reserved;
};

static_assert(sizeof(Matrix4x4f) == 64, "matrices are stored as 16 floats");
static_assert(sizeof(DrawRendererCommand) == 40 && offsetof(DrawRendererCommand, nodeIndex) == 32, "DrawRenderer layout");
static_assert(sizeof(DrawMeshCommand) == 104 && offsetof(DrawMeshCommand, shader) == 80, "DrawMesh layout");
static_assert(sizeof(DrawProceduralCommand) == 104 && offsetof(DrawProceduralCommand, shader) == 88, "DrawProcedural layout");
static_assert(sizeof(DrawProceduralIndirectCommand) == 104, "DrawProceduralIndirect layout");
static_assert(sizeof(SetRenderTargetCommand) == 32 && offsetof(SetRenderTargetCommand, resolved) == 24, "SetRenderTarget layout");
static_assert(sizeof(SetMultipleRenderTargetsCommand) == 272 && offsetof(SetMultipleRenderTargetsCommand, colors) == 128 &&
                  offsetof(SetMultipleRenderTargetsCommand, colorSurfaces) == 200,
              "SetMultipleRenderTargets layout");
static_assert(sizeof(BlitCommand) == 64 && offsetof(BlitCommand, resolvedSource) == 32, "Blit layout");
static_assert(sizeof(ClearCommand) == 28, "Clear layout");
static_assert(sizeof(AcquireTemporaryTextureCommand) == 40, "AcquireTemporaryTexture layout");
static_assert(sizeof(SetGlobalMatrixCommand) == 68 && sizeof(SetGlobalVectorCommand) == 20, "SetGlobal layouts");
static_assert(sizeof(SetGlobalTextureCommand) == 24 && offsetof(SetGlobalTextureCommand, resolved) == 16, "SetGlobalTexture layout");
static_assert(sizeof(SetShadowMapSamplingCommand) == 24 && sizeof(RunPluginCallbackCommand) == 16, "shadow and plug-in layouts");

// Alignment and fixed size of each command's payload.
struct RenderCommandLayout
{
    uint32_t alignment;
    uint32_t size;
};
extern const RenderCommandLayout kRenderCommandLayouts[kRenderCommandTypeCount];

inline size_t AlignStreamOffset(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

// One command as the reader found it: its ID, its payload and the values that follow it (the
// serialized per-draw properties, or an array's elements).
struct RenderCommandView
{
    int32_t id = 0;
    uint8_t* payload = nullptr;
    const uint8_t* values = nullptr;
    size_t valueBytes = 0;
};

enum class RenderCommandRead
{
    kCommand,
    kEnd,
    // An unknown ID, or a payload or values that would pass the stream's end: the pass stops.
    kBroken,
};

// Walks a stream command by command.
class RenderCommandReader
{
public:
    RenderCommandReader(uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // On kBroken the view's ID is the offending one (-1 when the ID itself does not fit).
    RenderCommandRead Next(RenderCommandView& view);

private:
    uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};
