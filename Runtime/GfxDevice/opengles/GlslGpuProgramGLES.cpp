/*
 * Turns one combined GLSL source into a linked GL program and a description of its inputs. The
 * constructor drives the work in a fixed order: SplitStages cuts the source into stages,
 * CompileAndLink patches and compiles them, fixes the attribute locations and links, and Reflect
 * asks GL for uniforms, blocks, textures and counters to fill m_Parameters. The program is marked
 * failed when that work starts and cleared after the last check, so an early return on the way
 * leaves it failed. GL objects still held in m_Shaders and m_Program are deleted by the
 * destructor.
 */
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GlslSourceUtilities.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslReflectionGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// One row per input slot: legacy name, cross-compiled name, GL location, channel name.
struct GlslAttributeRow
{
    const char* legacy;
    const char* crossCompiled;
    int32_t location;
    const char* channel;
};
// The row index is the input slot given to VertexInputBindings. It is not the GL location: after
// the unused row 3 the location is one less than the slot, as in slot 4 with location 3, and the
// tangent code in BindAttributes counts on that.
const GlslAttributeRow kGlslAttributeRows[12] = {
    {"_glesVertex", "in_POSITION0", 0, "Vertex"},
    {"_glesColor", "in_COLOR0", 1, "Color"},
    {"_glesNormal", "in_NORMAL0", 2, "Normal"},
    {"_gles_unused__", "_gles_unused__", -1, nullptr},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", 3, "TexCoord"},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", 4, "TexCoord1"},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", 5, "TexCoord2"},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", 6, "TexCoord3"},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", 7, "TexCoord4"},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", 8, "TexCoord5"},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", 9, "TexCoord6"},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", 10, "TexCoord7"},
};

// An atomic counter waiting for the storage buffer of its name (the name without "_counter").
struct GlslPendingCounter
{
    core::string name;
    int32_t binding;
    int32_t offset;
};

// Storage blocks as buffer parameters at their bindings (ascending), each with the counter of
// its name; counters without a buffer become buffer parameters of their own without a binding.
void GlslAddStorageBuffers(const ApiGLES& api, GLuint program, std::vector<GlslPendingCounter>& counters,
                           ProgramParameterSet& parameters)
{
    struct StorageBuffer
    {
        core::string name;
        int32_t counterBinding = -1;
        int32_t counterOffset = -1;
        bool used = false;
    };
    std::vector<StorageBuffer> table;
    GLint count = 0;
    api.glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    char name[1024];
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        api.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, (GLuint)i, sizeof(name), &length, name);
        const GLint binding = GlslResourceBinding(api, program, GL_SHADER_STORAGE_BLOCK, (GLuint)i);
        // Blocks outside bindings 0 to 1024 are left out, which bounds the table, indexed by
        // binding, to 1025 entries. Gaps stay unused and are skipped below.
        if (binding < 0 || binding > 1024)
            continue;
        if ((size_t)binding >= table.size())
            table.resize((size_t)binding + 1);
        // Taken after the resize, which may move the entries.
        StorageBuffer& buffer = table[(size_t)binding];
        buffer.name.assign(name, (size_t)length);
        buffer.used = true;
        for (size_t c = 0; c < counters.size(); ++c)
            if (counters[c].name == buffer.name)
            {
                buffer.counterBinding = counters[c].binding;
                buffer.counterOffset = counters[c].offset;
                // A matched counter leaves the list, so what remains at the end are the counters
                // without a buffer.
                counters.erase(counters.begin() + (std::ptrdiff_t)c);
                break;
            }
    }
    for (size_t binding = 0; binding < table.size(); ++binding)
        if (table[binding].used)
            parameters.AddBufferParam(table[binding].name.c_str(), (int32_t)binding, nullptr, table[binding].counterBinding,
                                      table[binding].counterOffset);
    for (const GlslPendingCounter& counter : counters)
        parameters.AddBufferParam(counter.name.c_str(), -1, nullptr, counter.binding, counter.offset);
}

