/*
 * Writes and reads cooked meshes as a fixed header followed by one payload, and builds the physics
 * meshes from what was read. Writer and reader both take the payload size from CookedPayloadSize,
 * so the same limits hold on either side. The reader settles the header, then collects the whole
 * payload, and only then decodes it, checking points and indices as it goes. The create methods
 * make and register a mesh only after that has succeeded.
 */
#include "Platform/PhysX/PxCookedMeshFormat.h"

#include <algorithm>
#include <cstring>

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
namespace
{
constexpr uint8_t kCookedMagic[4] = {'V', 'P', 'X', 'M'};

using CookedBytes = std::vector<uint8_t, PxAllocator<uint8_t>>;

void CookedPutU32(CookedBytes& bytes, PxU32 value)
{
    // Shifting fixes the byte order whatever the host's: 0x00010203 is stored as 03 02 01 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

PxU32 CookedGetU32(const uint8_t* at)
{
    return PxU32(at[0]) | PxU32(at[1]) << 8 | PxU32(at[2]) << 16 | PxU32(at[3]) << 24;
}

PxU32 CookedFloatBits(float value)
{
    PxU32 bits;
    // Copying the bytes carries the float's exact bit pattern, where a cast would convert the
    // value.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float CookedBitsFloat(PxU32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The payload size of the counts, or 0 when they lie outside the format's limits.
uint64_t CookedPayloadSize(PxU32 kind, PxU32 pointCount, PxU32 triangleCount)
{
    if (kind == kPxCookedConvex)
        return pointCount >= 1 && pointCount <= kPxCookedMaxConvexVertices && triangleCount == 0 ? uint64_t(pointCount) * 12 : 0;
    // A point takes 12 bytes; a triangle takes 10, three 2-byte indices and a 4-byte remap entry.
    // Four points and two triangles make 68.
    if (kind == kPxCookedTriangleMesh)
        return pointCount >= 1 && pointCount <= kPxCookedMaxTriangleVertices && triangleCount >= 1 && triangleCount <= kPxCookedMaxTriangles
                   ? uint64_t(pointCount) * 12 + uint64_t(triangleCount) * 10
                   : 0;
    return 0;
}

// Always returns false, so that a caller can report and fail in one return statement.
bool CookedRefuse(const char* operation, const char* why)
{
    PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: %s", operation, why);
    return false;
}
}

bool PxWriteCookedMesh(PxOutputStream& stream, PxCookedKind kind, const PxVec3* points, PxU32 pointCount, const PxU16* triangles,
                       const PxU32* remap, PxU32 triangleCount)
{
    // Any other kind writes no triangles whatever count is passed, so triangles and remap are then
    // not touched.
    const PxU32 written = kind == kPxCookedTriangleMesh ? triangleCount : 0;
    const uint64_t payload = CookedPayloadSize(kind, pointCount, written);
    if (payload == 0)
        return false;
    CookedBytes bytes(kCookedMagic, kCookedMagic + 4);
    bytes.reserve(kPxCookedHeaderSize + payload);
    // The reader picks these fields up at offsets 4 to 24 in this order; six values after the
    // 4-byte magic fill the 28-byte header.
    for (PxU32 value : {kPxCookedVersion, PxU32(kind), pointCount, written, 0u, PxU32(payload)})
        CookedPutU32(bytes, value);
    for (PxU32 i = 0; i < pointCount; ++i)
        for (float coordinate : {points[i].x, points[i].y, points[i].z})
            CookedPutU32(bytes, CookedFloatBits(coordinate));
    for (PxU32 i = 0; i < written * 3; ++i)
        bytes.insert(bytes.end(), {uint8_t(triangles[i]), uint8_t(triangles[i] >> 8)});
    for (PxU32 i = 0; i < written; ++i)
        CookedPutU32(bytes, remap[i]);
    // Everything goes out in a single write, and a partial one counts as failure.
    return stream.write(bytes.data(), PxU32(bytes.size())) == bytes.size();
}

bool PxReadCookedMesh(PxInputStream& stream, PxCookedKind kind, PxCookedMeshContent& content, const char* operation)
{
    uint8_t header[kPxCookedHeaderSize];
    if (stream.read(header, kPxCookedHeaderSize) != kPxCookedHeaderSize)
        return CookedRefuse(operation, "the cooked data is shorter than its header");
    if (std::memcmp(header, kCookedMagic, 4) != 0)
        return CookedRefuse(operation, "the data is not a cooked mesh");
    if (CookedGetU32(header + 4) != kPxCookedVersion)
        return CookedRefuse(operation, "the cooked mesh has another version");
    if (CookedGetU32(header + 8) != PxU32(kind))
        return CookedRefuse(operation, "the cooked mesh is of another kind");
    const PxU32 pointCount = CookedGetU32(header + 12);
    const PxU32 triangleCount = CookedGetU32(header + 16);
    const uint64_t payload = CookedPayloadSize(kind, pointCount, triangleCount);
    // The size is worked out again from the counts and must match the stored one exactly; the
    // decoding below relies on it.
    if (payload == 0 || CookedGetU32(header + 20) != 0 || CookedGetU32(header + 24) != payload)
        return CookedRefuse(operation, "the cooked mesh's counts, flags or size are out of range");
    // Read in pieces: the memory grows with the bytes that are there, not with what the header claims.
    CookedBytes bytes;
    constexpr uint64_t kPiece = 65536;
    while (bytes.size() < payload)
    {
        const size_t at = bytes.size();
        // A payload of 150000 bytes arrives as 65536, 65536 and 18928. If the stream ends early,
        // no more than one piece has been added beyond what was read.
        const PxU32 piece = PxU32(std::min<uint64_t>(kPiece, payload - at));
        bytes.resize(at + piece);
        if (stream.read(bytes.data() + at, piece) != piece)
            return CookedRefuse(operation, "the cooked data is shorter than its counts");
    }
    // This cursor needs no bounds checks, since the three loops together consume exactly the
    // payload size. A refusal along the way leaves content partly filled.
    const uint8_t* at = bytes.data();
    content.points.resize(pointCount);
    for (PxVec3& point : content.points)
    {
        point = PxVec3(CookedBitsFloat(CookedGetU32(at)), CookedBitsFloat(CookedGetU32(at + 4)), CookedBitsFloat(CookedGetU32(at + 8)));
        at += 12;
        if (!point.isFinite())
            return CookedRefuse(operation, "the cooked mesh has a point that is not finite");
    }
    // For a convex mesh the count is 0, so this loop and the remap loop do nothing.
    content.triangles.resize(size_t(triangleCount) * 3);
    for (PxU16& index : content.triangles)
    {
        index = PxU16(at[0] | at[1] << 8);
        at += 2;
        if (index >= pointCount)
            return CookedRefuse(operation, "the cooked mesh names a point beyond its points");
    }
    content.remap.resize(triangleCount);
    for (PxU32& source : content.remap)
    {
        source = CookedGetU32(at);
        at += 4;
    }
    return true;
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    PxCookedMeshContent content;
    if (!PxReadCookedMesh(stream, kPxCookedConvex, content, "PxPhysics::createConvexMesh"))
        return nullptr;
    // The points are moved out, so content must not be used afterwards.
    PxConvexMesh* mesh = PxNew<PxConvexMesh>("PxConvexMesh", *this, std::move(content.points));
    m_Meshes.push_back(mesh);
    return mesh;
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    PxCookedMeshContent content;
    if (!PxReadCookedMesh(stream, kPxCookedTriangleMesh, content, "PxPhysics::createTriangleMesh"))
        return nullptr;
    PxTriangleMesh* mesh =
        PxNew<PxTriangleMesh>("PxTriangleMesh", *this, std::move(content.points), std::move(content.triangles), std::move(content.remap));
    m_Meshes.push_back(mesh);
    return mesh;
}
}
