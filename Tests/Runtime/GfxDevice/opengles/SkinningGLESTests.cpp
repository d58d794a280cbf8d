// GPU skinning by transform feedback on llvmpipe: the capacities and the pose methods the
// limits choose, the generated programs, and skinned vertices read back from the destination
// buffer against the CPU skinning kernel for one, two and four bones a vertex through each of
// the three pose methods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/TransformFeedbackPointsForTests.h"

namespace
{
using namespace tfskinning;

constexpr uint32_t kAllChannels = kChannelPosition | kChannelNormal | kChannelTangent;
// Three floats of position, three of normal and four of tangent: 10 * 4 = 40 bytes.
constexpr int32_t kStride = 40;

// The limits the method choice reads, put back after the case.
class ScopedSkinningLimits
{
public:
    // The initialiser copies the capabilities before the body changes them, so m_Saved holds the
    // state from before.
    ScopedSkinningLimits(int32_t vertexUniformComponents, bool uniformBuffers, int32_t blockSize)
        : m_Saved(GLES::GetCapsGLES())
    {
        DeviceCapabilitiesGLES& caps = GLES::GetCapsGLES();
        caps.maxVertexUniformComponents = vertexUniformComponents;
        caps.hasUniformBuffers = uniformBuffers;
        caps.maxUniformBlockSize = blockSize;
    }
    // Puts the whole structure back, so a change made to any other GLES capability during the
    // scope is undone as well.
    ~ScopedSkinningLimits() { GLES::GetCapsGLES() = m_Saved; }
    // A copy would write the saved limits back a second time, at the end of its own life, so
    // copying is ruled out.
    ScopedSkinningLimits(const ScopedSkinningLimits&) = delete;
    ScopedSkinningLimits& operator=(const ScopedSkinningLimits&) = delete;

private:
    DeviceCapabilitiesGLES m_Saved;
};

TEST(SkinningGLESChoice, CapacitiesRoundToEightAndTheLimitsPickTheMethod)
{
    // Counts go up to the next multiple of eight and exact multiples stay: 8 gives 8, 9 gives 16.
    for (const auto& [bones, capacity] : {std::pair{1, 8}, {8, 8}, {9, 16}, {80, 80}, {81, 88}})
        EXPECT_EQ(capacity, CapacityForBones(bones)) << bones;

    // Uniforms come first even where uniform buffers exist: 80 bones fit under the limit of 82, 88
    // do not. A bone takes three rows of 16 bytes, so 88 bones need 88 * 48 = 4224 bytes; with a
    // block of 4223 the choice falls to the texture.
    struct Case
    {
        bool uniformBuffers;
        int32_t blockSize;
        int32_t capacity;
        MethodType method;
    };
    // 1024 components hold (256 - 10) / 3 = 82 bones' rows, so up to 81 bones.
    const Case cases[] = {{true, 16384, 80, kMethodUniforms},
                          {true, 16384, 88, kMethodUniformBuffer},
                          {true, 88 * 48, 88, kMethodUniformBuffer},
                          {true, 88 * 48 - 1, 88, kMethodTexture},
                          {false, 16384, 88, kMethodTexture}};
    for (const Case& c : cases)
    {
        ScopedSkinningLimits limits(1024, c.uniformBuffers, c.blockSize);
        EXPECT_EQ(82, UniformBoneLimit());
        EXPECT_EQ(c.method, ChooseMethod(c.capacity)) << c.capacity << " " << c.blockSize;
    }
    // The parts of the key take separate bits, so two different requests do not share a program:
    // the channel mask at the bottom, the bones a vertex from bit 16, the method at bit 19 and the
    // capacity from bit 25. Four bones a vertex reach bit 18, just below the method. The sum here
    // is 269090947.
    EXPECT_EQ(2u * 65536u + 0x83u + 524288u + 8u * 33554432u, ProgramKey(2, 0x83, kMethodUniformBuffer, 8));
}

// The texts are compared to the last space and newline, so a change to the generator's layout has
// to be made here too. No context is needed.
TEST(SkinningGLESSources, TheProgramsAreAssembledPieceByPiece)
{
    EXPECT_EQ("#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\n"
              "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n",
              BuildFragmentSource(kGLES30));
    // The three vec4s of a bone are the rows of its matrix, but mat4 takes them as columns. That
    // is why the vector stands on the left of the product: each output coordinate is then the dot
    // product of the position with one row, whose fourth value is the translation. With one bone a
    // vertex there is an index and no weight.
    EXPECT_EQ("#version 300 es\n\n"
              "const int max_bone_count = 8;\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
              "const highp float half_texel = 0.5 * max_bone_count_inv; \nlayout(location=0) in vec3 in_vertex;\n"
              "layout(location=4) in int in_boneIndices;\nout vec3 out_pos;\n\n"
              "uniform vec4 bones[max_bone_count*3];\n"
              "#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2], "
              "vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n"
              " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"
              "\tout_pos = (inpos * localToWorldMatrix).xyz;\n}\n",
              BuildVertexSource(kGLES30, 8, kMethodUniforms, 1, kChannelPosition));
    // In the texture a bone is one line of three texels, sampled at their centres. 0.833 is 5/6,
    // the middle of the third texel; down the texture bone 3 of 16 lies at 3/16 + 1/32 = 0.21875.
    // Without the half texel the lookup would fall on the border between two bones.
    const core::string four = BuildVertexSource(kGLES30, 16, kMethodTexture, 4, kAllChannels);
    for (const char* piece : {"layout(location=3) in vec4 in_tangent;\n", "layout(location=5) in vec4  in_boneWeights;\n",
                              "uniform highp sampler2D bones;\n",
                              "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) , vec4",
                              "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ",
                              "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n"})
        EXPECT_NE(core::string::npos, four.find(piece)) << piece;
    EXPECT_NE(core::string::npos,
              BuildVertexSource(kGLES30, 8, kMethodUniformBuffer, 2, kChannelPosition).find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"));
}

struct SourceVertex
{
    float position[3];
    float normal[3];
    float tangent[4];
};
// The CPU kernel's offsets 12 and 24 and the comparison's run over ten floats both rely on there
// being no padding.
static_assert(sizeof(SourceVertex) == kStride, "position, normal and tangent interleaved");

// Owns what its helpers create: buffers and pose buffers are noted as they are made and freed in
// TearDown, so a test passes them around without releasing them, even when an assertion ends it
// early.
class SkinningGLESTest : public GLESDeviceTest
{
protected:
    void TearDown() override
    {
        for (GfxBuffer* buffer : m_Buffers)
            Device().FreeBuffer(buffer);
        m_Buffers.clear();
        for (void* poses : m_Poses)
            Device().DeleteGPUSkinPoseBuffer(poses);
        m_Poses.clear();
        // Comes last, because the releases above go through the device that the base fixture takes
        // down.
        GLESDeviceTest::TearDown();
    }

    // Without data the buffer is only given its size and is made dynamic, which is how the
    // skinning destination is created. The fixture keeps ownership of the result.
    GfxBuffer* NewBuffer(const void* data, uint32_t size)
    {
        GfxBuffer* buffer = Device().NewVertexBuffer();
        Device().WriteBufferData(buffer, data != nullptr ? GfxBufferMode::Static : GfxBufferMode::Dynamic, 0, size, data);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // The new pose buffer is empty and has no pose method until poses are uploaded to it.
    void* NewPoses()
    {
        void* poses = Device().CreateGPUSkinPoseBuffer();
        m_Poses.push_back(poses);
        return poses;
    }

    static std::vector<SourceVertex> Vertices(int32_t count)
    {
        std::vector<SourceVertex> vertices((size_t)count);
        for (int32_t i = 0; i < count; ++i)
        {
            // The angle makes the directions unit length and perpendicular by construction: the
            // normal gives 0.36 + 0.64 = 1, and the tangent (-ny, nx, 0) has a zero dot product
            // with it. The tangent's fourth value alternates in sign, so a program that lost or
            // transformed it would show.
            const float t = float(i) * 0.37f;
            const float nx = std::cos(t), ny = std::sin(t);
            vertices[(size_t)i] = {{float(i) * 0.25f - 1.0f, std::sin(t) * 2.0f, 0.5f - float(i % 3)},
                                   {nx * 0.6f, ny * 0.6f, 0.8f},
                                   {-ny, nx, 0.0f, i % 2 == 0 ? 1.0f : -1.0f}};
        }
        return vertices;
    }
    // Weights first (bones > 1), then the indices, as the mesh's skin stream holds them.
    static std::vector<uint8_t> SkinData(int32_t vertexCount, int32_t bones, int32_t boneCount)
    {
        // A float weight and an int index for each bone: 4 * 8 = 32 bytes, 2 * 8 = 16. With one
        // bone the weight is left out and the 4 bytes of the index remain.
        const size_t stride = bones == 4 ? 32 : bones == 2 ? 16 : 4;
        std::vector<uint8_t> data(stride * (size_t)vertexCount);
        for (int32_t v = 0; v < vertexCount; ++v)
        {
            uint8_t* at = data.data() + stride * (size_t)v;
            // Each set of weights adds up to 1, so blending does not scale the positions. The
            // weights differ from one another, so mixing up two bones changes the result.
            float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            if (bones == 2)
                weights[0] = 0.7f, weights[1] = 0.3f;
            if (bones == 4)
                weights[0] = 0.4f, weights[1] = 0.3f, weights[2] = 0.2f, weights[3] = 0.1f;
            int32_t indices[4];
            // Steps of three spread a vertex over different bones and the remainder keeps the
            // index in range: vertex 10 of 11 bones gets 10, 2, 5 and 8.
            for (int32_t b = 0; b < 4; ++b)
                indices[b] = (v + b * 3) % boneCount;
            if (bones > 1)
                std::memcpy(at, weights, sizeof(float) * (size_t)bones);
            // The indices follow the weights directly: at byte 16 for four bones, 8 for two and 0
            // for one.
            std::memcpy(at + (bones > 1 ? sizeof(float) * (size_t)bones : 0), indices, sizeof(int32_t) * (size_t)bones);
        }
        return data;
    }
    // Rotation and translation without scale, so the same matrix serves positions and directions.
    // The shift moves the bones along x alone, which gives a second set of poses that can be told
    // from the first.
    static std::vector<Matrix4x4f> Poses(int32_t count, float shift)
    {
        std::vector<Matrix4x4f> poses((size_t)count);
        for (int32_t i = 0; i < count; ++i)
        {
            const Quaternionf rotation = EulerToQuaternion(Vector3f(0.3f * float(i + 1), 0.2f * float(i), 0.5f));
            poses[(size_t)i].SetTRS(Vector3f(float(i) + shift, -0.5f * float(i), 2.0f), rotation, Vector3f(1.0f, 1.0f, 1.0f));
        }
        return poses;
    }
    // The CPU kernel's vertices for the same input.
    static std::vector<SourceVertex> SkinOnCpu(const std::vector<SourceVertex>& source, const std::vector<uint8_t>& skin,
                                               const std::vector<Matrix4x4f>& poses, int32_t bones)
    {
        std::vector<SourceVertex> skinned(source.size());
        // The info and its matrix array belong to this function until FreeSkinMeshInfo below. The
        // skin, source and destination pointers set next are borrowed from vectors that outlive
        // the kernel's run.
        SkinMeshInfo* info = AllocateSkinMeshInfo(int32_t(poses.size()), 0, false);
        info->bonesPerVertex = bones;
        info->skinData = skin.data();
        info->boneCount = int32_t(poses.size());
        info->source = reinterpret_cast<const uint8_t*>(source.data());
        info->destination = reinterpret_cast<uint8_t*>(skinned.data());
        info->sourceStride = info->destinationStride = kStride;
        info->normalOffset = 12;
        info->tangentOffset = 24;
        info->hasNormals = info->hasTangents = true;
        info->vertexCount = int32_t(source.size());
        // The allocation was made for poses.size() bones, so the copy must not bring more matrices
        // than that.
        std::memcpy(info->skinMatrices, poses.data(), sizeof(Matrix4x4f) * poses.size());
        DeformSkinnedMesh(*info);
        FreeSkinMeshInfo(info);
        // The kernel leaves blended normals and tangents as they come; the programs normalise them.
        for (SourceVertex& vertex : skinned)
            for (float* direction : {vertex.normal, vertex.tangent})
            {
                // Needed for four bones or two, where a blend of rotated unit vectors is shorter
                // than 1. The tangent's fourth value is not touched, as in the program, which
                // passes in_tangent.w through.
                const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
                for (int32_t k = 0; k < 3; ++k)
                    direction[k] /= length;
            }
        return skinned;
    }
    std::vector<SourceVertex> ReadBack(GfxBuffer* destination, int32_t count)
    {
        std::vector<SourceVertex> vertices((size_t)count);
        DataBufferGLES* data = static_cast<DrawBufferGLES*>(destination)->GetDataBuffer();
        const void* mapped = data->Map(0, count * kStride, GL_MAP_READ_BIT);
        // If the mapping fails the vertices stay zero, so the comparison afterwards reports the
        // failure and nothing reads through a null pointer.
        if (mapped != nullptr)
            std::memcpy(vertices.data(), mapped, (size_t)count * kStride);
        data->Unmap();
        return vertices;
    }
    // Skins the vertices with the poses on the GPU and reads the destination back.
    std::vector<SourceVertex> SkinOnGpu(void* poseBuffer, const std::vector<SourceVertex>& source,
                                        const std::vector<uint8_t>& skin, const std::vector<Matrix4x4f>& poses, int32_t bones,
                                        uint32_t channels = kAllChannels)
    {
        const int32_t count = int32_t(source.size());
        GfxBuffer* vertices = NewBuffer(source.data(), uint32_t(source.size() * kStride));
        GfxBuffer* skinBuffer = NewBuffer(skin.data(), uint32_t(skin.size()));
        GfxBuffer* destination = NewBuffer(nullptr, uint32_t(count * kStride));
        // The upload has to come before the request: it gives the pose buffer its method and
        // capacity, and a request on a buffer without a method is dropped.
        Device().SetGpuSkinPoses(poseBuffer, poses.data(), int32_t(poses.size()));
        Device().QueueGpuSkinning(VertexStreamSource{vertices, kStride, 0}, skinBuffer, poseBuffer, destination, count, bones,
                                  channels, true);
        // Checked before the read-back, so an error found here belongs to the upload or the
        // skinning and not to the mapping.
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
        return ReadBack(destination, count);
    }
    static void ExpectNear(const std::vector<SourceVertex>& expected, const std::vector<SourceVertex>& actual,
                           const char* what)
    {
        // An ASSERT in a helper ends the helper and not the calling test; here it keeps the loop
        // from indexing past the shorter vector.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t v = 0; v < expected.size(); ++v)
        {
            const float* e = expected[v].position;
            const float* a = actual[v].position;
            // Runs on from the position into the normal and tangent, which follow without a gap:
            // float 3 is the normal's x and float 9 the tangent's fourth value.
            for (int32_t k = 0; k < 10; ++k)
                ASSERT_NEAR(e[k], a[k], 1e-5f) << what << ": vertex " << v << " float " << k;
        }
    }

    std::vector<GfxBuffer*> m_Buffers;
    std::vector<void*> m_Poses;
};

TEST_F(SkinningGLESTest, TheDeviceSkinsAsTheCpuKernelDoesThroughEachPoseMethod)
{
    ASSERT_TRUE(Device().GetCapabilities().supportsGPUSkinning);
    struct Method
    {
        const char* name;
        bool uniformBuffers;
        int32_t vertexUniformComponents;
        MethodType expected;
    };
    // 64 components leave no room for uniforms; without uniform buffers the texture is left.
    const Method methods[] = {{"uniforms", true, 1024, kMethodUniforms},
                              {"uniform buffer", true, 64, kMethodUniformBuffer},
                              {"texture", false, 64, kMethodTexture}};
    // More vertices than the 11 bones, so the bone indices wrap and each bone is used by several
    // vertices.
    const std::vector<SourceVertex> source = Vertices(37);
    for (const Method& method : methods)
        for (int32_t bones : {1, 2, 4})
        {
            // In force before the poses are uploaded, because the limits decide the method then.
            // With 64 components (16 - 10) / 3 leaves 2 bones, far below the capacity of 16 that
            // 11 bones round up to, so uniforms are ruled out.
            ScopedSkinningLimits limits(method.vertexUniformComponents, method.uniformBuffers, 16384);
            void* poseBuffer = NewPoses();
            const std::vector<uint8_t> skin = SkinData(int32_t(source.size()), bones, 11);
            const std::vector<Matrix4x4f> poses = Poses(11, 0.0f);
            const std::vector<SourceVertex> gpu = SkinOnGpu(poseBuffer, source, skin, poses, bones);
            auto* buffer = static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer);
            // Ends the test on a missing method, since the next line dereferences it.
            ASSERT_NE(nullptr, buffer->GetMethod());
            EXPECT_EQ(method.expected, buffer->GetMethod()->GetType()) << method.name;
            EXPECT_EQ(16, buffer->GetBoneCapacity());
            ExpectNear(SkinOnCpu(source, skin, poses, bones), gpu, method.name);
        }
}

TEST_F(SkinningGLESTest, RowsPastTheBonesUploadedKeepTheirPosesAndZeroWeightsReadNoMatrix)
{
    const std::vector<SourceVertex> source = Vertices(16);
    // The uniforms and the texture's staging rows (a uniform buffer still in use is replaced
    // by a fresh one, as it must not be written while the GPU reads it).
    for (const auto& [components, uniformBuffers] : {std::pair{1024, true}, {64, false}})
    {
        ScopedSkinningLimits limits(components, uniformBuffers, 16384);
        // Sixteen bones, then nine with other poses: capacity 16 both times, rows 9-15 stay.
        void* poseBuffer = NewPoses();
        // Sixteen vertices, one bone each and sixteen bones make vertex v follow bone v. Vertices
        // 9 to 15 thus read the very rows that the second upload does not cover.
        const std::vector<uint8_t> skin = SkinData(int32_t(source.size()), 1, 16);
        const std::vector<Matrix4x4f> first = Poses(16, 0.0f);
        SkinOnGpu(poseBuffer, source, skin, first, 1);
        // Nine bones round up to 16 as well, so the pose buffer keeps its storage. A count of
        // eight or less would give another capacity and would not test the kept rows.
        std::vector<Matrix4x4f> second = Poses(9, 5.0f);
        std::vector<Matrix4x4f> kept = second;
        // What the GPU should now hold: the nine new poses, then poses 9 to 15 of the first
        // upload.
        kept.insert(kept.end(), first.begin() + 9, first.end());
        ExpectNear(SkinOnCpu(source, skin, kept, 1), SkinOnGpu(poseBuffer, source, skin, second, 1), "kept rows");
    }

    // Four bones whose last two weights are 0 point those indices at a pose far away.
    std::vector<uint8_t> skin = SkinData(int32_t(source.size()), 4, 4);
    // Replaces the generated weights and indices in each 32-byte record: 16 bytes of weights, then
    // 16 of indices.
    for (size_t v = 0; v < source.size(); ++v)
    {
        uint8_t* at = skin.data() + 32 * v;
        const float weights[4] = {0.6f, 0.4f, 0.0f, 0.0f};
        const int32_t indices[4] = {0, 1, 3, 3};
        std::memcpy(at, weights, sizeof(weights));
        std::memcpy(at + 16, indices, sizeof(indices));
    }
    std::vector<Matrix4x4f> poses = Poses(4, 0.0f);
    // Far enough away that a trace of it shows: a weight of just 1e-10 would move a vertex by
    // 1e-4, ten times the tolerance.
    poses[3].SetTranslate(Vector3f(1e6f, 1e6f, 1e6f));
    std::vector<uint8_t> two(16 * source.size());
    for (size_t v = 0; v < source.size(); ++v)
    {
        // Cuts each record down to its first two weights and first two indices, 16 bytes in the
        // two-bone layout. The CPU result then has no third or fourth bone at all, which is what
        // zero weights must amount to.
        std::memcpy(two.data() + 16 * v, skin.data() + 32 * v, 8);
        std::memcpy(two.data() + 16 * v + 8, skin.data() + 32 * v + 16, 8);
    }
    ExpectNear(SkinOnCpu(source, two, poses, 2), SkinOnGpu(NewPoses(), source, skin, poses, 4), "zero weights");
}

// The skinning pass discards its own rasterization and hands back the context's: a frame drawn
// for nobody (the device's state says so) stays discarded after it, a drawn one draws again.
TEST_F(SkinningGLESTest, TheSkinningPassHandsBackTheContextsRasterizerDiscard)
{
    const std::vector<SourceVertex> source = Vertices(8);
    const std::vector<uint8_t> skin = SkinData(8, 1, 8);
    const std::vector<Matrix4x4f> poses = Poses(8, 0.0f);
    // The drawn case comes last, so the flag and the GL state are both left at drawing again.
    for (bool discarded : {true, false})
    {
        SCOPED_TRACE(discarded ? "discarded frame" : "drawn frame");
        // The device's record and the GL switch are set together, since the pass goes by the
        // record when it hands the state back. Were they to differ, the check at the end would
        // prove nothing.
        Device().GetState().rasterizationDiscarded = discarded;
        discarded ? glEnable(GL_RASTERIZER_DISCARD) : glDisable(GL_RASTERIZER_DISCARD);
        ExpectNear(SkinOnCpu(source, skin, poses, 1), SkinOnGpu(NewPoses(), source, skin, poses, 1), "skinned");
        EXPECT_EQ(discarded, glIsEnabled(GL_RASTERIZER_DISCARD) == GL_TRUE);
    }
}

TEST_F(SkinningGLESTest, TwoChannelMasksBuildTwoProgramsAndAPoseBufferWithoutPosesQueuesNothing)
{
    const std::vector<SourceVertex> source = Vertices(8);
    const std::vector<uint8_t> skin = SkinData(8, 1, 8);
    const std::vector<Matrix4x4f> poses = Poses(8, 0.0f);
    // The program cache may already hold entries, so the test compares the growth and not an
    // absolute count.
    const size_t before = CachedProgramCount();
    // The mask is part of the program key: this call and the next add one program each, and the
    // third repeats the second's key and finds its program cached.
    SkinOnGpu(NewPoses(), source, skin, poses, 1, kChannelPosition | kChannelNormal);
    SkinOnGpu(NewPoses(), source, skin, poses, 1, kAllChannels);
    SkinOnGpu(NewPoses(), source, skin, poses, 1, kAllChannels);
    EXPECT_EQ(before + 2, CachedProgramCount());

    // A pose buffer that has had no upload has no method: nothing is queued, nothing drawn.
    GfxBuffer* destination = NewBuffer(nullptr, 8 * kStride);
    // The pose buffer is made inside the call and is given no poses, so the request must end
    // without a GL error.
    Device().QueueGpuSkinning(VertexStreamSource{NewBuffer(source.data(), 8 * kStride), kStride, 0},
                              NewBuffer(skin.data(), uint32_t(skin.size())), NewPoses(), destination, 8, 1, kAllChannels, true);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
// The GL's shader-source entry with one change to the sources that hold a marker: how the tests
// make one of the skinning shaders fail.
struct ShaderSourceChange
{
    // The marker picks the shader by a word found in its source, such as outcol for the fragment
    // shader. In a source that holds it each occurrence of from becomes to; other sources pass
    // through unchanged.
    const char* marker = nullptr;
    const char* from = nullptr;
    const char* to = nullptr;
    decltype(&::glShaderSource) real = nullptr;
};

// The replaced GL entry is a plain function without room for extra arguments, so the change it
// applies is kept in this one static object.
ShaderSourceChange& SourceChange()
{
    static ShaderSourceChange s_Change;
    return s_Change;
}

void ChangedShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
    const ShaderSourceChange& change = SourceChange();
    // Only a source given as a single zero-terminated string is looked at. Other forms become an
    // empty string here and go to the real entry as they came.
    std::string source = count == 1 && lengths == nullptr ? strings[0] : "";
    if (source.empty() || source.find(change.marker) == std::string::npos)
    {
        change.real(shader, count, strings, lengths);
        return;
    }
    // The next search starts behind the inserted text. The vertex case turns "vec4 inpos = " into
    // "vec4 inpos = = ", which contains the searched text again, so starting from the same place
    // would not end.
    for (size_t at = source.find(change.from); at != std::string::npos; at = source.find(change.from, at + std::strlen(change.to)))
        source.replace(at, std::strlen(change.from), change.to);
    const GLchar* changed = source.c_str();
    // GL copies the source during the call, so the local string may go away afterwards.
    change.real(shader, 1, &changed, nullptr);
}

// A shader that fails to compile or a program that fails to link prints its error, caches
// nothing and drops the request; the next frame's request of the same key builds the program
// and skins.
TEST_F(SkinningGLESTest, AFailedProgramDropsTheRequestAndTheNextFrameBuildsItAgain)
{
    // Each case breaks another step of the build. The bones a vertex, 1, 2 and 4, are part of the
    // program key, so no case finds the program that an earlier one left in the cache.
    struct Case
    {
        const char* name;
        ShaderSourceChange change;
        const char* error;
        // A key of its own: the programs of the cases before stay cached.
        int32_t bones;
    };
    // The shared fragment shader is built with the first program: its case comes first.
    const Case cases[] = {
        {"the fragment shader", {"outcol", "outcol = vec4", "outcol = vec3"}, "ERROR: Unable to compile Transform Feedback fragment shader!\n", 1},
        {"the vertex shader", {"out_pos", "vec4 inpos = ", "vec4 inpos = = "}, "ERROR: Unable to compile Transform Feedback vertex shader!\n", 2},
        // Compiles, but the varying the program captures is gone.
        {"the link", {"out_pos", "out_pos", "out_moved"}, "ERROR: Unable to link Transform Feedback shader!\n", 4},
    };
    const std::vector<SourceVertex> source = Vertices(8);
    const std::vector<Matrix4x4f> poses = Poses(8, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> skin = SkinData(8, c.bones, 8);
        const std::vector<SourceVertex> expected = SkinOnCpu(source, skin, poses, c.bones);
        const size_t programs = CachedProgramCount();
        void* poseBuffer = NewPoses();
        SourceChange() = c.change;
        // Set after the assignment above, which copies the case's change with its null real
        // pointer over the whole object.
        SourceChange().real = Api().glShaderSource;
        // Goes into the live device's table, so the programs built from here on pass through the
        // change until the entry is put back.
        Api().glShaderSource = &ChangedShaderSource;
        // The build errors are printed to standard output, so that is what gets captured around
        // the failing request.
        testing::internal::CaptureStdout();
        // The vertices read back are ignored, as nothing wrote the destination; the count of
        // points is what shows that the request was dropped.
        const GLuint dropped = TransformFeedbackPointsWritten([&] { SkinOnGpu(poseBuffer, source, skin, poses, c.bones); });
        const std::string printed = testing::internal::GetCapturedStdout();
        // The real entry goes back before the second request, which has to build from the
        // unchanged sources.
        Api().glShaderSource = SourceChange().real;
        EXPECT_EQ(0u, dropped);
        EXPECT_EQ(programs, CachedProgramCount());
        EXPECT_NE(printed.find(c.error), std::string::npos) << printed;

        std::vector<SourceVertex> skinned;
        // One point is captured for each of the 8 vertices. The pose buffer and key are those of
        // the failed request, so success shows that the failure was not remembered.
        EXPECT_EQ(8u, TransformFeedbackPointsWritten([&] { skinned = SkinOnGpu(poseBuffer, source, skin, poses, c.bones); }));
        EXPECT_EQ(programs + 1, CachedProgramCount());
        ExpectNear(expected, skinned, c.name);
    }
}
} // namespace
