/*
 * Joins many mesh instances into one target mesh, vertices first and indices second. A first pass
 * over the instances settles the vertex count, channels and bind pose count; the target is then
 * sized once, and a second pass writes each instance's block behind the previous one. The index
 * pass adds to every index the start of its instance's block, either stored in the instance or
 * counted up again. Both vertex passes and the index pass skip instances by the same validity test
 * and keep the same order, which is what makes counted offsets match the vertices written.
 */
#include "Runtime/Mesh/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Logging.h"

// Decides whether an instance takes part. The sizing, writing and index passes all rely on this
// one answer, so a condition added in just one of them would shift the vertex blocks against their
// indices.
bool MeshCombineInstance::IsValid() const
{
    if (mesh == nullptr || mesh->GetVertexData().GetData() == nullptr)
        return false;
    if (subMeshIndex < 0 || uint32_t(subMeshIndex) >= mesh->GetSubMeshCount())
        return false;
    // Additional streams are read with the base mesh's vertex count, so the two counts have to be
    // equal.
    return additionalStreams == nullptr || additionalStreams->GetVertexCount() == mesh->GetVertexCount();
}

// Additional streams override the mesh one channel at a time: normals can come from the streams
// while positions still come from the mesh.
const Mesh& MeshCombineInstance::GetChannelSource(int32_t channel) const
{
    if (additionalStreams != nullptr && additionalStreams->HasChannel(channel))
        return *additionalStreams;
    return *mesh;
}

