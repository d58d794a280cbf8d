// Renderer IDs, topologies and the plain records that pass through the graphics-device
// interface. The numeric values are stored and compared across the engine (shader
// sub-program filters, plug-ins, the command stream), so they never change.
#pragma once

#include <cstdint>

enum GfxDeviceRenderer : int32_t
{
    // Draws nothing and skips no GPU program.
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

// How a sampler filters and wraps: the values textures store in their sampling settings.
enum class TextureFilterMode : int32_t
{
    Nearest = 0,
    Bilinear = 1,
    // Becomes bilinear on a texture without mipmaps.
    Trilinear = 2,
};
enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1,
};
static_assert(sizeof(TextureFilterMode) == 4 && sizeof(TextureWrapMode) == 4, "sampler modes are stored as 32 bits");

enum GfxDeviceEventType : int32_t
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

enum TextureDimension : int32_t
{
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDim2DArray = 5,
    kTexDimAny = 6,
};

enum ShaderStage : int32_t
{
    kShaderVertex = 0,
    kShaderFragment = 1,
    kShaderStageCount = 6,
};

// Which device list a buffer belongs to.
enum GfxBufferTarget : uint32_t
{
    kGfxBufferTargetVertex = 0,
    kGfxBufferTargetIndex = 1,
};

// WriteBufferData usage modes.
enum GfxBufferMode : uint32_t
{
    kGfxBufferModeStatic = 0,
    kGfxBufferModeDynamic = 1,
};

using TextureID = uint32_t;

// A texture property's value (28 bytes, the form property sheets store and the device's built-in
// texture slots hold): the texture now assigned, the dimension the shader declares (6 any), the
// shader's default-texture keyword and the indexes of the sheet's three companion vectors.
struct TextureProperty
{
    TextureID textureID = 0;
    // Dimension of the assigned texture; 0 none.
    int32_t dimension = 0;
    int32_t requiredDimension = kTexDimAny;
    // Property id of the default-texture keyword ("white", "bump"), -1 none.
    int32_t defaultTextureName = -1;
    // Companions counted from the start of the sheet's vector range; -1 not created yet.
    int32_t scaleOffsetIndex = -1;
    int32_t texelSizeIndex = -1;
    int32_t decodeIndex = -1;

    // Stores both; a texture of another dimension than a declared one is still assigned and
    // the mismatch logged with the property's name.
    void AssignChecked(TextureID id, int32_t textureDimension, int32_t propertyId);
};
static_assert(sizeof(TextureProperty) == 28, "texture property values are stored as 28 bytes");

// The name of a texture dimension in messages.
const char* GetTextureDimensionName(int32_t dimension);

// One texture bound to a unit: the form the parameter buffer, the devices and the command
// stream all read (12 bytes).
struct GfxTextureBinding
{
    int32_t unit;
    int32_t samplerSlot;
    TextureID textureID;
};
static_assert(sizeof(GfxTextureBinding) == 12, "texture bindings are stored as 12 bytes");

// Base of every vertex and index buffer a back end creates. The device lists it by target
// so that a back end can walk all live buffers after a context loss.
class GfxBuffer
{
public:
    explicit GfxBuffer(GfxBufferTarget target) : target(target) {}
    virtual ~GfxBuffer() = default;
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    // Intrusive list element: the next buffer and the link that points at this one.
    GfxBuffer* listNext = nullptr;
    GfxBuffer** listPrevLink = nullptr;
    GfxBufferTarget target;
    uint32_t usageMode = 0;
    uint32_t usageFlags = 0;
    uint32_t size = 0;
};

struct VertexStreamSource
{
    GfxBuffer* buffer;
    uint32_t stride;
    uint32_t reserved;
};

enum : int32_t
{
    kMaxVertexStreams = 4,
};

struct DrawBuffersRange
{
    int32_t topology;
    uint32_t firstIndexByte;
    uint32_t indexCount;
    uint32_t baseVertex;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t instanceCount;
    uint32_t reserved;
};
static_assert(sizeof(DrawBuffersRange) == 32, "draw ranges are 32 bytes");

// State descriptions are compared as whole byte values: callers zero-fill them first.
struct BlendStateDesc
{
    uint32_t writeMask;
    uint8_t srcColor, dstColor, srcAlpha, dstAlpha, colorOp, alphaOp, alphaToMask, padding;
};
struct DepthStateDesc
{
    uint8_t depthWrite;
    uint8_t depthFunc;
};
struct StencilStateDesc
{
    uint8_t enabled, readMask, writeMask;
    uint8_t frontCompare, frontPass, frontFail, frontZFail;
    uint8_t backCompare, backPass, backFail, backZFail;
};
struct RasterStateDesc
{
    int32_t cullMode;
    int32_t depthBias;
    float slopeScaledDepthBias;
};

// Opaque state objects; each back end defines what lies behind them.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

struct GfxRectInt
{
    int32_t x, y, width, height;
};

enum : uint32_t
{
    kSurfaceFlagSRGB = 1u << 2,
    // Set by the base when the back end failed to create the surface.
    kSurfaceFlagCreationFailed = 0x40,
};

// The part of a render-surface record every device shares; each back end appends its own
// fields after it and says the full size through GetRenderSurfaceSize.
struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width;
    int32_t height;
    int32_t sliceCount;
    int32_t sampleCount;
    uint32_t flags;
    int32_t dimension;
    // 0 keep the contents, 1 clear, 2 the contents may be discarded.
    uint8_t loadAction;
    uint8_t invalidateOnLeave;
    uint8_t isColor;
    uint8_t isBackBuffer;
};

enum : int32_t
{
    kMaxRenderTargets = 8,
};

struct RenderSurfaceSetup
{
    RenderSurfaceBase* color[kMaxRenderTargets];
    RenderSurfaceBase* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t cubemapFace;
    int32_t depthSlice;
    uint32_t flags;
    // The surfaces' pending actions, moved here when the set-up is made from them (load: 0 keep,
    // 1 clear, 2 contents may be discarded; store: 1 the contents may be discarded on leaving).
    uint8_t colorLoadActions[kMaxRenderTargets];
    uint8_t colorStoreActions[kMaxRenderTargets];
    uint8_t depthLoadAction;
    uint8_t depthStoreAction;
};

enum ImmediateShape : int32_t
{
    kImmediateShapeCube = 0,
    kImmediateShapeSphere = 1,
};