// A text of blanks becomes empty, which is how CompileAndLink recognises an absent stage.
core::string GlslTrimStage(const core::string& text)
{
    const char* const blanks = " \n\t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == core::string::npos)
        return core::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int32_t GlslCountOccurrences(const core::string& text, const char* word)
{
    int32_t count = 0;
    for (size_t at = text.find(word); at != core::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// Leading white space and "#ver"/"#ext" lines; the rest is the body.
size_t GlslHeaderLength(const core::string& text)
{
    // For a line "#version 300 es" followed by "void main()" the result is 16, the offset of
    // "void". A text made of header lines alone gives its full size.
    size_t at = 0;
    while (true)
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        if (text.compare(at, 4, "#ver") != 0 && text.compare(at, 4, "#ext") != 0)
            return at;
        const size_t end = text.find('\n', at);
        if (end == core::string::npos)
            return text.size();
        at = end + 1;
    }
}

// Adjacency inputs such as GL_LINES_ADJACENCY have no case and give -1, which makes CompileAndLink
// reject the program.
int32_t GlslTopologyFromGL(GLint type)
{
    switch (type)
    {
        case GL_POINTS: return kPrimitivePoints;
        case GL_LINES: return kPrimitiveLines;
        case GL_LINE_STRIP: return kPrimitiveLineStrip;
        case GL_TRIANGLES: return kPrimitiveTriangles;
        case GL_TRIANGLE_STRIP: return kPrimitiveTriangleStrip;
        default: return -1;
    }
}

}

// Each extraction returns one section and puts the remaining source in next, the input of the
// following extraction. After all five, rest holds what belongs to no stage, and it goes in front
// of the stages so that shared declarations reach them.
void GlslGpuProgramGLES::SplitStages(const core::string& source, GlslStageSources& stages)
{
    core::string rest = source, next;
    const core::string vertex = GlslExtractIfdefSection("VERTEX", rest, &next);
    rest.swap(next);
    const core::string fragment = GlslExtractIfdefSection("FRAGMENT", rest, &next);
    rest.swap(next);
    const core::string geometry = GlslExtractIfdefSection("GEOMETRY", rest, &next);
    rest.swap(next);
    const core::string domain = GlslExtractIfdefSection("DOMAIN", rest, &next);
    rest.swap(next);
    const core::string hull = GlslExtractIfdefSection("HULL", rest, &next);
    rest.swap(next);
    // Optional stages of two characters or less are no stage of their own.
    auto optional = [&rest](const core::string& section) { return section.size() > 2 ? rest + section : section; };
    // Vertex and fragment get the shared text even when their section is empty. An absent optional
    // stage must stay empty, or the shared text alone would make it look present.
    stages.vertex = GlslTrimStage(rest + vertex);
    stages.fragment = GlslTrimStage(rest + fragment);
    stages.geometry = GlslTrimStage(optional(geometry));
    stages.domain = GlslTrimStage(optional(domain));
    stages.hull = GlslTrimStage(optional(hull));
}

// GLSL wants the #version line before any code and #extension lines near the top, so the define
// goes after both.
core::string GlslGpuProgramGLES::InsertAdrenoDefine(const core::string& text)
{
    const size_t header = GlslHeaderLength(text);
    return text.substr(0, header) + "#define VORNA_ADRENO_ES3 1\n" + text.substr(header);
}

// Fragment shaders in GLSL ES have no default float precision, so a text that states neither highp
// nor mediump for float gets a statement after its header lines. The search is plain text, so a
// statement in an inactive #if branch counts too. The define is inserted last and so ends up
// before an added precision line.
core::string GlslGpuProgramGLES::PatchFragment(const core::string& text, bool esLevel, bool highp, bool adreno)
{
    core::string patched = text;
    if (esLevel && text.find("precision highp float") == core::string::npos &&
        text.find("precision mediump float") == core::string::npos)
    {
        const size_t header = GlslHeaderLength(text);
        patched = text.substr(0, header) + (highp ? "precision highp float" : "precision mediump float") + ";\n" +
                  text.substr(header);
    }
    return adreno ? InsertAdrenoDefine(patched) : patched;
}

// For a non-empty source, outputs.inputBindings and outputs.parameters must not be null; the two
// Filled flags tell the caller which of them hold results. An empty source returns before the
// object is marked failed and leaves it without a program.
GlslGpuProgramGLES::GlslGpuProgramGLES(GfxDeviceGLES& device, const char* source, GpuProgramCreationOutputs& outputs)
{
    SetKind(GpuProgramKind::CombinedGlsl);
    for (BuiltinInstanceMatrixLocation& entry : m_InstanceMatrices)
        entry = BuiltinInstanceMatrixLocation{-1, 0, 0};
    if (source == nullptr || source[0] == '\0')
        return;
    SetFailed(true);
    const char* shaderName = outputs.shaderName != nullptr && outputs.shaderName[0] != '\0' ? outputs.shaderName : "<unknown>";
    ApiGLES& api = device.GetApi();
    GlslStageSources stages;
    SplitStages(core::string(source), stages);
    outputs.inputBindings->Init();
    if (!CompileAndLink(api, stages, *outputs.inputBindings))
    {
        PrintConsole("Note: Creation of internal variant of shader '%s' failed.\n", shaderName);
        return;
    }
    outputs.inputBindingsFilled = true;
    Reflect(device);
    *outputs.parameters = m_Parameters;
    outputs.parametersFilled = true;
    // Reflect gives each texture parameter a unit of its own, so the count is the number of units
    // needed: with a limit of 16, 16 textures pass and 17 leave the program failed, though linked
    // and with its outputs filled.
    if ((int32_t)m_Parameters.GetTextures().size() > device.GetCapabilities().maxTextureImageUnits)
    {
        PrintConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                     shaderName);
        return;
    }
    SetFailed(false);
}