namespace staticbatching
{
constexpr float kScaleEpsilon = 1e-5f;
constexpr int32_t kTexCoordSets = 4;

// Compares exactly, because it only has to recognise the untouched value (1, 1, 0, 0); x and y
// scale, z and w offset.
bool IsIdentityScaleOffset(const Vector4f& s)
{
    return s.x == 1.0f && s.y == 1.0f && s.z == 0.0f && s.w == 0.0f;
}

enum class ScaleKind
{
    kNone,
    kUniform,
    kNonUniform
};

// Sorts a transform by the lengths of its three columns, which decides how directions must be
// treated. Scale (2, 2, 2) gives squared lengths 4, 4, 4 and is uniform with a first column length
// of 2; (1, 1, 2) gives 1, 1, 4 and is non-uniform. A pure mirror such as (-1, 1, 1) counts as no
// scale, since squaring drops the sign.
ScaleKind ClassifyScale(const Matrix4x4f& m, float& firstColumnLength)
{
    // These stay squared; only the first column's root is taken, for the caller to divide by.
    float lengths[3];
    for (int c = 0; c < 3; ++c)
        lengths[c] = m.Get(0, c) * m.Get(0, c) + m.Get(1, c) * m.Get(1, c) + m.Get(2, c) * m.Get(2, c);
    firstColumnLength = std::sqrt(lengths[0]);
    bool unit = true;
    for (float length : lengths)
        unit = unit && std::fabs(length - 1.0f) <= kScaleEpsilon;
    if (unit)
        return ScaleKind::kNone;
    const float largest = std::max({lengths[0], lengths[1], lengths[2]});
    const float smallest = std::min({lengths[0], lengths[1], lengths[2]});
    // A zero column makes the quotient infinite, or not a number when all three are zero. Both
    // fail the comparison and give non-uniform, so the uniform path does not divide by a zero
    // length.
    return largest / smallest < 1.0f + kScaleEpsilon ? ScaleKind::kUniform : ScaleKind::kNonUniform;
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    // A direction squashed to almost nothing becomes zero instead of being divided by a tiny
    // length.
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > kScaleEpsilon ? Vector3f(v.x / length, v.y / length, v.z / length) : Vector3f(0, 0, 0);
}

// Strided float triples through a 3×4 affine map (column-major 3×3 part, then the offset). The
// coefficients live in locals so that stores into the byte buffers cannot make them reload.
void TransformTriples(const float* linear, const float* offset, const uint8_t* source, uint32_t sourceStride, uint32_t count,
                      uint8_t* destination, uint32_t stride)
{
    const float a0 = linear[0], a1 = linear[1], a2 = linear[2];
    const float b0 = linear[3], b1 = linear[4], b2 = linear[5];
    const float c0 = linear[6], c1 = linear[7], c2 = linear[8];
    const float t0 = offset[0], t1 = offset[1], t2 = offset[2];
    for (uint32_t v = 0; v < count; ++v)
    {
        float in[3];
        // Each triple is copied to locals before its result is stored, so the byte pointers need
        // no float alignment and a triple may be overwritten in place.
        std::memcpy(in, source + size_t(v) * sourceStride, sizeof(in));
        const float out[3] = {a0 * in[0] + b0 * in[1] + c0 * in[2] + t0, a1 * in[0] + b1 * in[1] + c1 * in[2] + t1,
                              a2 * in[0] + b2 * in[1] + c2 * in[2] + t2};
        std::memcpy(destination + size_t(v) * stride, out, sizeof(out));
    }
}

// Directions (normals, or tangents' xyz) of one instance through its transform into the
// target's float channel.
void WriteDirections(const uint8_t* source, uint32_t sourceStride, uint32_t count, const Matrix4x4f* transform,
                     bool tangents, uint8_t* destination, uint32_t stride)
{
    // A null transform keeps this kind, so the directions get neither rescaling nor the
    // normalising pass.
    ScaleKind kind = ScaleKind::kNone;
    float firstColumnLength = 1.0f;
    Matrix3x3f linear;
    if (transform != nullptr)
    {
        kind = ClassifyScale(*transform, firstColumnLength);
        linear = Matrix3x3f(*transform);
        // Under uniform scale one division restores the lengths for all vertices. Under
        // non-uniform scale normals need the inverse transpose to stay perpendicular to the
        // surface, while tangents lie in the surface and go through the matrix itself. With scale
        // (1, 1, 2) the normal (0, 0.6, 0.8) becomes (0, 0.6, 0.4) here and about (0, 0.83, 0.55)
        // once normalised.
        if (kind == ScaleKind::kUniform)
            linear.Scale(Vector3f(1.0f / firstColumnLength, 1.0f / firstColumnLength, 1.0f / firstColumnLength));
        else if (kind == ScaleKind::kNonUniform && !tangents)
            linear.InvertTranspose();
    }
    const float noOffset[3] = {0.0f, 0.0f, 0.0f};
    TransformTriples(linear.m_Data, noOffset, source, sourceStride, count, destination, stride);
    // Rotation and corrected uniform scale keep lengths, so the source's own lengths pass through;
    // only non-uniform scale changes them by direction and needs a normalise per vertex.
    if (kind != ScaleKind::kNonUniform)
        return;
    for (uint32_t v = 0; v < count; ++v)
    {
        Vector3f direction;
        std::memcpy(&direction, destination + size_t(v) * stride, sizeof(Vector3f));
        direction = NormalizeOrZero(direction);
        std::memcpy(destination + size_t(v) * stride, &direction, sizeof(Vector3f));
    }
}

void FillFloats(uint8_t* destination, uint32_t stride, uint32_t count, const float* value, uint32_t components)
{
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(destination + size_t(v) * stride, value, components * sizeof(float));
}

// Works in place on the first two floats of each vertex, so the channel must have at least two.
// With (0.5, 0.5, 0.25, 0) the coordinate (1, 1) becomes (0.75, 0.5).
void ApplyScaleOffset(uint8_t* destination, uint32_t stride, uint32_t count, const Vector4f& s)
{
    for (uint32_t v = 0; v < count; ++v)
    {
        float* uv = reinterpret_cast<float*>(destination + size_t(v) * stride);
        uv[0] = s.z + s.x * uv[0];
        uv[1] = s.w + s.y * uv[1];
    }
}

// Channel set of the combination: the union of channels, the largest dimension of each
// coordinate set (lightmap sets made from set 0 counted), sets raised to the set below.
struct CombinedLayout
{
    uint32_t vertexCount = 0;
    // Positions are in the mask from the start, so the writer can fill them without testing for
    // the channel.
    uint32_t channelMask = 1u << kVertexChannelPosition;
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    bool skin = false;
    uint32_t bindPoseCount = 0;
};

CombinedLayout BuildCombinedLayout(const MeshCombineInstance* instances, uint32_t count)
{
    CombinedLayout layout;
    uint8_t dimensions[kTexCoordSets] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < count; ++i)
    {
        const MeshCombineInstance& instance = instances[i];
        if (!instance.IsValid())
            continue;
        const Mesh& mesh = *instance.mesh;
        layout.vertexCount += mesh.GetVertexCount();
        uint32_t channels = mesh.GetChannelMask();
        if (instance.additionalStreams != nullptr)
            channels |= instance.additionalStreams->GetChannelMask();
        uint8_t setDimensions[kTexCoordSets];
        for (int32_t set = 0; set < kTexCoordSets; ++set)
        {
            const int32_t channel = kVertexChannelTexCoord0 + set;
            setDimensions[set] = instance.GetChannelSource(channel).GetVertexData().GetChannel(channel).dimension;
        }
        // An instance that has set 0 but lacks a lightmap set gets that set when its scale and
        // offset are not the identity. The set takes the dimension of set 0, because
        // WriteTexCoords will fill it from there and then apply the scale and offset.
        if ((channels & (1u << kVertexChannelTexCoord0)) != 0)
        {
            const Vector4f* scaleOffsets[2] = {&instance.lightmapScaleOffset, &instance.realtimeLightmapScaleOffset};
            for (int32_t k = 0; k < 2; ++k)
            {
                const int32_t set = 1 + k;
                if ((channels & (1u << (kVertexChannelTexCoord0 + set))) == 0 && !IsIdentityScaleOffset(*scaleOffsets[k]))
                {
                    channels |= 1u << (kVertexChannelTexCoord0 + set);
                    setDimensions[set] = setDimensions[0];
                }
            }
        }
        for (int32_t set = 0; set < kTexCoordSets; ++set)
            dimensions[set] = std::max(dimensions[set], setDimensions[set]);
        layout.channelMask |= channels;
        // One skinned instance is enough to give the whole target a skin.
        layout.skin = layout.skin || (!mesh.GetSkin().empty() && !mesh.GetBindPose().empty());
        // Poses are counted for every valid instance, skinned or not, because the writer copies
        // them on the same terms; a different rule here would missize the pose array.
        layout.bindPoseCount += uint32_t(mesh.GetBindPose().size());
    }
    // A set missing from an instance is filled from a lower one, so it must be wide enough for
    // that one's values: dimensions 2, 3, 0, 0 become 2, 3, 3, 3.
    for (int32_t set = 1; set < kTexCoordSets; ++set)
        dimensions[set] = std::max(dimensions[set], dimensions[set - 1]);
    for (int32_t set = 0; set < kTexCoordSets; ++set)
        if (dimensions[set] != 0)
            layout.formats.channels[kVertexChannelTexCoord0 + set] = VertexChannelFormat2{kFormatFloat32, dimensions[set]};
    return layout;
}

