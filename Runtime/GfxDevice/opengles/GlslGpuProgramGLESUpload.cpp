// Draw-time work of the GLSL program: sending a parameter buffer's values and pointing the
// vertex attributes at the streams.
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Ends a block's entries. Split like an entry it would be index 65535 with count 0, so that pair
// can't be used for a value.
constexpr uint32_t kGlslUploadBlockEnd = 0xffffu;
// Longest global, in floats, that is compared with the cache; 64 floats hold 16 vec4 elements.
// Longer ones are sent on every Apply.
constexpr uint32_t kGlslUploadCachedFloats = 64;

// Copies the word out with memcpy, so the read itself needs no alignment, and moves the caller's
// pointer past it.
uint32_t GlslUploadReadWord(const uint8_t*& at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, 4);
    at += 4;
    return word;
}

// Conversion room: up to 2 KB on the stack, more from the temporary allocator.
class GlslUploadScratch
{
public:
    // A request of exactly 2048 bytes still uses the stack. Neither memory is cleared, so the
    // caller must write each float before it is read.
    explicit GlslUploadScratch(size_t bytes)
        : m_Heap(bytes > sizeof(m_Stack) ? VORNA_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16) : nullptr)
    {
    }
    ~GlslUploadScratch()
    {
        if (m_Heap != nullptr)
            VORNA_FREE(kMemTempAlloc, m_Heap);
    }
    // A copy would free the same heap block a second time in its destructor.
    GlslUploadScratch(const GlslUploadScratch&) = delete;
    GlslUploadScratch& operator=(const GlslUploadScratch&) = delete;
    float* Floats() { return m_Heap != nullptr ? static_cast<float*>(m_Heap) : m_Stack; }
    // The same memory as Floats(), so writing an int replaces the float at that index.
    int32_t* Ints() { return reinterpret_cast<int32_t*>(Floats()); }

private:
    float m_Stack[512];
    void* m_Heap;
};

// With integer set, values must already hold int32 words: the cast reinterprets the bits and
// converts nothing. count is in elements, not in floats.
void GlslUploadGlobalVector(ApiGLES& api, GLint location, int32_t count, int32_t columns, bool integer,
                            const float* values)
{
    if (integer)
    {
        const int32_t* ints = reinterpret_cast<const int32_t*>(values);
        switch (columns)
        {
            case 1: api.glUniform1iv(location, count, ints); break;
            case 2: api.glUniform2iv(location, count, ints); break;
            case 3: api.glUniform3iv(location, count, ints); break;
            default: api.glUniform4iv(location, count, ints); break;
        }
        return;
    }
    switch (columns)
    {
        case 1: api.glUniform1fv(location, count, values); break;
        case 2: api.glUniform2fv(location, count, values); break;
        case 3: api.glUniform3fv(location, count, values); break;
        default: api.glUniform4fv(location, count, values); break;
    }
}
}

// The program is bound first because the glUniform calls below write to the current program. The
// buffer holds the globals block, then one block per constant buffer in the set's order. Each
// block's read position comes from the one before, so none can be left out. With null parameters
// the program is still bound and the binding reset still happens.
const uint8_t* GlslGpuProgramGLES::Apply(GfxDeviceGLES& device, const uint8_t* parameters)
{
    device.GetState().SetProgram(m_Program, m_HasHull || m_HasDomain, m_PatchVertices);
    device.GetConstantBuffers().ResetBindings();
    if (parameters == nullptr)
        return nullptr;
    ApiGLES& api = device.GetApi();
    // Numbers the parameters across all blocks. With 5 globals and 3 parameters in the first
    // constant buffer, the blocks start at 0, 5 and 8.
    uint32_t cacheParam = 0;
    const uint8_t* at = UploadValueBlock(api, device, parameters, -1, cacheParam);
    for (size_t i = 0; i < m_Parameters.GetConstantBuffers().size(); ++i)
        at = UploadValueBlock(api, device, at, (int32_t)i, cacheParam);
    return at;
}