// Without a current API no GL call can be made, so nothing is deleted. The shaders are kept after
// linking and after a failed compile, which makes this the place that deletes them.
GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    ApiGLES* api = GLES::GetCurrentApi();
    if (api == nullptr)
        return;
    for (GLuint& shader : m_Shaders)
        if (shader != 0)
            api->DeleteShader(shader);
    if (m_Program != 0 && m_Program != kGLESInvalidName)
        api->DeleteProgram(m_Program);
}

// m_Shaders is indexed 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain. The stage numbers
// CompileShader takes are different: 0 vertex, 1 hull, 2 domain, 3 geometry, 4 fragment.
bool GlslGpuProgramGLES::CompileAndLink(ApiGLES& api, const GlslStageSources& stages, VertexInputBindings& bindings)
{
    const DeviceCapabilitiesGLES& caps = GLES::GetCapsGLES();
    // Tested before anything is compiled, so an unsupported stage costs no GL objects.
    if ((!stages.geometry.empty() && !caps.hasGeometryShaders) ||
        ((!stages.hull.empty() || !stages.domain.empty()) && !caps.hasTessellationShaders))
        return false;

    if (!caps.hasVertexTextureUnits &&
        (stages.vertex.find("texture2D") != core::string::npos || stages.vertex.find("tex2D") != core::string::npos))
        LogMessage("GLES20: vprog textures are used, but not supported.\n", 0, __FILE__, __LINE__, kLogModeError);
    else
        m_Shaders[1] =
            api.CompileShader(0, (caps.isAdreno ? InsertAdrenoDefine(stages.vertex) : stages.vertex).c_str());
    const bool esLevel = GLES::IsESLevel(api.GetContextLevel());
    m_Shaders[2] =
        api.CompileShader(4, PatchFragment(stages.fragment, esLevel, caps.hasHighpFragmentFloat, caps.isAdreno).c_str());
    if (!stages.geometry.empty())
        m_Shaders[3] = api.CompileShader(3, stages.geometry.c_str());
    if (!stages.hull.empty())
        m_Shaders[4] = api.CompileShader(1, stages.hull.c_str());
    if (!stages.domain.empty())
        m_Shaders[5] = api.CompileShader(2, stages.domain.c_str());

    // A name of 0 stands for an absent stage and is skipped by the loop. The vertex stage has to
    // exist, which also fails a program whose vertex stage was not compiled above.
    bool compiled = m_Shaders[1] != 0;
    for (GLuint& shader : m_Shaders)
        if (shader != 0 && !api.CheckShader(shader))
            compiled = false;
    if (!compiled)
        return false;

    m_Program = api.CreateProgram(m_Shaders[1], m_Shaders[4], m_Shaders[5], m_Shaders[3], m_Shaders[2]);
    // GL takes attribute locations into account at the next link, so this must stand between
    // CreateProgram and LinkProgram.
    if (!BindAttributes(api, stages.vertex, bindings))
    {
        api.DeleteProgram(m_Program);
        m_Program = 0;
        return false;
    }
    api.LinkProgram(m_Program);
    if (!api.CheckProgram(m_Program))
    {
        m_Program = 0;
        return false;
    }
    m_HasGeometry = m_Shaders[3] != 0;
    m_HasHull = m_Shaders[4] != 0;
    m_HasDomain = m_Shaders[5] != 0;
    if (m_HasHull)
    {
        GLint vertices = 0;
        api.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        m_PatchVertices = vertices;
    }
    // GL knows the input type once the program is linked, so an unsupported one is found this late
    // and the finished program is deleted again.
    if (m_HasGeometry)
    {
        GLint input = 0;
        api.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &input);
        m_GeometryInputTopology = GlslTopologyFromGL(input);
        if (m_GeometryInputTopology < 0)
        {
            LogMessage("GLSL shader program has a geometry shader with unsupported primitive input type", 0, __FILE__,
                       __LINE__, kLogModeError);
            api.DeleteProgram(m_Program);
            m_Program = 0;
            return false;
        }
    }
    m_Linked = true;
    return true;
}