// A channel of the source as floats of the given dimension: read in place when stored so,
// otherwise converted into the scratch array. Answers the first value and the byte stride.
const uint8_t* ReadFloatChannel(const Mesh& source, int32_t channel, uint32_t components, dynamic_array<float>& scratch,
                                uint32_t& stride)
{
    const VertexData& data = source.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    // Reading in place needs an exact match: a channel of another format or dimension is
    // converted, and then packed without gaps, 12 bytes apart for three components.
    if (data.HasChannel(channel) && info.format == kFormatFloat32 && info.dimension == components && data.GetData() != nullptr)
    {
        stride = data.GetChannelStride(channel);
        return data.GetChannelPointer(channel);
    }
    scratch.resize_uninitialized(size_t(source.GetVertexCount()) * components);
    source.GetChannelAsFloats(channel, scratch.data(), uint8_t(components));
    stride = components * sizeof(float);
    return reinterpret_cast<const uint8_t*>(scratch.data());
}

// Texture coordinates of set s for one instance: the highest set at or below s its source has,
// padded with zeros to the combined dimension.
void WriteTexCoords(const MeshCombineInstance& instance, int32_t set, uint8_t dimension, uint8_t* destination,
                    uint32_t stride, dynamic_array<float>& scratch)
{
    const uint32_t count = instance.mesh->GetVertexCount();
    const Mesh& source = instance.GetChannelSource(kVertexChannelTexCoord0 + set);
    scratch.resize_uninitialized(size_t(count) * dimension);
    // The zeros remain when no set is found at or below the wanted one.
    std::fill(scratch.begin(), scratch.end(), 0.0f);
    // An instance with only set 0 therefore repeats it in set 1 when another instance brought set
    // 1 into the combination.
    for (int32_t from = set; from >= 0; --from)
    {
        if (source.HasChannel(kVertexChannelTexCoord0 + from))
        {
            source.GetChannelAsFloats(kVertexChannelTexCoord0 + from, scratch.data(), dimension);
            break;
        }
    }
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(destination + size_t(v) * stride, &scratch[size_t(v) * dimension], dimension * sizeof(float));
    // Set 1 takes the lightmap values and set 2 the realtime ones, whether the coordinates were
    // stored in that set or fell back from a lower one.
    const Vector4f* scaleOffset = set == 1 ? &instance.lightmapScaleOffset
                                  : set == 2 ? &instance.realtimeLightmapScaleOffset
                                             : nullptr;
    // The scale and offset touch two floats per vertex; a one-float channel would have its
    // neighbour overwritten.
    if (scaleOffset != nullptr && dimension > 1 && !IsIdentityScaleOffset(*scaleOffset))
        ApplyScaleOffset(destination, stride, count, *scaleOffset);
}
} // namespace staticbatching

