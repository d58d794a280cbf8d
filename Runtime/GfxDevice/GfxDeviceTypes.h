// Renderer IDs, topologies and the plain records that pass through the graphics-device
// interface. The numeric values are stored and compared across the engine (shader
// sub-program filters, plug-ins, the command stream), so they never change.
#pragma once

#include "Runtime/Utilities/EnumFlags.h"

#include <cstdint>

enum class GfxDeviceRenderer : int32_t
{
    // Draws nothing and skips no GPU program.
    Null = 4,
    OpenGLES20 = 8,
    OpenGLES3x = 11,
    Metal = 16,
    OpenGLCore = 17,
};
static_assert(sizeof(GfxDeviceRenderer) == 4, "renderer ids are stored as 32 bits");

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

// The type of compiled code a shader sub-program stores, which says who can create a program
// from it. Types 9..22 are known but have no program class; 0 holds no code.
enum class GpuProgramType : int32_t
{
    None = 0,
    Obsolete = 1,
    // GLSL for the ES context levels: ES 3.1 with the extension pack, ES 3.1, ES 3.0, ES 2.0.
    GlslES31AEP = 2,
    GlslES31 = 3,
    GlslES30 = 4,
    GlslES20 = 5,
    // GLSL for the desktop context levels from OpenGL 3.2, 4.1 and 4.3 up.
    Glsl32 = 6,
    Glsl41 = 7,
    Glsl43 = 8,
    MetalVertex = 23,
    MetalFragment = 24,
};
static_assert(sizeof(GpuProgramType) == 4, "program types are stored as 32 bits");

// The kind a created program reports: what the device that made it binds it as.
enum class GpuProgramKind : int32_t
{
    // Not set by a back end yet.
    Unset = -1,
    MetalVertex = 1,
    MetalFragment = 2,
    // The GLES device's program: vertex and fragment stages linked together.
    CombinedGlsl = 6,
};
static_assert(sizeof(GpuProgramKind) == 4, "program kinds are 32 bits");

enum GfxDeviceEventType : int32_t
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};

// The topology a draw, a dynamic batch or an immediate primitive takes.
enum class GfxPrimitiveType : int32_t
{
    Triangles = 0,
    TriangleStrip = 1,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};
static_assert(sizeof(GfxPrimitiveType) == 4, "topologies are stored as 32 bits");
// The topology numbers as records keep them (draw ranges, sub-meshes, chunks).
constexpr int32_t kPrimitiveTriangles = int32_t(GfxPrimitiveType::Triangles);
constexpr int32_t kPrimitiveTriangleStrip = int32_t(GfxPrimitiveType::TriangleStrip);
constexpr int32_t kPrimitiveQuads = int32_t(GfxPrimitiveType::Quads);
constexpr int32_t kPrimitiveLines = int32_t(GfxPrimitiveType::Lines);
constexpr int32_t kPrimitiveLineStrip = int32_t(GfxPrimitiveType::LineStrip);
constexpr int32_t kPrimitivePoints = int32_t(GfxPrimitiveType::Points);

// A texture's dimension, as the surface calls take it.
enum class TextureDimension : int32_t
{
    Tex2D = 2,
    Tex3D = 3,
    Cube = 4,
    Tex2DArray = 5,
    // Only as a shader's declared dimension: any dimension is accepted.
    Any = 6,
};
static_assert(sizeof(TextureDimension) == 4, "texture dimensions are stored as 32 bits");
// The dimension numbers as records keep them (textures, surfaces, texture properties).
constexpr int32_t kTexDim2D = int32_t(TextureDimension::Tex2D);
constexpr int32_t kTexDim3D = int32_t(TextureDimension::Tex3D);
constexpr int32_t kTexDimCUBE = int32_t(TextureDimension::Cube);
constexpr int32_t kTexDim2DArray = int32_t(TextureDimension::Tex2DArray);
constexpr int32_t kTexDimAny = int32_t(TextureDimension::Any);

