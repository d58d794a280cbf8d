/*
 * Skins vertices on the GPU by drawing them as points and capturing the results into a vertex
 * buffer. UploadPoses rounds the bone count up to a capacity, picks a storage method and writes
 * the matrix rows through it. QueueTransformFeedbackSkinning then finds or builds the program for
 * that capacity, method and vertex layout and records a job. A flush runs the recorded jobs,
 * binding the target, program, pose rows and vertex streams in turn. Programs, jobs and the
 * fragment shader are file-wide state, so poses must be uploaded before a job is queued and the
 * release drops all three together.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace tfskinning
{
namespace
{
// Three matrix rows of four floats. The fourth row is never stored, because the generated program
// supplies (0, 0, 0, 1) itself.
constexpr int32_t kFloatsPerBone = 12;
// One texel holds one matrix row, so a bone fills one texture row of three texels.
constexpr int32_t kRowTexelsWide = 3;
constexpr int32_t kFloatTextureFormat = 25;
constexpr int32_t kTextureCount = 3;

// Dereferenced unchecked, so the methods' constructors, destructors, uploads and draws need a
// current context. A pose buffer must therefore also be destroyed while one is current.
ApiGLES& Api()
{
    return *GLES::GetCurrentApi();
}

// Keeps the rows in CPU memory until Bind sends them. Uniform values belong to the program in use,
// so they are sent again for each job, after its program has been set.
class UniformMethod final : public Method
{
public:
    UniformMethod() : Method(kMethodUniforms) {}
    float* BeginUpload(int32_t floats) override
    {
        // The size must match exactly, shrinking included, because Bind derives its vector count
        // from it: capacity 40 gives 480 floats and so 120 vectors.
        if (int32_t(m_Floats.size()) != floats)
            m_Floats.resize(size_t(floats), 0.0f);
        return m_Floats.data();
    }
    void EndUpload() override {}
    void Bind(GLint location) override { Api().glUniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data()); }
    void AfterDraw() override {}
    // Strictly fewer than the limit, the same test ChooseMethod makes, so that a method is not
    // kept at a capacity for which it would not have been chosen.
    bool CanHold(int32_t bones) const override { return bones < UniformBoneLimit(); }

private:
    dynamic_array<float> m_Floats{kMemGfxDevice};
};

// A uniform block holds 48 bytes (three rows) a bone.
bool UniformBufferHolds(int32_t bones)
{
    // Integer division gives the whole bones that fit: a 16384 byte block holds 341, so capacity
    // 336 passes and 344 does not.
    const DeviceCapabilitiesGLES& caps = GLES::GetCapsGLES();
    return caps.hasUniformBuffers && caps.maxUniformBlockSize / 48 >= bones;
}

// Writes the rows straight into a mapped buffer, which Bind attaches to block binding 0, the point
// FindOrBuildProgram assigns to the program's block.
class UniformBufferMethod final : public Method
{
public:
    UniformBufferMethod() : Method(kMethodUniformBuffer) {}
    ~UniformBufferMethod() override
    {
        if (m_Buffer != nullptr)
            m_Buffer->Release();
    }
    float* BeginUpload(int32_t floats) override
    {
        const int32_t bytes = floats * int32_t(sizeof(float));
        // A buffer that is too small, or still in use, is given back and another acquired, so the
        // CPU does not write over rows a pending draw may read. A larger idle buffer is kept, and
        // just its first bytes are mapped.
        if (m_Buffer != nullptr && (m_Buffer->GetSize() < bytes || m_Buffer->IsInUse()))
        {
            m_Buffer->Release();
            m_Buffer = nullptr;
        }
        if (m_Buffer == nullptr)
            m_Buffer = BufferManagerGLES::Get().AcquireBuffer(bytes, kDataBufferUsageConstant, false);
        return static_cast<float*>(m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT));
    }
    void EndUpload() override
    {
        m_Buffer->Unmap();
        m_Buffer->MarkWritten();
    }
    void Bind(GLint) override { Api().BindUniformBufferBase(0, m_Buffer->GetName()); }
    // Marked once the draw has been issued, for the in-use test of the next BeginUpload.
    void AfterDraw() override { m_Buffer->MarkUsed(); }
    bool CanHold(int32_t bones) const override { return UniformBufferHolds(bones); }

private:
    DataBufferGLES* m_Buffer = nullptr;
};

// Three textures in rotation, so that an upload never overwrites one the GPU may still read.
class TextureMethod final : public Method
{
public:
    TextureMethod() : Method(kMethodTexture)
    {
        Api().glGenTextures(kTextureCount, m_Textures);
    }
    ~TextureMethod() override
    {
        for (GLuint& name : m_Textures)
            Api().DeleteTexture(name);
    }
    float* BeginUpload(int32_t floats) override
    {
        // One texture row per bone. The row count is kept apart from the staging size because the
        // staging array only grows and may be longer than the current upload.
        m_Rows = floats / kFloatsPerBone;
        if (m_Staging.size() < size_t(floats))
            m_Staging.resize(size_t(floats), 0.0f);
        return m_Staging.data();
    }
    void EndUpload() override
    {
        ApiGLES& api = Api();
        GLuint& name = m_Textures[m_Current];
        // The program samples row i at (i + 0.5) / capacity: a texture of any other height
        // would read the wrong rows, so it is remade whenever the height differs.
        if (m_Heights[m_Current] != m_Rows)
        {
            // The heights start at 0, so the first upload into each slot also comes through here
            // and replaces the name made in the constructor.
            api.DeleteTexture(name);
            api.glGenTextures(1, &name);
            api.AllocateTexture(name, kTexDim2D, kFloatTextureFormat, 1, 1, kRowTexelsWide, m_Rows, 1);
            api.BindTexture(name, kTexDim2D);
            // Float textures are not filterable on ES; a single level must not ask for mipmaps.
            api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            // Nearest filtering also keeps neighbouring rows apart: a blend of two rows would mix
            // the matrices of two bones.
            api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            m_Heights[m_Current] = m_Rows;
        }
        api.UploadTextureLevel(name, kTexDim2D, kFloatTextureFormat, 0, 0, kRowTexelsWide, m_Rows, 1,
                               uint32_t(m_Rows) * kFloatsPerBone * sizeof(float), m_Staging.data());
    }
    void Bind(GLint) override
    {
        ApiGLES& api = Api();
        // A sampler object left on the unit would override the texture's own nearest filtering, so
        // it is unbound first.
        if (GLES::GetCapsGLES().hasSamplerObjects)
            api.BindSampler(0, 0);
        api.BindTextureOnUnit(0, m_Textures[m_Current], kTexDim2D);
    }
    void AfterDraw() override
    {
        Api().BindTextureOnUnit(0, 0, kTexDim2D);
        // The step comes after the draw because EndUpload and Bind both go by m_Current and have
        // to address the same texture.
        m_Current = (m_Current + 1) % kTextureCount;
    }
    // Each bone takes one row, so the limit on texture height is the limit on bones.
    bool CanHold(int32_t bones) const override { return bones <= Api().GetCaps().maxTextureSize; }

private:
    GLuint m_Textures[kTextureCount] = {};
    int32_t m_Heights[kTextureCount] = {};
    int32_t m_Current = 0;
    int32_t m_Rows = 0;
    dynamic_array<float> m_Staging{kMemGfxDevice};
};

// The vertex shader's name is kept beside the program so that the release can delete both. The
// location is that of "bones" for plain uniforms and the texture, and the block index for the
// uniform buffer.
struct ProgramEntry
{
    GLuint program;
    GLuint vertexShader;
    GLint location;
};

// Holds pointers and no copies: the buffers and the pose buffer must outlive the job, and RunJobs
// reads the pose buffer's method at flush time. The entry pointer stays valid as programs are
// added, since std::map does not move its elements.
struct Job
{
    const ProgramEntry* entry;
    VertexStreamSource source;
    GfxBuffer* destination;
    TransformFeedbackSkinPoseBuffer* poses;
    GfxBuffer* skin;
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
};

// Built once per key and kept until the device goes.
std::map<uint64_t, ProgramEntry> s_Programs;
// Shared by all the programs. Its output is never seen with rasterisation off, but an ES program
// needs a fragment stage to link.
GLuint s_FragmentShader = 0;
// Equal programs keep the order the jobs came in.
std::multimap<GLuint, Job> s_Jobs;

// Stands between "const" and "float" in the generated source, so the desktop form is still one
// space to keep the two words apart.
const char* Qualifier(bool es)
{
    return es ? " highp " : " ";
}

bool EnsureFragmentShader(ApiGLES& api)
{
    if (s_FragmentShader != 0)
        return true;
    GLuint shader = api.CompileShader(4, BuildFragmentSource(api.GetContextLevel()).c_str());
    if (!api.CheckShader(shader))
    {
        PrintConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
        return false;
    }
    s_FragmentShader = shader;
    return true;
}

// Returns the cached program or compiles, links and configures a new one. It is stored only after
// a successful link, so a null result leaves no entry behind.
const ProgramEntry* FindOrBuildProgram(GfxDeviceGLES& device, uint64_t key, int32_t capacity, MethodType method,
                                       int32_t bonesPerVertex, uint32_t channelMask)
{
    auto found = s_Programs.find(key);
    if (found != s_Programs.end())
        return &found->second;
    ApiGLES& api = device.GetApi();
    if (!EnsureFragmentShader(api))
        return nullptr;
    GLuint vertex = api.CompileShader(0, BuildVertexSource(api.GetContextLevel(), capacity, method, bonesPerVertex, channelMask).c_str());
    if (!api.CheckShader(vertex))
    {
        PrintConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    GLuint program = api.CreateProgram(vertex, 0, 0, 0, s_FragmentShader);
    const char* varyings[3];
    GLsizei count = 0;
    if (channelMask & kChannelPosition)
        varyings[count++] = "out_pos";
    if (channelMask & kChannelNormal)
        varyings[count++] = "out_normal";
    if (channelMask & kChannelTangent)
        varyings[count++] = "out_tangent";
    // GL applies the varyings at link time, so they must be named before LinkProgram. Interleaved
    // capture packs them in this order: position, normal and tangent take 12 + 12 + 16 = 40 bytes
    // a vertex, position and tangent alone 28. The destination's layout has to match.
    api.glTransformFeedbackVaryings(program, count, varyings, GL_INTERLEAVED_ATTRIBS);
    api.LinkProgram(program);
    if (!api.CheckProgram(program))
    {
        PrintConsole("ERROR: Unable to link Transform Feedback shader!\n");
        api.DeleteShader(vertex);
        return nullptr;
    }
    GLint location = -1;
    if (method == kMethodUniformBuffer)
    {
        // The lookup takes the block's name, MtxBlock, and not the instance name Matrices through
        // which the shader reads it.
        location = GLint(api.glGetUniformBlockIndex(program, "MtxBlock"));
        api.glUniformBlockBinding(program, GLuint(location), 0);
    }
    else
    {
        location = api.glGetUniformLocation(program, "bones");
        if (method == kMethodTexture)
        {
            // glUniform1i writes to the program in use, so it is made current first. The value
            // stays with the program, so this is done once, for unit 0 where TextureMethod binds.
            device.GetState().SetProgram(program, false, 0);
            api.glUniform1i(location, 0);
        }
    }
    return &s_Programs.emplace(key, ProgramEntry{program, vertex, location}).first->second;
}

// Stream 0 holds the source's position, normal and tangent, stream 1 the skin data: weights
// first, then the bone indices as integers.
void SetUpJobInputs(GfxDeviceGLES& device, const Job& job)
{
    const bool normals = (job.channelMask & kChannelNormal) != 0;
    const bool tangents = (job.channelMask & kChannelTangent) != 0;
    VertexInputBindings bindings;
    bindings.Init();
    bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
    if (normals)
        bindings.Bind(kVertexChannelNormal, kVertexInputNormal);
    if (tangents)
        bindings.Bind(kVertexChannelTangent, 4);
    // The texture coordinate channels are borrowed: TexCoord1 carries the bone indices and
    // TexCoord2 the weights. With a single bone there are no weights, and the second is left out.
    bindings.Bind(kVertexChannelTexCoord1, 5);
    if (job.bonesPerVertex > 1)
        bindings.Bind(kVertexChannelTexCoord2, 6);

    VertexChannelLayout layout;
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kVertexChannelPosition] = {0, 0, 0, 3};
    if (normals)
        layout.channels[kVertexChannelNormal] = {0, 12, 0, 3};
    // The source is tightly packed, so the tangent follows the normal at byte 24, or the position
    // at byte 12 when there is no normal.
    if (tangents)
        layout.channels[kVertexChannelTangent] = {0, uint8_t(normals ? 24 : 12), 0, 4};
    const uint8_t bones = uint8_t(job.bonesPerVertex);
    // The indices follow the weights: four floats take 16 bytes, two take 8, and one bone has
    // none. With as many 4 byte indices after them, the strides below come to 32, 16 and 4.
    const uint8_t indexOffset = bones == 4 ? 16 : bones == 2 ? 8 : 0;
    layout.channels[kVertexChannelTexCoord1] = {1, indexOffset, 4, bones};
    if (bones > 1)
        layout.channels[kVertexChannelTexCoord2] = {1, 0, 0, bones};
    const uint32_t skinStride = bones == 4 ? 32 : bones == 2 ? 16 : 4;
    const VertexStreamSource streams[2] = {job.source, {job.skin, skinStride, 0}};
    SetupVertexAttributesGLES(device, bindings, *device.LookupVertexDeclaration(layout), streams, 0, 2, 0);
}

// Runs the queue in program order and then empties it. With nothing queued it returns before
// touching any GL state.
void RunJobs(GfxDeviceGLES& device)
{
    if (s_Jobs.empty())
        return;
    ApiGLES& api = device.GetApi();
    api.glEnable(GL_RASTERIZER_DISCARD);
    for (const auto& [program, job] : s_Jobs)
    {
        // The destination must be a DrawBufferGLES. Its buffer is fetched before binding, since
        // the capture goes to whatever buffer this call returns.
        DataBufferGLES* target = static_cast<DrawBufferGLES*>(job.destination)->PrepareForGpuWrite();
        api.BindTransformFeedbackBufferBase(0, target->GetName());
        // Must come before Bind, because the plain-uniform method writes into the current program.
        device.GetState().SetProgram(program, false, 0);
        Method& method = *job.poses->GetMethod();
        method.Bind(job.entry->location);
        SetUpJobInputs(device, job);
        // Points make the capture one output per source vertex, in source order; other primitives
        // could write shared vertices more than once.
        api.DrawTransformFeedback(kPrimitivePoints, job.vertexCount);
        method.AfterDraw();
        target->MarkWritten();
    }
    s_Jobs.clear();
    // Discard is left on if the device state already had it on, so that the tracked state and GL
    // still agree.
    if (!device.GetState().rasterizationDiscarded)
        api.glDisable(GL_RASTERIZER_DISCARD);
    if (GLES::GetCapsGLES().maxUniformBufferBindings > 0)
        api.BindUniformBufferBase(0, 0);
    // The destinations are read as vertex data next, so none may stay bound as a capture target.
    api.BindTransformFeedbackBufferBase(0, 0);
}
} // namespace

int32_t UniformBoneLimit()
{
    // Four components make a vector and a bone takes three, after ten vectors are set aside: 1024
    // components give 256 - 10 = 246 vectors and a limit of 82, so capacity 80 fits and 88 does
    // not. A device reporting none gets a negative limit, which no capacity passes.
    return (GLES::GetCapsGLES().maxVertexUniformComponents / 4 - 10) / 3;
}

int32_t CapacityForBones(int32_t bones)
{
    // Rounding keeps the number of programs down, as the capacity is compiled into each: 33 to 40
    // bones all share capacity 40. A multiple of 8 stays as it is and 0 stays 0.
    return (bones + 7) & ~7;
}

MethodType ChooseMethod(int32_t capacity)
{
    // Tried in order of preference: plain uniforms, then a uniform block, then the texture for
    // capacities that neither of them holds.
    if (UniformBoneLimit() > capacity)
        return kMethodUniforms;
    if (UniformBufferHolds(capacity))
        return kMethodUniformBuffer;
    return kMethodTexture;
}

std::unique_ptr<Method> CreateMethod(MethodType type)
{
    switch (type)
    {
    case kMethodUniforms:
        return std::make_unique<UniformMethod>();
    case kMethodUniformBuffer:
        return std::make_unique<UniformBufferMethod>();
    case kMethodTexture:
        return std::make_unique<TextureMethod>();
    }
    return nullptr;
}

uint64_t ProgramKey(int32_t bonesPerVertex, uint32_t channelMask, MethodType method, int32_t capacity)
{
    // Packs the fields into separate bit ranges: the mask from bit 0, bones per vertex from 16,
    // method from 19, capacity from 25. Four bones, mask 0x83, method 1 and capacity 40 give
    // 262144 + 131 + 524288 + 1342177280 = 1342963843. Bones per vertex must stay below 8 or it
    // runs into the method.
    return uint64_t(bonesPerVertex) * 65536u + channelMask + uint64_t(method) * 524288u + uint64_t(capacity) * 33554432u;
}

core::string BuildFragmentSource(ContextLevel level)
{
    const bool es = GLES::IsESLevel(level);
    core::string source = "#version ";
    source += es ? "300 es" : "150";
    source += "\n\n";
    if (es)
        source += "precision lowp float;\n";
    source += "out vec4 outcol;\n";
    source += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return source;
}

core::string BuildVertexSource(ContextLevel level, int32_t capacity, MethodType method, int32_t bonesPerVertex,
                               uint32_t channelMask)
{
    const bool es = GLES::IsESLevel(level);
    const bool normals = (channelMask & kChannelNormal) != 0;
    const bool tangents = (channelMask & kChannelTangent) != 0;
    core::string s = "#version ";
    s += es ? "300 es\n" : "150\n";
    s += "\n";
    // GLSL 1.50 has no layout locations for vertex inputs without this extension; ES 3.00 has them
    // built in.
    if (!es)
        s += "#extension GL_ARB_explicit_attrib_location : enable\n";
    s += "const int max_bone_count = " + FormatString("%d", capacity) + ";\nconst";
    s += Qualifier(es);
    s += "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst";
    s += Qualifier(es);
    // Moves the sample to the middle of a row: bone 3 of capacity 40 reads at 3/40 + 0.5/40 =
    // 0.0875, the centre of row 3.
    s += "float half_texel = 0.5 * max_bone_count_inv; \nlayout(location=0) in vec3 in_vertex;\n";
    if (normals)
        s += "layout(location=2) in vec3 in_normal;\n";
    if (tangents)
        s += "layout(location=3) in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "layout(location=4) in ivec2 in_boneIndices;\nlayout(location=5) in vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "layout(location=4) in ivec4 in_boneIndices;\nlayout(location=5) in vec4  in_boneWeights;\n";
    else
        s += "layout(location=4) in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normals)
        s += "out vec3 out_normal;\n";
    if (tangents)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    if (method == kMethodUniforms)
        s += "uniform vec4 bones[max_bone_count*3];\n";
    else if (method == kMethodUniformBuffer)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else
        // ES declares samplers of vertex programs low precision by default, which reads the
        // float rows at a fraction of their precision: the bones' sampler is made high.
        s += es ? "uniform highp sampler2D bones;\n" : "uniform sampler2D bones;\n";
    // The stored rows become the columns of the mat4. That is why the vector stands on the left
    // below: each output component is then the dot product of the vector and one original row.
    // Swapping the operands would apply the transpose.
    s += "#define GET_MATRIX(idx) ";
    if (method == kMethodUniforms)
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    else if (method == kMethodUniformBuffer)
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else
        s += "mat4("
             "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The bone matrices are blended by weight first and the vertex transformed once. The first
        // weight is applied unconditionally; the others are skipped unless positive, so the index
        // of an unused influence is never looked up.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s += "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            s += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // No gl_Position: the rasterizer discards every point, and a written position has a software
    // driver clip and emit each point for nothing (llvmpipe resets every vertex's id a batch).
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n";
    // w is 0 so that the translation in each row's fourth element does not reach a direction. The
    // product's w is then 0 too, and normalising all four components equals normalising three.
    if (normals)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The source's w is passed on untouched, since only the direction is transformed.
    if (tangents)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    s += "}\n";
    return s;
}

size_t CachedProgramCount()
{
    return s_Programs.size();
}
} // namespace tfskinning

void TransformFeedbackSkinPoseBuffer::UploadPoses(const Matrix4x4f* poses, int32_t boneCount)
{
    using namespace tfskinning;
    const int32_t capacity = CapacityForBones(boneCount);
    // The method is kept while it can hold the new capacity, even where a fresh choice would
    // differ. With a limit of 82, going from 80 to 88 bones drops plain uniforms, but going back
    // to 40 stays with the method chosen for 88.
    if (capacity != m_Capacity && m_Method != nullptr && !m_Method->CanHold(capacity))
        m_Method.reset();
    m_Capacity = capacity;
    if (m_Method == nullptr)
        m_Method = CreateMethod(ChooseMethod(capacity));
    float* rows = m_Method->BeginUpload(capacity * kFloatsPerBone);
    // Nothing was mapped, so EndUpload, which would unmap it, is skipped as well.
    if (rows == nullptr)
        return;
    const int32_t written = std::min(capacity, boneCount);
    for (int32_t bone = 0; bone < written; ++bone)
    {
        const float* m = poses[bone].m_Data;
        float* row = rows + bone * kFloatsPerBone;
        // The source is column-major and the target row-major: the x translation in m[12] lands in
        // row[3].
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 4; ++c)
                row[r * 4 + c] = m[r + 4 * c];
    }
    m_Method->EndUpload();
}

TransformFeedbackSkinPoseBuffer* CreateTransformFeedbackSkinPoseBuffer()
{
    if (GLES::GetCapsGLES().maxTransformFeedbackBuffers <= 0)
        return nullptr;
    return VORNA_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice)();
}

void QueueTransformFeedbackSkinning(GfxDeviceGLES& device, const VertexStreamSource& source, GfxBuffer* skin,
                                    TransformFeedbackSkinPoseBuffer* poses, GfxBuffer* destination, int32_t vertexCount,
                                    int32_t bonesPerVertex, uint32_t channelMask, bool flush)
{
    using namespace tfskinning;
    // A pose buffer has no method until its first upload, so a request made before that is dropped
    // without a message, as is one with no vertices or a missing buffer.
    if (poses != nullptr && poses->GetMethod() != nullptr && skin != nullptr && destination != nullptr &&
        source.buffer != nullptr && vertexCount > 0)
    {
        const MethodType method = poses->GetMethod()->GetType();
        const int32_t capacity = poses->GetBoneCapacity();
        const uint64_t key = ProgramKey(bonesPerVertex, channelMask, method, capacity);
        if (const ProgramEntry* entry = FindOrBuildProgram(device, key, capacity, method, bonesPerVertex, channelMask))
        {
            s_Jobs.emplace(entry->program,
                            Job{entry, source, destination, poses, skin, vertexCount, bonesPerVertex, channelMask});
        }
    }
    // Stands outside the test, so a dropped request with flush set still runs the jobs queued
    // earlier.
    if (flush)
        RunJobs(device);
}

void ReleaseTransformFeedbackSkinning(ApiGLES* api)
{
    using namespace tfskinning;
    // Jobs point into the program map, so they go before its entries do. Pose buffers are not
    // touched here; their methods free their own GL objects.
    s_Jobs.clear();
    if (api != nullptr && s_FragmentShader != 0)
        api->DeleteShader(s_FragmentShader);
    s_FragmentShader = 0;
    if (api != nullptr)
        for (auto& [key, entry] : s_Programs)
        {
            api->DeleteProgram(entry.program);
            api->DeleteShader(entry.vertexShader);
        }
    s_Programs.clear();
}