bool StaticBatching::CombineVertices(const MeshCombineInstance* instances, uint32_t count, const char* name,
                                     Mesh& target, bool useTransforms)
{
    using namespace staticbatching;
    const CombinedLayout layout = BuildCombinedLayout(instances, count);
    // Tested before the target is touched, so a failed call leaves its old contents in place.
    if (layout.vertexCount > kMaxCombinedVertices)
    {
        ErrorStringObject(FormatString("Cannot combine meshes into %s: the result would have %u vertices, more than "
                                       "the %u that 16-bit indices address.",
                                       name, layout.vertexCount, kMaxCombinedVertices)
                              .c_str(),
                          target.GetInstanceID());
        return false;
    }
    // Copied before Clear, so the name stays usable even if the pointer leads into the target
    // itself.
    const core::string targetName = name;
    target.Clear(true);
    target.ResizeVertices(layout.vertexCount, layout.channelMask, layout.channelMask, layout.formats);
    target.SetName(targetName.c_str());
    // The loop below writes colours as ColorRGBA32 values; the flag is cleared so that it matches
    // them until ApplyDeviceColorOrder runs once over the finished mesh.
    target.m_StateFlags &= ~Mesh::kColorsInDeviceOrder;
    SharedMeshData& data = *target.m_SharedData;
    if (layout.skin)
    {
        data.m_Skin.resize(layout.vertexCount);
        // Instances whose skin does not have one entry per vertex are passed over later and keep
        // these default influences.
        std::fill(data.m_Skin.begin(), data.m_Skin.end(), BoneInfluence());
        data.m_BindPose.resize(layout.bindPoseCount);
        target.m_BoneNameHashes.resize(layout.bindPoseCount);
    }
    VertexData& vertices = data.m_VertexData;
    dynamic_array<float> scratch(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    // Running starts of the current instance's block in the vertex and bind pose arrays. Both move
    // only for valid instances.
    uint32_t firstVertex = 0;
    uint32_t bindPoseBase = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const MeshCombineInstance& instance = instances[i];
        if (!instance.IsValid())
            continue;
        const uint32_t n = instance.mesh->GetVertexCount();
        const Matrix4x4f* transform = useTransforms ? &instance.transform : nullptr;
        // Finds a channel's first value for this instance: with 100 vertices already written and a
        // stride of 32, it lies 3200 bytes past the channel's start. The pointers go straight into
        // the vertex buffer, so it must not be resized inside the loop.
        auto channelAt = [&](int32_t channel) { return vertices.GetChannelPointer(channel) + size_t(firstVertex) * vertices.GetChannelStride(channel); };

        uint8_t* positions = channelAt(kVertexChannelPosition);
        const uint32_t positionStride = vertices.GetChannelStride(kVertexChannelPosition);
        uint32_t sourceStride = 0;
        const uint8_t* source =
            ReadFloatChannel(instance.GetChannelSource(kVertexChannelPosition), kVertexChannelPosition, 3, scratch, sourceStride);
        // Without a transform, a default matrix and a zero offset take the same path, so positions
        // have no separate copy loop.
        const Matrix3x3f linear = transform != nullptr ? Matrix3x3f(*transform) : Matrix3x3f();
        const float offset[3] = {transform != nullptr ? transform->Get(0, 3) : 0.0f, transform != nullptr ? transform->Get(1, 3) : 0.0f,
                                 transform != nullptr ? transform->Get(2, 3) : 0.0f};
        TransformTriples(linear.m_Data, offset, source, sourceStride, n, positions, positionStride);
        for (int32_t channel : {int32_t(kVertexChannelNormal), int32_t(kVertexChannelTangent)})
        {
            if (!vertices.HasChannel(channel))
                continue;
            const bool tangents = channel == kVertexChannelTangent;
            const uint32_t components = tangents ? 4 : 3;
            const Mesh& source = instance.GetChannelSource(channel);
            uint8_t* destination = channelAt(channel);
            const uint32_t stride = vertices.GetChannelStride(channel);
            // Another instance brought this channel in. The defaults, up for normals and +x with w
            // of 1 for tangents, are written as they stand and do not go through the transform.
            if (!source.HasChannel(channel))
            {
                const float normal[3] = {0, 1, 0};
                const float tangent[4] = {1, 0, 0, 1};
                FillFloats(destination, stride, n, tangents ? tangent : normal, components);
                continue;
            }
            uint32_t sourceStride = 0;
            const uint8_t* values = ReadFloatChannel(source, channel, components, scratch, sourceStride);
            WriteDirections(values, sourceStride, n, transform, tangents, destination, stride);
            // WriteDirections writes only xyz, so a tangent's w is carried over here from byte 12.
            // The values may still lie in the scratch array, which has not been touched since they
            // were read.
            if (tangents)
                for (uint32_t v = 0; v < n; ++v)
                    std::memcpy(destination + size_t(v) * stride + 12, values + size_t(v) * sourceStride + 12, sizeof(float));
        }
        for (int32_t set = 0; set < kTexCoordSets; ++set)
        {
            const int32_t channel = kVertexChannelTexCoord0 + set;
            if (vertices.HasChannel(channel))
                WriteTexCoords(instance, set, vertices.GetChannel(channel).dimension, channelAt(channel),
                               vertices.GetChannelStride(channel), scratch);
        }
        if (vertices.HasChannel(kVertexChannelColor))
        {
            const Mesh& source = instance.GetChannelSource(kVertexChannelColor);
            colors.resize_uninitialized(n);
            if (source.HasChannel(kVertexChannelColor))
                source.GetColors32(colors.data());
            else
                std::fill(colors.begin(), colors.end(), ColorRGBA32(255, 255, 255, 255));
            uint8_t* destination = channelAt(kVertexChannelColor);
            const uint32_t stride = vertices.GetChannelStride(kVertexChannelColor);
            for (uint32_t v = 0; v < n; ++v)
                std::memcpy(destination + size_t(v) * stride, &colors[v], sizeof(ColorRGBA32));
        }
        if (layout.skin)
        {
            const Mesh& mesh = *instance.mesh;
            const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
            // The size test sits in the loop condition, so a skin of the wrong length copies
            // nothing.
            for (uint32_t v = 0; v < n && skin.size() == n; ++v)
            {
                BoneInfluence influence = skin[v];
                // Bone numbers count from the mesh's own first pose; with 20 poses already
                // written, bone 3 becomes 23.
                for (int32_t& bone : influence.boneIndex)
                    bone += int32_t(bindPoseBase);
                data.m_Skin[firstVertex + v] = influence;
            }
            const dynamic_array<Matrix4x4f>& poses = mesh.GetBindPose();
            std::copy(poses.begin(), poses.end(), data.m_BindPose.begin() + bindPoseBase);
            // Hashes are taken over only when there is one per pose; otherwise the poses get 0,
            // which keeps both arrays the same length.
            const bool hashes = mesh.m_BoneNameHashes.size() == poses.size();
            for (size_t b = 0; b < poses.size(); ++b)
                target.m_BoneNameHashes[bindPoseBase + b] = hashes ? mesh.m_BoneNameHashes[b] : 0u;
            bindPoseBase += uint32_t(poses.size());
        }
        firstVertex += n;
    }
    if (vertices.HasChannel(kVertexChannelColor))
        target.ApplyDeviceColorOrder();
    // The root bone comes from the first instance with no validity test, only a null check, so
    // that instance decides it even if its vertices were skipped.
    if (count != 0 && instances[0].mesh != nullptr)
        target.m_RootBoneNameHash = instances[0].mesh->m_RootBoneNameHash;
    target.SetChangedFlags(layout.channelMask, false);
    return true;
}

