// What a GPU program reads (its value parameters, textures, buffers, constant buffers and the
// locations of the per-object matrices) and the parameter buffer written from it before a
// draw: one compact byte format read by every device and by the render thread.
//
// Parameter buffer (32-bit little-endian words): a value block for the globals, then one per
// constant buffer (a skipped one is the word 0xffff); a block is entries of
// (count << 16 | index) followed by the elements (4, 16 or 64 bytes each; scalars, then
// vectors, then matrices) and ends with 0xffff. Then the texture count and that many
// GfxTextureBinding records, then buffer entries {parameter index, handle}, then -1.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
struct BuiltinShaderParamValues;

enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
    kShaderParamHalf = 3,
    kShaderParamShort = 4,
    kShaderParamUInt = 5,
};

enum : uint8_t
{
    kShaderParamFlagMatrix = 1,
    kShaderParamFlagInstanceEntry = 2,
};

struct ShaderValueParameter
{
    int32_t nameId;
    int32_t location;
    int32_t arraySize;
    int32_t type;
    uint8_t rows;
    uint8_t columns;
    uint8_t flags;
};

struct ShaderValueParameterList
{
    dynamic_array<ShaderValueParameter> params{kMemShader};
    int32_t scalarCount = 0;
    int32_t vectorCount = 0;
    int32_t matrixCount = 0;
};

struct ShaderTextureParameter
{
    int32_t nameId;
    int32_t unit;
    int32_t samplerSlot;
    int32_t dimension;
};

struct ShaderBufferParameter
{
    int32_t nameId;
    int32_t bindPoint;
    int32_t value1;
    int32_t value2;
};

struct ShaderConstantBuffer
{
    int32_t nameId = -1;
    ShaderValueParameterList values;
    int32_t bindPoint = 0;
    bool skip = false;
};

struct ShaderInstanceMatrixEntry
{
    int32_t location = -1;
    uint16_t rows = 0;
    uint16_t columns = 0;
    int32_t constantBufferKey = 0;
    uint8_t flag = 0;
};

// One value that a replayed display list refreshes: where it came from (global-sheet
// position, built-in index, or -1), its name, its byte offset and element count.
struct GpuProgramParameterPatch
{
    int32_t source;
    int32_t nameId;
    uint32_t byteOffset;
    int32_t elementCount;
    int32_t value1;
    int32_t value2;
};

enum GpuProgramPatchKind : int32_t
{
    kPatchFloats = 0,
    kPatchVectors = 1,
    kPatchMatrices = 2,
    kPatchTextures = 3,
    kPatchBuffers = 4,
    kPatchKindCount = 5,
};

struct GpuProgramPatchLists
{
    dynamic_array<GpuProgramParameterPatch> lists[kPatchKindCount] = {
        dynamic_array<GpuProgramParameterPatch>(kMemGfxDevice), dynamic_array<GpuProgramParameterPatch>(kMemGfxDevice),
        dynamic_array<GpuProgramParameterPatch>(kMemGfxDevice), dynamic_array<GpuProgramParameterPatch>(kMemGfxDevice),
        dynamic_array<GpuProgramParameterPatch>(kMemGfxDevice)};
};

// The GLES value cache: one float offset per value parameter (globals, then each constant
// buffer, in ready order) and the floats, all NaN so that the first upload never matches.
struct GlesUniformCache
{
    dynamic_array<uint32_t> offsets{kMemShader};
    dynamic_array<float> values{kMemShader};
};

using UsedShaderPropertyNames = dynamic_array<int32_t>;

// A set's parameter buffer laid out once: its bytes with every value, texture and buffer handle
// zero, and where each value (of kind 0, 1 or 2: float, vector, matrix), texture and handle goes.
struct ProgramParameterLayout
{
    using Value = ShaderValueRequest;
    dynamic_array<uint8_t> bytes{kMemShader};
    dynamic_array<Value> values{kMemShader};
    uint32_t firstTexture = 0;
    uint32_t firstBuffer = 0;
    // The run key (ShaderPropertyReader::CopyValues) of the first run of values; each run after
    // it takes the next. Fresh at every lay-out, so no two layouts share one.
    uint64_t firstRunKey = 0;
};

