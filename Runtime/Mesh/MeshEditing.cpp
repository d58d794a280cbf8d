// Reading and changing a mesh's CPU data: channel setters and getters, indices and sub-meshes,
// bounds, normals and the counts physics and statistics use. Every writer unshares first;
// refusals log their text and leave the mesh as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Logging.h"

namespace meshediting
{
// Indexed by channel number, so the order must follow the channel constants. ReplaceChannel passes
// the name to the error text, as in "Mesh.uv2 is out of bounds".
const char* const kChannelNames[kVertexChannelCount] = {"vertices", "normals", "colors", "uv",
                                                        "uv2",      "uv3",     "uv4",    "tangents"};

// AABB takes a centre and a half size: min (-1, 0, 0) and max (3, 2, 2) give centre (1, 1, 1) and
// half size (2, 1, 1).
AABB BoxFromMinMax(const Vector3f& min, const Vector3f& max)
{
    return AABB((max + min) * 0.5f, (max - min) * 0.5f);
}

// Bounds loops start with min at plus and max at minus infinity, so the first finite point
// replaces both.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A negative 32-bit index turns into a huge unsigned one, -1 into 4294967295, which the range
// check in SetIndicesImpl then refuses.
uint32_t ReadIndex(const void* indices, uint32_t i, bool sixteenBit)
{
    return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : uint32_t(static_cast<const int32_t*>(indices)[i]);
}
} // namespace meshediting

// Says which stream each channel belongs to when the vertex data is laid out again. A mesh with
// skin or blend shapes gets the fixed skinned layout. Otherwise channels stay where they are, and
// stream 0 also claims each channel that streams 1 to 3 do not hold, so a newly added one has a
// place.
VertexStreamMasks Mesh::GetStreamLayout() const
{
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
        return kSkinnedStreamLayout;
    VertexStreamMasks masks = m_SharedData->m_VertexData.GetStreamMasks();
    masks.masks[0] |= kVertexChannelMaskAll & ~(masks.masks[1] | masks.masks[2] | masks.masks[3]);
    return masks;
}

void Mesh::ResizeVertices(uint32_t count, uint32_t channels)
{
    ResizeVertices(count, channels, 0, kDefaultVertexChannelFormats);
}

// Lays the vertex data out for a new count and channel set. The recreate mask names channels to
// build anew even though they exist, which is how a channel changes its format. If nothing
// differs, it returns before unsharing and so avoids a needless copy and upload.
void Mesh::ResizeVertices(uint32_t count, uint32_t channels, uint32_t recreate, const VertexChannelFormats& formats)
{
    const uint32_t current = GetChannelMask();
    if (count == GetVertexCount() && channels == current && recreate == 0)
        return;
    UnshareMeshData();
    if ((recreate & (1u << kVertexChannelColor)) != 0 && formats.channels[kVertexChannelColor].format != kFormatUNorm8)
        m_StateFlags &= ~kColorsInDeviceOrder;
    VertexData& vertices = m_SharedData->m_VertexData;
    // The two masks are the channels to build and the channels to drop. Going from position and
    // normal to position and uv builds uv and drops the normal.
    vertices.Resize(count, recreate | (channels & ~current), current & ~channels, GetStreamLayout(), formats);
    // The skin holds one entry per vertex, so it must follow the count.
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize(count);
    m_StateFlags |= kVerticesChanged;
}

// Copies the formats of all channels and changes one, so the others keep theirs. Naming the
// channel in the recreate mask forces a rebuild even when it is already present.
void Mesh::AddChannel(int32_t channel, uint8_t format, uint8_t dimension)
{
    VertexChannelFormats formats = m_SharedData->m_VertexData.GetChannelFormats();
    formats.channels[channel] = VertexChannelFormat2{format, dimension};
    ResizeVertices(GetVertexCount(), GetChannelMask() | (1u << channel), 1u << channel, formats);
}