const uint8_t* GlslGpuProgramGLES::UploadValueBlock(ApiGLES& api, GfxDeviceGLES& device, const uint8_t* at,
                                                    int32_t bufferIndex, uint32_t& cacheParam)
{
    const ShaderValueParameterList& list =
        bufferIndex < 0 ? m_Parameters.GetGlobals() : m_Parameters.GetConstantBuffers()[(size_t)bufferIndex].values;
    // The base is kept before the counter moves on. The counter advances by the size of the whole
    // list, not by the entries found in the buffer, so later blocks keep their numbers whichever
    // values were sent.
    const uint32_t cacheBase = cacheParam;
    cacheParam += (uint32_t)list.params.size();
    // Stays kNotFound for the globals. A constant buffer without a slot still has its entries
    // walked, since the next block starts where this one ends; just its SetData calls are dropped.
    uint32_t slot = ConstantBufferManagerGLES::kNotFound;
    if (bufferIndex >= 0)
    {
        const ShaderConstantBuffer& buffer = m_Parameters.GetConstantBuffers()[(size_t)bufferIndex];
        slot = device.GetConstantBuffers().FindIndex(buffer.nameId, buffer.bindPoint,
                                                     m_ConstantBufferSizes[(size_t)bufferIndex]);
    }
    // Each entry is one word, index in the low half and element count in the high half, followed
    // by its values. 0x00030002 is parameter 2 with 3 elements.
    for (uint32_t entry = GlslUploadReadWord(at); entry != kGlslUploadBlockEnd; entry = GlslUploadReadWord(at))
    {
        const int32_t index = (int32_t)(entry & 0xffffu);
        const int32_t count = (int32_t)(entry >> 16);
        if (index >= (int32_t)list.params.size())
            return at;
        const ShaderValueParameter& p = list.params[(size_t)index];
        // The list is ordered scalars, vectors, matrices. With 2 scalars and 3 vectors, indices 0
        // and 1 are scalars, 2 to 4 vectors, and 5 onwards matrices.
        const bool isMatrix = index >= list.scalarCount + list.vectorCount;
        // Width of an element in the parameter buffer, whatever the shader declares: a vec3 still
        // takes 4 floats and a 3x3 matrix 16. Two vec3 elements therefore advance the pointer by
        // 32 bytes.
        const size_t elementFloats = index < list.scalarCount ? 1 : (isMatrix ? 16 : 4);
        const float* values = reinterpret_cast<const float*>(at);
        // Moved before anything is sent, so every continue below already stands at the next entry
        // word.
        at += elementFloats * 4 * (size_t)count;
        const bool integer = p.type == kShaderParamInt || p.type == kShaderParamBool || p.type == kShaderParamUInt;

        if (isMatrix)
        {
            const bool asVectors = (p.flags & kShaderParamFlagInstanceEntry) != 0;
            if (p.rows == 4 && p.columns == 4)
            {
                if (bufferIndex >= 0)
                {
                    if (slot != ConstantBufferManagerGLES::kNotFound)
                        device.GetConstantBuffers().SetData(slot, (uint32_t)p.location, values, 64u * (uint32_t)count);
                }
                else if (asVectors)
                    api.glUniform4fv(p.location, count * 4, values);
                else
                    api.glUniformMatrix4fv(p.location, count, GL_FALSE, values);
            }
            else if (p.rows == 3 && p.columns == 3)
            {
                // Nine floats per matrix; up to 56 matrices fit in the stack room.
                GlslUploadScratch scratch((size_t)count * 36);
                float* reduced = scratch.Floats();
                // Drops the fourth float of each column and the whole fourth column. For element
                // 1, column 2, floats 24 to 26 of the source become floats 15 to 17.
                for (int32_t e = 0; e < count; ++e)
                    for (int32_t column = 0; column < 3; ++column)
                        std::memcpy(reduced + e * 9 + column * 3, values + e * 16 + column * 4, 12);
                if (bufferIndex >= 0)
                {
                    if (slot != ConstantBufferManagerGLES::kNotFound)
                        device.GetConstantBuffers().SetData(slot, (uint32_t)p.location, reduced, 36u * (uint32_t)count);
                }
                else if (asVectors)
                    api.glUniform3fv(p.location, count * 3, reduced);
                else
                    api.glUniformMatrix3fv(p.location, count, GL_FALSE, reduced);
            }
            // Matrices never reach the cache below, so they are sent each time. One that is
            // neither 4x4 nor 3x3 is passed over.
            continue;
        }

        const int32_t columns = p.columns;
        if (bufferIndex >= 0)
        {
            if (slot == ConstantBufferManagerGLES::kNotFound)
                continue;
            // Arrays take 16 bytes per element; a single value its own width.
            const size_t stride = p.arraySize > 0 ? 4 : (size_t)columns;
            GlslUploadScratch scratch((size_t)count * 16);
            float* packed = scratch.Floats();
            // Clears the padding of array elements, which would otherwise carry leftover memory
            // into the buffer. Two vec3 elements fill floats 0 to 2 and 4 to 6, leaving 3 and 7
            // zero.
            std::memset(packed, 0, (size_t)count * 16);
            for (int32_t e = 0; e < count; ++e)
                for (int32_t c = 0; c < columns; ++c)
                {
                    const float v = values[(size_t)e * elementFloats + (size_t)c];
                    // Integer and bool values arrive as floats; the cast cuts toward zero, so 2.9
                    // becomes 2.
                    if (integer)
                        scratch.Ints()[(size_t)e * stride + (size_t)c] = (int32_t)v;
                    else
                        packed[(size_t)e * stride + (size_t)c] = v;
                }
            const uint32_t bytes = p.arraySize > 0 ? 16u * (uint32_t)count : 4u * (uint32_t)columns;
            device.GetConstantBuffers().SetData(slot, (uint32_t)p.location, packed, bytes);
            continue;
        }

        // Globals: tightly packed, compared with the cache when short enough.
        const uint32_t floats = (uint32_t)(count * columns);
        GlslUploadScratch scratch((size_t)floats * 4);
        float* packed = scratch.Floats();
        // Closes the gaps of the source layout: three vec2 elements take 12 floats there and 6
        // here.
        for (int32_t e = 0; e < count; ++e)
            std::memcpy(packed + (size_t)e * (size_t)columns, values + (size_t)e * elementFloats, (size_t)columns * 4);
        const uint32_t cacheAt = m_Cache.offsets[cacheBase + (uint32_t)index];
        // A value that is too long or whose range does not fit the cache skips the comparison and
        // is sent unconditionally.
        if (floats <= kGlslUploadCachedFloats && cacheAt + floats <= m_Cache.values.size())
        {
            float* cached = m_Cache.values.data() + cacheAt;
            // Compares bits, so 0.0 and -0.0 count as different. Skipping relies on GL keeping
            // uniform values in the program object between draws; a write to these uniforms that
            // bypasses the cache would leave it stale.
            if (std::memcmp(cached, packed, (size_t)floats * 4) == 0)
                continue;
            std::memcpy(cached, packed, (size_t)floats * 4);
        }
        // Must follow the cache step, which stores the unconverted floats. The ints overwrite
        // packed in place, so the call below passes them through the same pointer.
        if (integer)
            for (uint32_t i = 0; i < floats; ++i)
                scratch.Ints()[i] = (int32_t)packed[i];
        GlslUploadGlobalVector(api, p.location, count, columns, integer, packed);
    }
    return at;
}