class ProgramParameterSet
{
public:
    // An empty set is laid out from the start: a program without parameters is never made ready.
    ProgramParameterSet();

    // Appends to the globals (constantBuffer -1) or to that constant buffer. A used-name list
    // collects the ordinary property ids (sorted, unique) the program reads.
    void AddValueParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t columns,
                       int32_t constantBuffer, UsedShaderPropertyNames* used);
    // Offers the name to the per-object matrix entries first; only other names are appended.
    void AddValueParamFull(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t rows,
                           int32_t columns, int32_t constantBuffer, uint8_t flags, UsedShaderPropertyNames* used);
    void AddMatrixParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t rows,
                        int32_t columns, int32_t constantBuffer, UsedShaderPropertyNames* used);
    void AddTextureParam(const char* name, int32_t unit, int32_t samplerSlot, int32_t dimension,
                         UsedShaderPropertyNames* used);
    void AddBufferParam(const char* name, int32_t bindPoint, UsedShaderPropertyNames* used, int32_t value1, int32_t value2);
    // -> the constant buffer's index for the Add operations.
    int32_t AddConstantBuffer(const char* name, int32_t bindPoint, bool skip);

    // Sorts and groups every list, computes the buffer size and lays the buffer out; once, after
    // the last Add.
    void MakeReady();
    void MakeReadyForGLES(GlesUniformCache& cache) const;

    const ShaderValueParameterList& GetGlobals() const { return m_Globals; }
    const dynamic_array<ShaderTextureParameter>& GetTextures() const { return m_Textures; }
    const dynamic_array<ShaderBufferParameter>& GetBuffers() const { return m_Buffers; }
    const dynamic_array<ShaderConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const ShaderInstanceMatrixEntry& GetInstanceMatrix(int32_t index) const { return m_InstanceMatrices[index]; }
    // Upper bound of what ApplyParameters writes.
    uint32_t GetBufferSize() const { return m_BufferSize; }
    // Exactly what ApplyParameters writes, whatever the sheets hold (made ready or not): the room a
    // command stream reserves for it.
    uint32_t GetWrittenSize() const;
    // The layout MakeReady made, or null when an Add came after it (or it never ran).
    const ProgramParameterLayout* GetLayout() const { return m_LaidOut ? &m_Layout : nullptr; }
    // Lays the buffer out as the set stands (what a set not made ready writes).
    void LayOut(ProgramParameterLayout& layout) const;

    // Appends only what the sheet holds (no zero fill); the devices use it to apply a copy
    // of a property sheet.
    void PrepareOverrides(const ShaderPropertyReader& sheet, dynamic_array<uint8_t>& out) const;
    // Reads a texture section: binds its entries on the stage, returns the pointer past it.
    static const uint8_t* BindTexture(const uint8_t* section, GfxDevice& device, int32_t stage);

private:
    friend class GpuProgramParameterWriter;
    ShaderValueParameterList& ListFor(int32_t constantBuffer);

    ShaderValueParameterList m_Globals;
    dynamic_array<ShaderTextureParameter> m_Textures{kMemShader};
    dynamic_array<ShaderBufferParameter> m_Buffers{kMemShader};
    dynamic_array<ShaderConstantBuffer> m_ConstantBuffers{kMemShader};
    ShaderInstanceMatrixEntry m_InstanceMatrices[kShaderInstanceMatCount];
    uint32_t m_BufferSize = 8;
    ProgramParameterLayout m_Layout;
    bool m_LaidOut = false;
};

// Appends a full parameter buffer: values from the local sheet, then the global sheet, then
// the device's built-ins; what is absent is zero. Patches (when asked) are recorded for every
// value not from the local sheet; an absent texture sets missingTexture.
void ApplyGpuProgramParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                               const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins,
                               dynamic_array<uint8_t>& out, uint32_t patchOffsetBase, GpuProgramPatchLists* patches,
                               bool* missingTexture);
// The same into `room` bytes of fixed memory (a command stream's): -> the bytes written, 0 when
// they did not fit (room below what the set writes; GetBufferSize of a ready set always fits).
uint32_t ApplyGpuProgramParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                                   const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins,
                                   uint8_t* out, uint32_t room, uint32_t patchOffsetBase,
                                   GpuProgramPatchLists* patches, bool* missingTexture);
