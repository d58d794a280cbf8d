/*
 * Fills a canvas's shared vertex and index buffers from the meshes of its draw items. The job
 * entry point turns mapped buffer sizes into element counts, and CanvasWriteGeometry then walks
 * the items in order, packing each one directly behind the last. Every vertex is read channel by
 * channel, moved through the item's matrix and tinted by its colour, while indices are rebased
 * from the mesh to the shared buffer. Item order and counts therefore have to agree with the
 * ranges the sub-batches draw.
 */
#include "Runtime/UI/CanvasGeometryWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasBatchJob.h"

namespace canvasgeometry
{
// Up to four float components of a vertex channel; false when the channel is absent or not
// stored as 32-bit floats or 8-bit unsigned normalised values.
bool ReadChannel(const VertexData& data, int32_t channel, uint32_t vertex, float* out, bool* isByte)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // A false return leaves out untouched, so the caller's preset values serve as defaults for a
    // missing channel.
    if (info.dimension == 0 || (info.format != kFormatFloat32 && info.format != kFormatUNorm8))
        return false;
    const uint8_t* source = data.GetChannelPointer(channel);
    if (source == nullptr)
        return false;
    source += static_cast<size_t>(vertex) * data.GetChannelStride(channel);
    // Components beyond the stored dimension also keep their presets: a three-component colour
    // keeps the alpha of 1 set by WriteVertex.
    const uint32_t dimension = std::min<uint32_t>(info.dimension, 4);
    if (isByte != nullptr)
        *isByte = info.format == kFormatUNorm8;
    for (uint32_t i = 0; i < dimension; ++i)
    {
        // Copied bytewise, so the stream needs no float alignment.
        if (info.format == kFormatFloat32)
            std::memcpy(out + i, source + 4 * i, 4);
        else
            out[i] = source[i] / 255.0f;
    }
    return true;
}