// Produces the object, resets it and only then wakes it with the given mode; null when it cannot
// be produced.
Mesh* StaticBatching::CreateCombinedMesh(AwakeFromLoadMode mode, MemoryLabel label)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, label, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(mode);
    return mesh;
}

// Gives an upper bound for the indices a sub-mesh needs as a triangle list, not the exact number.
// A strip of 5 indices holds 3 triangles and needs 9; 8 quad indices make 2 quads and need 12.
uint32_t StaticBatching::GetTriangleIndexCapacity(const Mesh& mesh, uint32_t subMesh)
{
    const SubMesh& record = mesh.GetSubMesh(subMesh);
    uint32_t fromTopology = record.indexCount;
    // The counts are unsigned, so a strip of fewer than 2 indices would wrap to a huge number
    // without this test.
    if (record.topology == kPrimitiveTriangleStrip)
        fromTopology = record.indexCount > 2 ? 3 * (record.indexCount - 2) : 0;
    else if (record.topology == kPrimitiveQuads)
        fromTopology = record.indexCount / 4 * 6;
    return std::max({record.indexCount, record.triangleListIndexCount, fromTopology});
}

namespace staticbatching
{
// Indices plus the vertex offset, in reverse order under a mirroring transform, at most capacity.
template<class Index>
uint32_t OffsetIndices(const Index* indices, uint32_t total, uint32_t offset, bool mirrored, uint16_t* out, uint32_t capacity)
{
    const uint32_t count = std::min(total, capacity);
    for (uint32_t k = 0; k < count; ++k)
    {
        // Reversing the whole list flips the winding of each triangle, and their order too: 0, 1,
        // 2, 2, 1, 3 becomes 3, 1, 2, 2, 1, 0. Counting back from the total means that a clipped
        // mirrored list keeps the end of the source.
        const uint32_t from = mirrored ? total - 1 - k : k;
        out[k] = uint16_t((uint32_t(indices[from]) + offset) & 0xFFFFu);
    }
    return count;
}
} // namespace staticbatching