void Mesh::RemoveChannel(int32_t channel)
{
    if (!HasChannel(channel))
        return;
    // ResizeVertices clears this flag just for a recreated colour channel, so a removal has to do
    // it here.
    if (channel == kVertexChannelColor)
        m_StateFlags &= ~kColorsInDeviceOrder;
    ResizeVertices(GetVertexCount(), GetChannelMask() & ~(1u << channel), 0, kDefaultVertexChannelFormats);
}

// Writes one value per vertex from a tightly packed array. The caller must have unshared the mesh
// data: the reference to the vertex data is taken before AddChannel, which would otherwise swap
// the data underneath it. A rewrite in place sets no changed flag, so the caller must also mark
// the vertices.
void Mesh::SetChannelData(int32_t channel, VertexChannelFormat2 format, const void* values)
{
    VertexData& vertices = m_SharedData->m_VertexData;
    const ChannelInfo& current = vertices.GetChannel(channel);
    // A channel already in the format is rewritten where it lies.
    if (current.format != format.format || current.dimension != format.dimension || vertices.GetData() == nullptr)
        AddChannel(channel, format.format, format.dimension);
    uint8_t* destination = vertices.GetChannelPointer(channel);
    if (destination == nullptr)
        return;
    const uint32_t bytes = GetVertexFormatSize(format.format) * format.dimension;
    const uint32_t stride = vertices.GetChannelStride(channel);
    const uint8_t* source = static_cast<const uint8_t*>(values);
    // A stride equal to the value size means the channel fills its stream alone and can be copied
    // in one block. Three-float positions are 12 bytes; in a stream with a stride of 32 they are
    // placed one by one instead.
    if (stride == bytes)
    {
        std::memcpy(destination, source, size_t(bytes) * vertices.GetVertexCount());
        return;
    }
    vertexdata::CopySameFormat(source, bytes, bytes, destination, stride, bytes, vertices.GetVertexCount());
}

// Converts a channel into the caller's tightly packed array, which must hold a value of the given
// format for each vertex. The array is cleared first, so a channel the mesh lacks reads as zeros.
void Mesh::ReadChannel(int32_t channel, VertexChannelFormat2 format, void* values) const
{
    const VertexData& vertices = m_SharedData->m_VertexData;
    const uint32_t count = vertices.GetVertexCount();
    // No vertices, no values (and possibly no buffer to clear: a mesh stored without vertices).
    if (count == 0)
        return;
    std::memset(values, 0, size_t(count) * GetVertexFormatSize(format.format) * format.dimension);
    if (!vertices.HasChannel(channel) || vertices.GetData() == nullptr)
        return;
    VertexData destination;
    // The temporary vertex data writes straight into the caller's array, so the conversion needs
    // no second copy.
    destination.InitExternalChannel(values, count, channel, format);
    vertices.ConvertChannels(count, 1u << channel, destination);
}

bool Mesh::CheckChannelCount(uint32_t count, const char* name) const
{
    if (count == GetVertexCount())
        return true;
    ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                   "Mesh.vertices array.",
                                   name)
                          .c_str(),
                      GetInstanceID());
    return false;
}

// Last step of a successful write. Positions and indices also shape collision and the bounds per
// bone, so those are invalidated for them, but not for normals, colours or uvs. The message goes
// out after the flags are set, so that its receivers find them up to date.
void Mesh::SetChangedFlags(uint32_t channels, bool indices)
{
    if (channels != 0)
        m_StateFlags |= kVerticesChanged;
    if (indices)
        m_StateFlags |= kIndicesChanged;
    if ((channels & (1u << kVertexChannelPosition)) != 0 || indices)
    {
        m_CollisionDataChanged = true;
        m_BonesBounds.clear();
    }
    SendMessageToUsers(kOnDidModifyMesh);
}