// The stages a program binds at; BindTexture binds a stage's textures.
enum class ShaderStage : int32_t
{
    Vertex = 0,
    Fragment = 1,
    Count = 6,
};
static_assert(sizeof(ShaderStage) == 4, "shader stages are 32 bits");
// Per-stage tables are this long.
constexpr int32_t kShaderStageCount = int32_t(ShaderStage::Count);

// Which device list a buffer belongs to: the target buffers store.
enum class GfxBufferTarget : uint32_t
{
    Vertex = 0,
    Index = 1,
};
static_assert(sizeof(GfxBufferTarget) == 4, "buffer targets are stored as 32 bits");

// How WriteBufferData's buffer is used (buffers keep it as their 32-bit usage mode).
enum class GfxBufferMode : uint32_t
{
    Static = 0,
    Dynamic = 1,
    Stream = 2,
    // Written by the GPU (GPU skinning's destinations).
    GpuWritten = 3,
};
static_assert(sizeof(GfxBufferMode) == 4, "buffer modes are stored as 32 bits");

using TextureID = uint32_t;

// A texture's pixel format as the device's texture calls take it: the texture format id textures
// store (the texture module names the same ids kTexFormat<name>).
enum class GfxTextureFormat : int32_t
{
#define TEXTURE_FORMAT(name, id) name = id,
#include "Runtime/GfxDevice/TextureFormats.inc"
#undef TEXTURE_FORMAT
};
static_assert(sizeof(GfxTextureFormat) == 4, "texture formats are stored as 32 bits");

// The pixel format of a render surface's colour storage: the render-texture format ids render
// textures store. 10 and 21 have no storage on any device.
enum class GfxRenderTextureFormat : int32_t
{
    ARGB32 = 0,
    // The depth formats: a depth buffer sampled as values, and one sampled by comparison.
    Depth = 1,
    ARGBHalf = 2,
    ShadowMap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    // Stands for the device's GetDefaultRenderTextureFormat.
    Default = 7,
    ARGB2101010 = 8,
    // Stands for the device's GetDefaultHDRRenderTextureFormat.
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19,
    BGRA32 = 20,
    RGB111110Float = 22,
    // Number of ids (0-22), the size of the per-format tables.
    Count = 23,
};
static_assert(sizeof(GfxRenderTextureFormat) == 4, "render-texture formats are stored as 32 bits");

// The depth buffer of a render surface: the depth formats render textures store.
enum class GfxDepthFormat : int32_t
{
    None = 0,
    // At most 16 bits.
    Depth16 = 1,
    // More than 16 bits, with stencil where the device has it.
    Depth24 = 2,
};
static_assert(sizeof(GfxDepthFormat) == 4, "depth formats are stored as 32 bits");

// How texture data reaches the device (CreateTexture2DWithData, CreateCubemapWithData).
enum class GfxTextureUploadFlags : uint32_t
{
    None = 0,
    // Set on every upload; a recording client may send the data by pointer.
    Always = 0x1,
    // Make new storage (the first upload, or a forced one) rather than refill it.
    CreateStorage = 0x2,
    // The texture keeps a CPU copy that scripts read.
    Readable = 0x10,
};
VORNA_ENUM_FLAGS(GfxTextureUploadFlags)
static_assert(sizeof(GfxTextureUploadFlags) == 4, "upload flags are 32 bits");

// The value SetDeviceMode stores in the device (and a client copies from the real device); the
// devices give it no meaning beyond the initial values.
enum class GfxDeviceMode : int32_t
{
    // The Metal device's initial value.
    Unset = -1,
    Default = 0,
};
static_assert(sizeof(GfxDeviceMode) == 4, "the device mode is 32 bits");

