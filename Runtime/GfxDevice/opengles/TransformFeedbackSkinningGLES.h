// GPU skinning on the GLES device with transform feedback: a generated vertex program per bone
// count, channel set, pose method and capacity transforms each source vertex by its weighted bone
// matrices and writes position, normal and tangent straight into the destination vertex buffer,
// rasterisation off. The bone matrices reach the program as plain uniforms, a uniform buffer or a
// float texture, chosen per pose buffer by the device's limits. Everything runs on the thread that
// owns the context.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/EngineString.h"

class GfxBuffer;
class GfxDeviceGLES;
class Matrix4x4f;
struct VertexStreamSource;

namespace tfskinning
{
enum MethodType : int32_t
{
    kMethodUniforms = 0,
    kMethodUniformBuffer = 1,
    kMethodTexture = 2,
};

enum : uint32_t
{
    kChannelPosition = 0x01,
    kChannelNormal = 0x02,
    kChannelTangent = 0x80,
};

// How a pose buffer's bone rows reach the program.
class Method
{
public:
    explicit Method(MethodType type) : m_Type(type) {}
    virtual ~Method() = default;
    Method(const Method&) = delete;
    Method& operator=(const Method&) = delete;

    // Storage for that many floats, written until EndUpload.
    virtual float* BeginUpload(int32_t floats) = 0;
    virtual void EndUpload() = 0;
    // The program's uniform location, or its block index for the uniform buffer.
    virtual void Bind(GLint location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool CanHold(int32_t bones) const = 0;
    MethodType GetType() const { return m_Type; }

private:
    MethodType m_Type;
};

// The bones the plain-uniform method holds fewer than, from the vertex uniform components.
int32_t UniformBoneLimit();
// The capacity an upload of that many bones asks for: a multiple of 8.
int32_t CapacityForBones(int32_t bones);
// The method a new pose buffer of the capacity takes.
MethodType ChooseMethod(int32_t capacity);
std::unique_ptr<Method> CreateMethod(MethodType type);

// The program cache's key.
uint64_t ProgramKey(int32_t bonesPerVertex, uint32_t channelMask, MethodType method, int32_t capacity);
core::string BuildFragmentSource(ContextLevel level);
core::string BuildVertexSource(ContextLevel level, int32_t capacity, MethodType method, int32_t bonesPerVertex,
                               uint32_t channelMask);
// Programs built so far (for tests).
size_t CachedProgramCount();
} // namespace tfskinning

class TransformFeedbackSkinPoseBuffer
{
public:
    // Bone count rounded up to a multiple of 8; 0 before the first upload.
    int32_t GetBoneCapacity() const { return m_Capacity; }
    const tfskinning::Method* GetMethod() const { return m_Method.get(); }

    // Rows 0-2 of each bone's matrix, 12 floats a bone, into the method's storage; rows past the
    // bones given keep what they held.
    void UploadPoses(const Matrix4x4f* poses, int32_t boneCount);
    tfskinning::Method* GetMethod() { return m_Method.get(); }

private:
    int32_t m_Capacity = 0;
    std::unique_ptr<tfskinning::Method> m_Method;
};

// Null when the device cannot capture transform feedback.
TransformFeedbackSkinPoseBuffer* CreateTransformFeedbackSkinPoseBuffer();
// Queues one skinning job (the program built on first use: a failed build drops the request and
// the next one tries again); flush runs every queued job, grouped by program.
void QueueTransformFeedbackSkinning(GfxDeviceGLES& device, const VertexStreamSource& source, GfxBuffer* skin,
                                    TransformFeedbackSkinPoseBuffer* poses, GfxBuffer* destination, int32_t vertexCount,
                                    int32_t bonesPerVertex, uint32_t channelMask, bool flush);
// Deletes the shared fragment shader and every cached program; with a null API (the context is
// gone) only forgets them. Queued jobs are dropped.
void ReleaseTransformFeedbackSkinning(ApiGLES* api);