uint8_t PackUnit(float value)
{
    // Adding 0.5 before truncation rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, which
    // truncates to 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Uses only the upper 3x3 part, since directions must not be translated. One factor serves all
// axes, so unit length is kept only under uniform scale.
Vector3f RotateScaled(const Matrix4x4f& m, const Vector3f& v, float inverseScale)
{
    return Vector3f((m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z) * inverseScale,
                    (m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z) * inverseScale,
                    (m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z) * inverseScale);
}

void WriteVertex(const VertexData& data, const CanvasDrawItem& item, uint32_t vertex, float inverseScale, bool linear, uint8_t* out)
{
    // Each array starts with the value used when the mesh lacks the channel: here the origin,
    // below a normal along -z and a tangent along +x.
    float position[4] = {0, 0, 0, 1};
    ReadChannel(data, kVertexChannelPosition, vertex, position, nullptr);
    const Vector3f p = item.matrix.MultiplyPoint3(Vector3f(position[0], position[1], position[2]));
    float normal[4] = {0, 0, -1, 0};
    ReadChannel(data, kVertexChannelNormal, vertex, normal, nullptr);
    const Vector3f n = RotateScaled(item.matrix, Vector3f(normal[0], normal[1], normal[2]), inverseScale);
    float tangent[4] = {1, 0, 0, -1};
    ReadChannel(data, kVertexChannelTangent, vertex, tangent, nullptr);
    const Vector3f t = RotateScaled(item.matrix, Vector3f(tangent[0], tangent[1], tangent[2]), inverseScale);
    float color[4] = {1, 1, 1, 1};
    bool byteColor = false;
    ReadChannel(data, kVertexChannelColor, vertex, color, &byteColor);
    // Only the mesh's red, green and blue are converted, before the tint is multiplied in. Alpha
    // is not a gamma-encoded value and stays as it is.
    if (linear)
        for (int i = 0; i < 3; ++i)
            color[i] = ShaderGammaToLinear(color[i]);
    const float itemColor[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    float uv0[4] = {0, 0, 0, 0};
    float uv1[4] = {0, 0, 0, 0};
    ReadChannel(data, kVertexChannelTexCoord0, vertex, uv0, nullptr);
    ReadChannel(data, kVertexChannelTexCoord1, vertex, uv1, nullptr);

    // The vertex layout is position and normal in bytes 0 to 23, colour in 24 to 27, then both
    // texture coordinates and the tangent in 28 to 59. It has to match the canvas vertex format
    // and stride.
    const float floats0[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
    std::memcpy(out, floats0, 24);
    for (int i = 0; i < 4; ++i)
        out[24 + i] = PackUnit(color[i] * itemColor[i]);
    const float floats1[8] = {uv0[0], uv0[1], uv1[0], uv1[1], t.x, t.y, t.z, tangent[3]};
    std::memcpy(out + 28, floats1, 32);
}
}

void CanvasWriteGeometry(const CanvasInstructionSet& set, uint8_t* vertices, uint32_t vertexRoom, uint16_t* indices, uint32_t indexRoom)
{
    if (vertices == nullptr || indices == nullptr || set.instructionCount == 0)
        return;
    uint32_t vertexPosition = 0;
    uint32_t indexPosition = 0;
    for (const CanvasDrawItem& item : set.drawItems)
    {
        // A skipped item does not advance the positions, so it takes no room in the buffers.
        if (item.active == 0 || item.meshData == nullptr)
            continue;
        // The first item that does not fit ends the whole write. Skipping just that item would
        // shift the ones behind it away from their expected offsets.
        if (vertexPosition + item.vertexCount > vertexRoom || indexPosition + item.indexCount > indexRoom)
            return;
        const VertexData& data = item.meshData->m_VertexData;
        const float columnLength = std::sqrt(item.matrix.Get(0, 0) * item.matrix.Get(0, 0) + item.matrix.Get(1, 0) * item.matrix.Get(1, 0) +
                                             item.matrix.Get(2, 0) * item.matrix.Get(2, 0));
        // The first column's length stands for the item's scale: a scale of 2 gives 0.5, which
        // undoes it for normals and tangents. A collapsed matrix falls back to 1 instead of
        // dividing by nearly zero.
        const float inverseScale = columnLength > 0.000001f ? 1.0f / columnLength : 1.0f;
        const uint32_t available = data.GetVertexCount();
        for (uint32_t v = 0; v < item.vertexCount; ++v)
        {
            uint8_t* out = vertices + static_cast<size_t>(vertexPosition + v) * kCanvasVertexStride;
            const uint32_t source = item.firstVertex + v;
            // A source vertex past the mesh's end is written as zeros, so the item still fills its
            // full vertex count.
            if (source < available)
                canvasgeometry::WriteVertex(data, item, source, inverseScale, set.settings.linearColorSpace, out);
            else
                std::memset(out, 0, kCanvasVertexStride);
        }
        // The mesh's indices, bounds-checked against its index data.
        const dynamic_array<uint8_t>& indexBytes = item.meshData->m_IndexBuffer;
        for (uint32_t i = 0; i < item.indexCount; ++i)
        {
            const size_t at = item.firstIndexByte + 2 * static_cast<size_t>(i);
            uint16_t index = 0;
            if (at + 2 <= indexBytes.size())
                std::memcpy(&index, indexBytes.data() + at, 2);
            // Moves the index from the mesh to the item's place, less the base vertex that the
            // draw adds back. With firstVertex 100, vertexPosition 500 and baseVertex 400, mesh
            // index 103 becomes 103 and is drawn as vertex 503. Subtracting the base is what keeps
            // values within 16 bits in a large buffer.
            indices[indexPosition + i] = static_cast<uint16_t>(index - item.firstVertex + vertexPosition - item.baseVertex);
        }
        vertexPosition += item.vertexCount;
        indexPosition += item.indexCount;
    }
}

void CanvasWriteGeometryJob(void* geometryJobData)
{
    const GeometryJobData& data = *static_cast<GeometryJobData*>(geometryJobData);
    // Sizes arrive in bytes and are passed on as whole vertices and 16-bit indices, rounded down,
    // so a partial element at the end is never written.
    CanvasWriteGeometry(*static_cast<const CanvasInstructionSet*>(data.userData), static_cast<uint8_t*>(data.vertexData),
                        data.vertexSize / kCanvasVertexStride, static_cast<uint16_t*>(data.indexData), data.indexSize / 2);
}