// Which faces a raster state culls: the value raster-state descriptions store.
enum class GfxCullMode : int32_t
{
    // Only as SetCullModeOverride's argument: the raster states' own modes apply.
    NotForced = -1,
    Off = 0,
    Front = 1,
    Back = 2,
};
static_assert(sizeof(GfxCullMode) == 4, "cull modes are stored as 32 bits");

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
    GfxCullMode cullMode;
    int32_t depthBias;
    float slopeScaledDepthBias;
};
static_assert(sizeof(RasterStateDesc) == 12, "raster descriptions are compared as 12 bytes");

// Opaque state objects; each back end defines what lies behind them.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

struct GfxRectInt
{
    int32_t x, y, width, height;
};

// Which buffers of the bound target Clear clears.
enum class GfxClearFlags : uint32_t
{
    None = 0,
    Color = 1,
    Depth = 2,
    Stencil = 4,
    All = 7,
};
VORNA_ENUM_FLAGS(GfxClearFlags)
static_assert(sizeof(GfxClearFlags) == 4 &&
                  GfxClearFlags::All == (GfxClearFlags::Color | GfxClearFlags::Depth | GfxClearFlags::Stencil),
              "clear flags are three bits of 32");

// How a render surface is made: the flags NewColorSurface and NewDepthSurface take, which the
// surface record keeps as its flag word.
enum class RenderSurfaceFlags : uint32_t
{
    None = 0,
    MipMapped = 0x2,
    SRGB = 0x4,
    // A depth surface sampled by comparison (shadow maps).
    ShadowMap = 0x8,
    RandomWrite = 0x10,
    // A depth surface made with the texture's surface option.
    DepthSurfaceOption = 0x20,
    // No back-end storage: asked for by the caller, or set by the base when the back end failed to
    // create the surface.
    NoStorage = 0x40,
    GenerateMips = 0x80,
    VR = 0x400,
};
VORNA_ENUM_FLAGS(RenderSurfaceFlags)
static_assert(sizeof(RenderSurfaceFlags) == 4, "surface flags are stored as 32 bits");

// What binding a surface does with its contents: the load action surface records and target
// set-ups keep as one byte.
enum class GfxLoadAction : uint8_t
{
    Load = 0,
    Clear = 1,
    // The contents may be discarded (DiscardContents).
    DontCare = 2,
};
// What leaving a bound surface does with its contents.
enum class GfxStoreAction : uint8_t
{
    Store = 0,
    // The back end may invalidate the contents when the target is switched away.
    DontCare = 1,
};
static_assert(sizeof(GfxLoadAction) == 1 && sizeof(GfxStoreAction) == 1, "surface actions are stored as bytes");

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
    GfxLoadAction loadAction;
    GfxStoreAction invalidateOnLeave;
    uint8_t isColor;
    uint8_t isBackBuffer;

    bool HasFlag(RenderSurfaceFlags flag) const { return HasAnyFlag(flags, flag); }
    void AddFlags(RenderSurfaceFlags added) { flags |= ToBits(added); }
};
static_assert(sizeof(RenderSurfaceBase) == 32, "the shared part of a surface record is 32 bytes");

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
    // The surfaces' pending actions, moved here when the set-up is made from them.
    GfxLoadAction colorLoadActions[kMaxRenderTargets];
    GfxStoreAction colorStoreActions[kMaxRenderTargets];
    GfxLoadAction depthLoadAction;
    GfxStoreAction depthStoreAction;
};

// The size of a buffer the shell wraps as a render surface: width, height, volume depth (1),
// samples, a flag (1: the screen's own buffers, drawn as back buffers).
struct SurfaceSizeDesc
{
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t samples;
    int32_t flag;
};

// The shapes DrawImmediateShape draws; any other value is refused with a logged error.
enum class ImmediateShape : int32_t
{
    Cube = 0,
    // Drawn as the enclosing dodecahedron.
    Sphere = 1,
};
static_assert(sizeof(ImmediateShape) == 4, "immediate shapes are 32 bits");