// Attribute names are looked for as plain text, and binding a name the shader does not declare is
// harmless in GL. False means a location past the device's limit; the caller then deletes the
// program.
bool GlslGpuProgramGLES::BindAttributes(ApiGLES& api, const core::string& vertex, VertexInputBindings& bindings)
{
    const int32_t maxAttributes = GLES::GetCapsGLES().maxVertexAttributes;
    for (int32_t row = 0; row < 12; ++row)
    {
        const GlslAttributeRow& entry = kGlslAttributeRows[row];
        for (const char* name : {entry.legacy, entry.crossCompiled})
        {
            if (vertex.find(name) == core::string::npos)
                continue;
            // Valid locations end at maxAttributes - 1: with a limit of 8, _glesMultiTexCoord4 at
            // location 7 fits and _glesMultiTexCoord5 at 8 fails.
            if (entry.location >= maxAttributes)
            {
                LogMessage("Shader uses too many vertex attributes for this platform", 0, __FILE__, __LINE__,
                           kLogModeError);
                return false;
            }
            api.glBindAttribLocation(m_Program, (GLuint)entry.location, name);
            const int32_t channel = entry.channel != nullptr ? VertexChannelFromName(entry.channel) : -1;
            if (channel >= 0)
                bindings.Bind(channel, row);
        }
    }
    // An attribute that is both declared and read is named at least twice; a single mention is not
    // enough to bind it.
    if (GlslCountOccurrences(vertex, "INTERNALTESSPOS") >= 2)
    {
        bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
        api.glBindAttribLocation(m_Program, 0,
                                 vertex.find("in_INTERNALTESSPOS0") != core::string::npos ? "in_INTERNALTESSPOS0"
                                                                                          : "_glesInternalTessPos");
    }
    if (GlslCountOccurrences(vertex, "TANGENT") >= 2)
    {
        // The tangent has no row in the table and takes the first slot from 6 up that is still
        // free. A shader using texture coordinates 0 to 2 fills slots 4 to 6, so its tangent gets
        // slot 7 and location 6.
        for (int32_t slot = 6; slot <= 25; ++slot)
        {
            if (bindings.channels[slot] != kVertexChannelNone)
                continue;
            bindings.Bind(kVertexChannelTangent, slot);
            api.glBindAttribLocation(m_Program, (GLuint)(slot - 1),
                                     vertex.find("in_TANGENT0") != core::string::npos ? "in_TANGENT0" : "_glesTANGENT");
            break;
        }
    }
    return true;
}