// Replaces the positions and, with them, the vertex count that the other channels must match. Both
// refusals come before anything is changed. Null positions with a count above zero just resize the
// mesh.
void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t previous = GetVertexCount();
    // Shrinking must not leave an index without its vertex: with 3 vertices supplied, a stored
    // index 3 refuses the call. To shrink further, callers empty the sub-meshes first, as
    // CopyTransformed does.
    if (count < previous)
    {
        const dynamic_array<uint8_t>& indices = m_SharedData->m_IndexBuffer;
        for (size_t i = 0; i + 1 < indices.size(); i += 2)
        {
            uint16_t index;
            std::memcpy(&index, indices.data() + i, 2);
            if (index >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                                  "by the triangles array.",
                                  GetInstanceID());
                return;
            }
        }
    }
    UnshareMeshData();
    if (count != previous)
    {
        const uint32_t others = GetChannelMask() & ~(1u << kVertexChannelPosition);
        ResizeVertices(count, GetChannelMask() | (1u << kVertexChannelPosition));
        // The added vertices have no values yet in the other channels. Growing from 100 to 120
        // fills 20 entries from vertex 100 on with defaults.
        if (previous != 0 && count > previous && others != 0)
            m_SharedData->m_VertexData.FillDefaults(previous, count - previous, others);
    }
    if (count != 0 && positions != nullptr)
        SetChannelData(kVertexChannelPosition, kDefaultVertexChannelFormats.channels[kVertexChannelPosition], positions);
    SetChangedFlags(1u << kVertexChannelPosition, false);
    // Bounds follow a change of the count. New positions for the same number of vertices leave
    // them as they were until RecalculateBounds is called.
    if (count != previous)
    {
        ComputeBounds();
        SendBoundsChanged();
    }
}

// Common path of the channel setters. Null or empty input removes the channel and counts as
// success, so the setter still announces the change; a count other than the vertex count logs an
// error and returns false. Unsharing comes first because SetChannelData relies on it.
bool Mesh::ReplaceChannel(int32_t channel, VertexChannelFormat2 format, const void* values, uint32_t count)
{
    UnshareMeshData();
    if (values == nullptr || count == 0)
        RemoveChannel(channel);
    else if (CheckChannelCount(count, meshediting::kChannelNames[channel]))
        SetChannelData(channel, format, values);
    else
        return false;
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (ReplaceChannel(kVertexChannelNormal, kDefaultVertexChannelFormats.channels[kVertexChannelNormal], normals, count))
        SetChangedFlags(1u << kVertexChannelNormal, false);
}

// Expects four floats for each vertex, so the array holds 4 * count values.
void Mesh::SetTangents(const float* tangents, uint32_t count)
{
    if (ReplaceChannel(kVertexChannelTangent, kDefaultVertexChannelFormats.channels[kVertexChannelTangent], tangents, count))
        SetChangedFlags(1u << kVertexChannelTangent, false);
}