// Walks the input slots in the mask, finds each one's channel and stream, and maps the slot to a
// GL attribute. A slot skipped on the way does not mark its attribute as used, so the last loop
// disables it unless another slot set it.
void SetupVertexAttributesGLES(GfxDeviceGLES& device, const VertexInputBindings& bindings,
                               const VertexDeclaration& declaration, const VertexStreamSource* streams,
                               int32_t baseVertex, int32_t streamCount, uint32_t defaultVertexCount)
{
    ApiGLES& api = device.GetApi();
    const int32_t maxAttributes = GLES::GetCapsGLES().maxVertexAttributes;
    uint32_t used = 0;
    for (int32_t slot = 0; slot < kVertexInputCount && (bindings.inputMask >> slot) != 0; ++slot)
    {
        if (((bindings.inputMask >> slot) & 1u) == 0)
            continue;
        const int32_t channel = bindings.channels[slot];
        if (channel < 0 || channel >= kVertexChannelCount)
            continue;
        const ChannelInfo& info = declaration.layout.channels[channel];
        // Streams 0 to streamCount - 1 come from the caller and streamCount itself is the default
        // stream, which needs a vertex count above zero.
        if (info.dimension == 0 || info.stream > streamCount || (info.stream == streamCount && defaultVertexCount == 0))
            continue;
        VertexStreamSource source;
        if (info.stream == streamCount)
            source = device.GetDefaultVertexStreams(
                channel == kVertexChannelNormal || channel == kVertexChannelTangent ? 1 : 0, defaultVertexCount);
        else
            source = streams[info.stream];
        if (source.buffer == nullptr)
            continue;
        const int32_t components = info.format == 2 ? 4 : info.dimension;
        int32_t attribute = 0;
        int32_t kind = 0;
        // Slots 0 to 2 keep their number, 4 to 11 become attributes 3 to 10, and slots from 12
        // start again at attribute 0 with kind 1.
        if (slot == 0 || slot == 2)
            attribute = slot;
        else if (slot == 1)
        {
            attribute = 1;
            kind = 1;
        }
        else if (slot == 3)
        {
            PrintConsole("Warning: unspecified texcoord bound\n");
            continue;
        }
        else if (slot < 12)
            attribute = slot - 1;
        else
        {
            attribute = slot - 12;
            kind = 1;
        }
        // Overrides the kind chosen from the slot.
        if (info.format == 4)
            kind = 2;
        if (attribute >= maxAttributes)
        {
            PrintConsole("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        const GLuint name = static_cast<DrawBufferGLES*>(source.buffer)->GetName();
        // The base vertex is folded into the byte offset: offset 12, base vertex 100 and stride 32
        // give 3212. A new base vertex therefore needs the attributes set again.
        api.SetVertexAttribute(attribute, name, kind, components, info.format, source.stride,
                               (uint64_t)info.offset + (uint64_t)baseVertex * source.stride);
        used |= 1u << attribute;
    }
    // Turns off arrays an earlier draw may have left enabled. The loop starts at 1, so attribute 0
    // is left as it is.
    for (int32_t attribute = 1; attribute < maxAttributes; ++attribute)
        if ((used & (1u << attribute)) == 0)
            api.DisableVertexAttribute(attribute);
}