// Writes one instance's triangles and returns how many indices it wrote, at most the capacity. The
// instance's mesh must not be null. The scratch array is lent by the caller so that its memory
// serves all instances.
uint32_t StaticBatching::AppendInstanceIndices(dynamic_array<int32_t>& scratch, const MeshCombineInstance& instance,
                                               bool useStoredOffset, uint32_t& runningOffset, uint16_t* out,
                                               uint32_t capacity)
{
    scratch.clear();
    const Mesh& mesh = *instance.mesh;
    if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= mesh.GetSubMeshCount())
        return 0;
    const uint32_t offset = useStoredOffset ? uint32_t(instance.vertexOffset) : runningOffset;
    // Advanced even when the stored offset is used, and by the mesh's full vertex count however
    // few vertices the sub-mesh uses, because the whole mesh was copied into the target.
    runningOffset += mesh.GetVertexCount();
    // A negative determinant means that the transform mirrors, as scale (-1, 1, 1) does; triangles
    // would then face the other way unless their order is reversed.
    const bool mirrored = Matrix3x3f(instance.transform).GetDeterminant() < 0.0f;
    const SubMesh& record = mesh.GetSubMesh(uint32_t(instance.subMeshIndex));
    const uint16_t* stored = mesh.GetSubMeshIndexData(uint32_t(instance.subMeshIndex));
    // Triangle lists are read in place; other topologies are turned into triangles first.
    if (record.topology == kPrimitiveTriangles && stored != nullptr)
        return staticbatching::OffsetIndices(stored, record.indexCount, offset, mirrored, out, capacity);
    mesh.GetTriangles(scratch, uint32_t(instance.subMeshIndex));
    return staticbatching::OffsetIndices(scratch.data(), uint32_t(scratch.size()), offset, mirrored, out, capacity);
}