void GlslGpuProgramGLES::Reflect(GfxDeviceGLES& device)
{
    ApiGLES& api = device.GetApi();
    const DeviceCapabilitiesGLES& caps = GLES::GetCapsGLES();
    // The glUniform1i call further down writes to the program in use, so this one has to be made
    // current first.
    device.GetState().SetProgram(m_Program, false, 0);
    char name[1024];
    if (caps.hasUniformBuffers)
    {
        GLint blocks = 0;
        api.glGetProgramiv(m_Program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint index = 0; index < blocks; ++index)
        {
            GLsizei length = 0;
            api.glGetActiveUniformBlockName(m_Program, (GLuint)index, sizeof(name), &length, name);
            GLint size = 0;
            api.glGetActiveUniformBlockiv(m_Program, (GLuint)index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            m_Parameters.AddConstantBuffer(name, index, false);
            m_ConstantBufferSizes.push_back((uint32_t)size);
            // The block index serves as the binding point too, so index, binding and position in
            // m_ConstantBufferSizes agree.
            api.glUniformBlockBinding(m_Program, (GLuint)index, (GLuint)index);
            device.SetConstantBufferData(InternShaderPropertyName(name), (uint32_t)size, nullptr);
        }
    }

    // Atomic counters and storage buffers exist only where compute shaders do.
    const bool compute = device.GetCapabilities().supportsComputeShaders && api.glGetProgramInterfaceiv != nullptr &&
                         api.glGetProgramResourceiv != nullptr && api.glGetProgramResourceName != nullptr;
    const dynamic_array<int32_t> atomicBindings = compute ? GlslAtomicBufferBindings(api, m_Program) : dynamic_array<int32_t>(kMemShader);
    std::vector<GlslPendingCounter> counters;

    BuiltinShaderParams::Initialize();
    // There must be a -1 for every instance matrix: an entry left out would start at 0, which is a
    // valid block index.
    int32_t instanceBlocks[kShaderInstanceMatCount] = {-1, -1, -1, -1, -1, -1};
    GLint uniforms = 0;
    api.glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint index = 0; index < uniforms; ++index)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        api.glGetActiveUniform(m_Program, (GLuint)index, sizeof(name), &length, &arraySize, &type, name);
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        GLint location = api.glGetUniformLocation(m_Program, name);
        GLint block = -1;
        // A uniform inside a block has no location, so location takes its byte offset instead, and
        // block tells the two apart: -1 means a GL location, 0 or more an offset. An atomic
        // counter has no location either and gets its offset here.
        if (location == -1 && caps.hasUniformBuffers)
        {
            const GLuint uniform = (GLuint)index;
            api.glGetActiveUniformsiv(m_Program, 1, &uniform, GL_UNIFORM_OFFSET, &location);
            api.glGetActiveUniformsiv(m_Program, 1, &uniform, GL_UNIFORM_BLOCK_INDEX, &block);
        }
        if (block < 0 && compute)
        {
            // An atomic counter still has block -1 at this point, and this property gives the
            // index of its atomic buffer, used below to look up the binding. For other uniforms GL
            // answers -1, so block keeps its meaning.
            const GLenum property = GL_ATOMIC_COUNTER_BUFFER_INDEX;
            api.glGetProgramResourceiv(m_Program, GL_UNIFORM, (GLuint)index, 1, &property, 1, nullptr, &block);
        }
        if (type == GL_UNSIGNED_INT_ATOMIC_COUNTER)
        {
            // "<buffer>_counter": the counter of that storage buffer.
            const size_t size = (size_t)length;
            // At least 9 characters leave a name in front of the 8 of "_counter": "Data_counter"
            // waits for the storage buffer "Data".
            if (compute && size >= 9 && std::strcmp(name + size - 8, "_counter") == 0 && block >= 0 &&
                (size_t)block < atomicBindings.size())
                counters.push_back(GlslPendingCounter{core::string(name, size - 8), atomicBindings[(size_t)block], location});
            continue;
        }

        core::string bare(name, (size_t)length);
        bool storedAsVectors = false;
        // Such a name marks a matrix stored as vectors. The prefix and the character after it, 11
        // in all, are cut, and the vector count becomes a matrix count: a vec4 "hlslcc_mtx4Foo[0]"
        // of size 8 turns into mat4 "Foo[0]" of size 2, and one of size 4 into a single matrix.
        if (bare.compare(0, 10, "hlslcc_mtx") == 0 && bare.size() > 11)
        {
            if (type == GL_FLOAT_VEC4)
            {
                type = GL_FLOAT_MAT4;
                arraySize /= 4;
            }
            else if (type == GL_FLOAT_VEC3)
            {
                type = GL_FLOAT_MAT3;
                arraySize /= 3;
            }
            bare.erase(0, 11);
            storedAsVectors = true;
        }
        bool endsInZero = false;
        const bool isArray = GlslArrayIndexSuffixLength(bare.c_str(), bare.size(), arraySize, &endsInZero);
        // GL reports an array under its first element, so "_Weights[0]" loses three characters and
        // is filed as "_Weights". An array of one is treated the same way, but arrayField then
        // records it as a single value.
        if (arraySize <= 1 && endsInZero)
            bare.erase(bare.size() - 3);
        else if (isArray)
        {
            if (!endsInZero)
            {
                LogMessage(FormatString("GLSL: unsupported array parameter '%s'", bare.c_str()).c_str(), 0, __FILE__,
                           __LINE__, kLogModeError);
                continue;
            }
            bare.erase(bare.size() - 3);
        }
        if (arraySize <= 1 && bare.compare(0, 11, "hlslcc_zcmp") == 0)
            bare.erase(0, 11);

        const int32_t arrayField = arraySize > 1 ? arraySize : 0;
        int32_t valueType = 0, columns = 0;
        if (GlslValueType(type, valueType, columns))
        {
            m_Parameters.AddValueParam(bare.c_str(), location, arrayField, valueType, columns, block, nullptr);
            continue;
        }
        if (type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4)
        {
            const int32_t size = type == GL_FLOAT_MAT4 ? 4 : 3;
            const uint8_t flags = kShaderParamFlagMatrix | (storedAsVectors ? kShaderParamFlagInstanceEntry : 0);
            const int32_t instance = BuiltinShaderParams::FindInstanceMatrixByName(bare.c_str());
            // The block is remembered because an entry's location does not say by itself whether
            // it is an offset into a block.
            if (instance >= 0 && block >= 0)
                instanceBlocks[instance] = block;
            m_Parameters.AddValueParamFull(bare.c_str(), location, arrayField, kShaderParamFloat, size, size, block,
                                           flags, nullptr);
            continue;
        }
        const int32_t dimension = GlslSamplerDimension(type);
        if (dimension != 0)
        {
            // Units are dealt out without gaps in the order GL lists the samplers, so the third
            // texture parameter gets unit 2.
            const int32_t unit = (int32_t)m_Parameters.GetTextures().size();
            api.glUniform1i(location, unit);
            m_Parameters.AddTextureParam(bare.c_str(), unit, -1, dimension, nullptr);
        }
    }
    if (compute)
        GlslAddStorageBuffers(api, m_Program, counters, m_Parameters);
    // Has to follow the last added parameter, storage buffers included, and come before the
    // instance matrices are read.
    m_Parameters.MakeReady();
    m_Parameters.MakeReadyForGLES(m_Cache);
    for (int32_t i = 0; i < kShaderInstanceMatCount; ++i)
    {
        const ShaderInstanceMatrixEntry& entry = m_Parameters.GetInstanceMatrix(i);
        // value: bit 32 set when the matrix lives in the set's constant buffer of the low word.
        const uint64_t inBlock = instanceBlocks[i] >= 0 ? (1ull << 32) | (uint32_t)instanceBlocks[i] : 0;
        // A matrix in block 2 gives 0x100000002 and one outside any block gives 0, so block 0, as
        // 0x100000000, can still be told from none.
        m_InstanceMatrices[i] = BuiltinInstanceMatrixLocation{entry.location, inBlock, entry.flag};
    }
}

// A program that fails to compile is still returned, marked failed; null is returned when there is
// no device or current API. The cast is unchecked, so the backend device must be the GLES one.
GpuProgram* CreateGlslGpuProgramGLES(GpuProgramType, const char* source, GpuProgramCreationOutputs& outputs)
{
    GfxDevice* device = BackendGfxDevice();
    if (device == nullptr || GLES::GetCurrentApi() == nullptr)
        return nullptr;
    return VORNA_NEW(GlslGpuProgramGLES, kMemShader)(*static_cast<GfxDeviceGLES*>(device), source, outputs);
}