// A set outside 0 to 3 or a dimension outside 1 to 4 is ignored without a message. The dimension
// becomes the stored component count of the channel.
void Mesh::SetUVs(int32_t set, const float* values, int32_t dimension, uint32_t count)
{
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    const int32_t channel = kVertexChannelTexCoord0 + set;
    if (ReplaceChannel(channel, VertexChannelFormat2{kFormatFloat32, uint8_t(dimension)}, values, count))
        SetChangedFlags(1u << channel, false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (!ReplaceChannel(kVertexChannelColor, VertexChannelFormat2{kFormatUNorm8, 4}, colors, count))
        return;
    // The device's byte order equals the canonical one here: the flag only records the state.
    if (colors != nullptr && count != 0)
        m_StateFlags |= kColorsInDeviceOrder;
    SetChangedFlags(1u << kVertexChannelColor, false);
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    if (!ReplaceChannel(kVertexChannelColor, VertexChannelFormat2{kFormatFloat32, 4}, colors, count))
        return;
    // Float colours have no byte order to record. The flag is cleared here because a rewrite in
    // place does not pass through ResizeVertices.
    if (colors != nullptr && count != 0)
        m_StateFlags &= ~kColorsInDeviceOrder;
    SetChangedFlags(1u << kVertexChannelColor, false);
}

void Mesh::GetVertices(Vector3f* positions) const
{
    ReadChannel(kVertexChannelPosition, VertexChannelFormat2{kFormatFloat32, 3}, positions);
}

void Mesh::GetNormals(Vector3f* normals) const
{
    ReadChannel(kVertexChannelNormal, VertexChannelFormat2{kFormatFloat32, 3}, normals);
}

void Mesh::GetTangents(float* tangents) const
{
    ReadChannel(kVertexChannelTangent, VertexChannelFormat2{kFormatFloat32, 4}, tangents);
}

// An invalid set or dimension leaves the array untouched, whereas a valid set the mesh does not
// have fills it with zeros.
void Mesh::GetUVs(int32_t set, float* values, int32_t dimension) const
{
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    ReadChannel(kVertexChannelTexCoord0 + set, VertexChannelFormat2{kFormatFloat32, uint8_t(dimension)}, values);
}

// Gives direct access to one channel, starting at firstVertex: with a stride of 32, vertex 10 lies
// 320 bytes in. A null pointer with stride 1 means the channel or its data is absent; null with
// stride 0 means it exists in another format or with too few components. The pointer leads into
// the live vertex data and does not outlast a resize. The call neither unshares the data nor marks
// it changed, and firstVertex is not checked.
Mesh::ChannelIterator Mesh::GetChannelIterator(int32_t channel, uint8_t format, uint8_t minimumDimension, uint32_t firstVertex)
{
    VertexData& vertices = m_SharedData->m_VertexData;
    if (channel < 0 || channel >= kVertexChannelCount || vertices.GetData() == nullptr || !vertices.HasChannel(channel))
        return ChannelIterator{nullptr, 1};
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (info.format != format || info.dimension < minimumDimension)
        return ChannelIterator{nullptr, 0};
    const uint32_t stride = vertices.GetChannelStride(channel);
    return ChannelIterator{vertices.GetChannelPointer(channel) + size_t(firstVertex) * stride, stride};
}

void Mesh::GetChannelAsFloats(int32_t channel, float* values, uint8_t dimension) const
{
    ReadChannel(channel, VertexChannelFormat2{kFormatFloat32, dimension}, values);
}

void Mesh::GetColors32(ColorRGBA32* colors) const
{
    ReadChannel(kVertexChannelColor, VertexChannelFormat2{kFormatUNorm8, 4}, colors);
}

void Mesh::GetColors(ColorRGBAf* colors) const
{
    ReadChannel(kVertexChannelColor, VertexChannelFormat2{kFormatFloat32, 4}, colors);
}

// Setting the present count changes nothing. Growing adds empty sub-meshes at the end of the index
// buffer; shrinking drops the last ones together with their indices.
void Mesh::SetSubMeshCount(uint32_t count)
{
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    dynamic_array<uint8_t>& indices = m_SharedData->m_IndexBuffer;
    // Fewer sub-meshes cut the index buffer, which the next upload must see.
    if (count == 0)
    {
        indices.clear();
        subMeshes.clear();
        m_StateFlags |= kIndicesChanged;
    }
    else if (count < subMeshes.size())
    {
        // Cutting where the first dropped sub-mesh starts works because sub-meshes lie one after
        // another. With 6, 12 and 3 indices they start at bytes 0, 12 and 36, so keeping two
        // leaves 36 bytes. The start must be read before the records are cut.
        indices.resize(std::min<size_t>(indices.size(), subMeshes[count].firstByte));
        subMeshes.resize(count);
        m_StateFlags |= kIndicesChanged;
    }
    else if (count > subMeshes.size())
    {
        while (subMeshes.size() < count)
        {
            SubMesh added;
            added.firstByte = uint32_t(indices.size());
            subMeshes.push_back(added);
        }
        ComputeBounds();
        SendBoundsChanged();
    }
}

bool Mesh::SetTrianglesChecked(const int32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology,
                               bool recomputeBounds)
{
    const uint32_t skip = recomputeBounds ? 0u : uint32_t(kSkipBounds);
    return SetIndicesImpl(indices, count, subMesh, topology, uint32_t(kMarkCollisionChanged) | skip);
}

// Replaces the indices of one sub-mesh inside the shared 16-bit buffer. All checks run before the
// buffer is touched, so a refused call leaves indices and records as they were. Then the buffer is
// resized at that spot, the later sub-meshes are moved, the indices are stored, and finally the
// vertex range, bounds and flags follow.
bool Mesh::SetIndicesImpl(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, uint32_t options)
{
    UnshareMeshData();
    const bool sixteenBit = (options & kIndices16Bit) != 0;
    if (indices == nullptr && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    // Just triangle lists are held to whole primitives; leftover strip or quad indices are
    // accepted here and ignored when triangles are built.
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = GetVertexCount();
    // The largest index must name a vertex; a negative 32-bit one reads as a huge value.
    uint32_t largest = 0;
    if (sixteenBit && count != 0)
        largest = *std::max_element(static_cast<const uint16_t*>(indices), static_cast<const uint16_t*>(indices) + count);
    else
        for (uint32_t i = 0; i < count; ++i)
            largest = std::max(largest, meshediting::ReadIndex(indices, i, false));
    // With 4 vertices, the indices 0 to 3 pass. An empty list is let through even on a mesh
    // without vertices.
    if (count != 0 && largest >= vertexCount)
    {
        ErrorStringObject(FormatString("Failed setting triangles. Some indices are referencing out of bounds "
                                       "vertices. IndexCount: %d, VertexCount: %d",
                                       int32_t(count), int32_t(vertexCount))
                              .c_str(),
                          GetInstanceID());
        return false;
    }

    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    SubMesh& target = subMeshes[subMesh];
    // Example with two sub-meshes of 6 and 3 indices, 18 bytes in all: giving the first one 9
    // indices inserts 6 bytes at byte 12, and giving it 3 erases bytes 6 to 11. An equal count
    // changes no size and is overwritten in place.
    const size_t oldBytes = size_t(target.indexCount) * 2;
    const size_t newBytes = size_t(count) * 2;
    const size_t start = std::min<size_t>(target.firstByte, buffer.size());
    // Growing the last sub-mesh only extends the buffer; its bytes are written below.
    if (newBytes > oldBytes && start + oldBytes >= buffer.size())
        buffer.resize_uninitialized(start + newBytes);
    else if (newBytes > oldBytes)
        buffer.insert(buffer.begin() + ptrdiff_t(start + oldBytes), newBytes - oldBytes, 0);
    else if (newBytes < oldBytes)
        buffer.erase(buffer.begin() + ptrdiff_t(start + newBytes),
                     buffer.begin() + ptrdiff_t(std::min(start + oldBytes, buffer.size())));
    target.indexCount = count;
    target.topology = topology;
    // Each later sub-mesh starts where the one before it ends, so the walk must go upwards. In the
    // example the second sub-mesh moves from byte 12 to 18 or to 6.
    for (size_t s = subMesh + 1; s < subMeshes.size(); ++s)
        subMeshes[s].firstByte = subMeshes[s - 1].firstByte + 2 * subMeshes[s - 1].indexCount;
    // Taken after the resize, which can move the buffer.
    uint16_t* stored = reinterpret_cast<uint16_t*>(buffer.data() + start);
    // No indices may come as null (an empty submesh): memcpy takes no null, even for no bytes.
    if (sixteenBit)
    {
        if (count > 0)
            std::memcpy(stored, indices, size_t(count) * sizeof(uint16_t));
    }
    else
        for (uint32_t i = 0; i < count; ++i)
            stored[i] = uint16_t(meshediting::ReadIndex(indices, i, false));

    // Runs after the indices are stored, because it reads them back. Draws rely on the result: a
    // vertex count of 0 makes them skip the sub-mesh.
    RecalculateSubMeshVertexRange(target);
    // A caller that skips the bounds keeps the sub-mesh's old box until the next ComputeBounds.
    if ((options & kSkipBounds) == 0)
    {
        RecalculateSubMeshBounds(target);
        SendBoundsChanged();
    }
    if ((options & kMarkCollisionChanged) != 0)
        m_CollisionDataChanged = true;
    SetChangedFlags(0, true);
    return true;
}

// Finds the lowest and highest vertex the sub-mesh uses: indices 5, 9, 7 give first vertex 5 and a
// count of 5. The argument must be an element of the mesh's own sub-mesh array, since its index is
// worked out from its address.
void Mesh::RecalculateSubMeshVertexRange(SubMesh& subMesh) const
{
    const uint32_t index = uint32_t(&subMesh - m_SharedData->m_SubMeshes.data());
    const uint16_t* indices = GetSubMeshIndexData(index);
    if (indices == nullptr || subMesh.indexCount == 0)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    const auto range = std::minmax_element(indices, indices + subMesh.indexCount);
    subMesh.firstVertex = *range.first;
    subMesh.vertexCount = uint32_t(*range.second) - *range.first + 1;
}

// Boxes just the vertices that the sub-mesh's indices name, so unused vertices do not enlarge it.
// An empty sub-mesh or positions not stored as 32-bit floats give a zero box at the origin. As
// above, the argument must lie in the mesh's own array.
void Mesh::RecalculateSubMeshBounds(SubMesh& subMesh) const
{
    const uint32_t index = uint32_t(&subMesh - m_SharedData->m_SubMeshes.data());
    const uint16_t* indices = GetSubMeshIndexData(index);
    const uint8_t* positions = m_SharedData->m_VertexData.GetChannelPointer(kVertexChannelPosition);
    if (indices == nullptr || subMesh.indexCount == 0 || positions == nullptr ||
        m_SharedData->m_VertexData.GetChannel(kVertexChannelPosition).format != kFormatFloat32)
    {
        subMesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const uint32_t stride = m_SharedData->m_VertexData.GetChannelStride(kVertexChannelPosition);
    const float inf = meshediting::kInfinity;
    Vector3f min(inf, inf, inf), max(-inf, -inf, -inf);
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
    {
        const Vector3f p(reinterpret_cast<const float*>(positions + size_t(indices[i]) * stride));
        min = Min(min, p);
        max = Max(max, p);
    }
    subMesh.localAABB = meshediting::BoxFromMinMax(min, max);
}

// Computes the mesh's box from all vertices, used by indices or not, then the box of each
// sub-mesh. It unshares first because the sub-mesh boxes are part of the shared data. It sends no
// message; callers follow it with SendBoundsChanged.
void Mesh::ComputeBounds()
{
    UnshareMeshData();
    const uint32_t count = GetVertexCount();
    if (count == 0)
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
    {
        // Float positions are read in place; other formats through a converted copy.
        const VertexData& vertices = m_SharedData->m_VertexData;
        dynamic_array<Vector3f> converted(kMemTempAlloc);
        const uint8_t* positions = vertices.GetChannelPointer(kVertexChannelPosition);
        uint32_t stride = vertices.GetChannelStride(kVertexChannelPosition);
        const ChannelInfo& channel = vertices.GetChannel(kVertexChannelPosition);
        if (positions == nullptr || channel.format != kFormatFloat32 || channel.dimension != 3)
        {
            converted.resize_uninitialized(count);
            GetVertices(converted.data());
            positions = reinterpret_cast<const uint8_t*>(converted.data());
            stride = sizeof(Vector3f);
        }
        auto positionAt = [&](uint32_t v) {
            Vector3f p;
            std::memcpy(&p, positions + size_t(v) * stride, sizeof(Vector3f));
            return p;
        };
        const float inf = meshediting::kInfinity;
        Vector3f min(inf, inf, inf), max(-inf, -inf, -inf);
        for (uint32_t v = 0; v < count; ++v)
        {
            const Vector3f p = positionAt(v);
            min = Min(min, p);
            max = Max(max, p);
        }
        // Each blend shape delta is applied to its base position on its own at full strength: a
        // vertex at height 1 with a delta of 2 stretches the box to 3. Deltas for vertices beyond
        // the count are skipped. The sub-mesh boxes below do not take deltas into account.
        for (const BlendShapeVertex& delta : m_Shapes.vertices)
        {
            if (delta.index >= count)
                continue;
            const Vector3f moved = positionAt(delta.index) + delta.vertex;
            min = Min(min, moved);
            max = Max(max, moved);
        }
        m_LocalAABB = meshediting::BoxFromMinMax(min, max);
    }
    for (SubMesh& subMesh : m_SharedData->m_SubMeshes)
        RecalculateSubMeshBounds(subMesh);
}

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    SendBoundsChanged();
}

// Adds a sub-mesh to the list as plain triangles without clearing what is there, so that
// GetTriangles can join several. Lines and points have no triangles and are refused with an error.
void Mesh::AppendTriangles(uint32_t subMesh, dynamic_array<int32_t>& triangles) const
{
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& record = m_SharedData->m_SubMeshes[subMesh];
    const uint16_t* s = GetSubMeshIndexData(subMesh);
    if (record.topology == kPrimitiveLines || record.topology == kPrimitiveLineStrip || record.topology == kPrimitivePoints)
    {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return;
    }
    if (s == nullptr)
        return;
    const uint32_t count = record.indexCount;
    if (record.topology == kPrimitiveTriangles)
    {
        const size_t start = triangles.size();
        triangles.resize_uninitialized(start + count);
        // Taken after the resize, which can move the list.
        int32_t* out = triangles.data() + start;
        for (uint32_t i = 0; i < count; ++i)
            out[i] = s[i];
    }
    else if (record.topology == kPrimitiveQuads)
    {
        // Quad 4 5 6 7 becomes 4 5 6 and 4 6 7; one to three leftover indices are dropped.
        for (uint32_t q = 0; q + 3 < count; q += 4)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(s[q + k]);
    }
    else if (record.topology == kPrimitiveTriangleStrip)
    {
        // The same rule as for the device's triangle-list copies: odd triangles swap two corners
        // to keep the winding, and those with a repeated corner are left out.
        for (uint32_t j = 0; j + 2 < count; ++j)
        {
            const int32_t a = s[j], b = s[j + 1], c = s[j + 2];
            if (a == b || b == c || a == c)
                continue;
            triangles.push_back((j & 1) != 0 ? b : a);
            triangles.push_back((j & 1) != 0 ? a : b);
            triangles.push_back(c);
        }
    }
}

// Joins all sub-meshes in order. One made of lines or points logs an error and adds nothing, while
// the rest still come through.
void Mesh::GetTriangles(dynamic_array<int32_t>& triangles) const
{
    triangles.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        AppendTriangles(s, triangles);
}

void Mesh::GetTriangles(dynamic_array<int32_t>& triangles, uint32_t subMesh) const
{
    triangles.clear();
    AppendTriangles(subMesh, triangles);
}

// Returns the indices as stored, in the sub-mesh's own topology: a quad stays four indices here,
// where GetTriangles gives six. The list is empty after a refusal.
void Mesh::GetIndices(dynamic_array<int32_t>& indices, uint32_t subMesh) const
{
    indices.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const uint16_t* s = GetSubMeshIndexData(subMesh);
    for (uint32_t i = 0; s != nullptr && i < m_SharedData->m_SubMeshes[subMesh].indexCount; ++i)
        indices.push_back(s[i]);
}

int32_t Mesh::GetPrimitiveCount() const
{
    int32_t total = 0;
    for (const SubMesh& s : m_SharedData->m_SubMeshes)
    {
        // Signed, so that a strip with fewer than two indices gives a negative number for std::max
        // to raise to 0 instead of wrapping around.
        const int32_t n = int32_t(s.indexCount);
        switch (s.topology)
        {
            case kPrimitiveTriangles: total += n / 3; break;
            case kPrimitiveTriangleStrip: total += std::max(n - 2, 0); break;
            // A quad counts as its two triangles: 10 indices make 2 whole quads and so 4. Strips
            // count every step, including triangles with repeated corners that AppendTriangles
            // leaves out.
            case kPrimitiveQuads: total += (n / 4) * 2; break;
            case kPrimitiveLines: total += n / 2; break;
            case kPrimitiveLineStrip: total += std::max(n - 1, 0); break;
            case kPrimitivePoints: total += n; break;
            default: break;
        }
    }
    return total;
}

// Sums the face normals at each vertex and scales the sums to length 1. Faces are smoothed where
// they share an index; separate vertices at the same position are not merged, so a seam between
// them stays sharp.
void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t count = GetVertexCount();
    if (count != 0)
    {
        dynamic_array<Vector3f> positions(count, kMemTempAlloc);
        GetVertices(positions.data());
        dynamic_array<Vector3f> normals(count, Vector3f(0, 0, 0), kMemTempAlloc);
        const auto addFace = [&positions, &normals](size_t a, size_t b, size_t c) {
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger faces weigh more in the sum. Corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) give
            // (0, 0, 1).
            const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        };
        // Triangle lists of whole triangles are read where they are stored; the faces come in the
        // same order as from the copied list below, so the sums are the same.
        bool storedLists = true;
        // One sub-mesh that does not qualify sends the whole mesh through the copied list.
        for (uint32_t s = 0; s < GetSubMeshCount() && storedLists; ++s)
        {
            const SubMesh& record = m_SharedData->m_SubMeshes[s];
            storedLists = record.topology == kPrimitiveTriangles && record.indexCount % 3 == 0 &&
                          (record.indexCount == 0 || GetSubMeshIndexData(s) != nullptr);
        }
        if (storedLists)
        {
            for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
            {
                const uint16_t* indices = GetSubMeshIndexData(s);
                const uint32_t indexCount = m_SharedData->m_SubMeshes[s].indexCount;
                for (uint32_t t = 0; t < indexCount; t += 3)
                    addFace(indices[t], indices[t + 1], indices[t + 2]);
            }
        }
        else
        {
            dynamic_array<int32_t> triangles(kMemTempAlloc);
            GetTriangles(triangles);
            for (size_t t = 0; t + 2 < triangles.size(); t += 3)
                addFace(size_t(triangles[t]), size_t(triangles[t + 1]), size_t(triangles[t + 2]));
        }
        for (Vector3f& n : normals)
        {
            const float squared = SqrMagnitude(n);
            // A vertex used by no face, or whose faces cancel out, keeps a zero normal instead of
            // dividing by zero.
            if (squared != 0.0f)
                n *= 1.0f / std::sqrt(squared);
        }
        // Positions stored in another format are stored as floats from now on; stored as floats
        // already, they are the values just read and need no writing.
        const VertexChannelFormat2 positionFormat = kDefaultVertexChannelFormats.channels[kVertexChannelPosition];
        const ChannelInfo& stored = m_SharedData->m_VertexData.GetChannel(kVertexChannelPosition);
        if (stored.format != positionFormat.format || stored.dimension != positionFormat.dimension || m_SharedData->m_VertexData.GetData() == nullptr)
            SetChannelData(kVertexChannelPosition, positionFormat, positions.data());
        SetChannelData(kVertexChannelNormal, kDefaultVertexChannelFormats.channels[kVertexChannelNormal], normals.data());
    }
    // Needed because SetChannelData marks nothing when it rewrites normals in place. The positions
    // keep their values, so collision data and bounds are left alone.
    m_StateFlags |= kVerticesChanged;
    SendMessageToUsers(kOnDidModifyMesh);
}