// Builds either one sub-mesh from all instances or one per instance. Counted offsets are right
// only if the target's vertices came from the same instances in the same order.
void StaticBatching::CombineIndices(const MeshCombineInstance* instances, uint32_t count, Mesh& target,
                                    bool mergeSubMeshes, bool useStoredOffsets)
{
    uint32_t capacity = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!instances[i].IsValid())
            continue;
        const uint32_t need = GetTriangleIndexCapacity(*instances[i].mesh, uint32_t(instances[i].subMeshIndex));
        // Merged instances share the buffer end to end and need the sum; separate ones refill it
        // from the start in turn, so the largest is enough. Needs of 6 and 12 give 18 or 12.
        capacity = mergeSubMeshes ? capacity + need : std::max(capacity, need);
    }
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    // The extra element keeps the buffer from being empty when no instance is valid.
    indices.resize_uninitialized(size_t(capacity) + 1);
    dynamic_array<int32_t> scratch(kMemTempAlloc);
    scratch.reserve(size_t(capacity) + 1);
    uint32_t runningOffset = 0;
    // Bounds are computed once at the end, for the whole mesh and every sub-mesh.
    const uint32_t options = Mesh::kIndices16Bit | Mesh::kSkipBounds;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        uint32_t written = 0;
        // Each call is told only the room that remains and never returns more than that, so the
        // subtraction cannot wrap.
        for (uint32_t i = 0; i < count; ++i)
            if (instances[i].IsValid())
                written += AppendInstanceIndices(scratch, instances[i], useStoredOffsets, runningOffset,
                                                 indices.data() + written, capacity - written);
        target.SetIndicesImpl(indices.data(), written, 0, kPrimitiveTriangles, options);
        target.RecalculateBounds();
        return;
    }
    // Sub-mesh i belongs to instance i. Skipped instances keep their slot, so later sub-mesh
    // numbers do not move.
    target.SetSubMeshCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!instances[i].IsValid())
            continue;
        const uint32_t written =
            AppendInstanceIndices(scratch, instances[i], useStoredOffsets, runningOffset, indices.data(), capacity);
        target.SetIndicesImpl(indices.data(), written, i, kPrimitiveTriangles, options);
    }
    target.RecalculateBounds();
}
