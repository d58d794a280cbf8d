// The GI fixture's receivers: each system is a floor and a wall standing on the floor's far edge,
// facing it, one quad each with lightmap coordinates spanning it (UV channels 1 and 2). In the
// system's lightmap rectangle the floor takes the lower half, the wall the upper half. The
// system's GI points come from those lightmap coordinates: one per texel of the rectangle whose
// centre lies on a triangle, at the position and with the normal found there.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/GIKit/EnlightenData.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

namespace gifixture
{
enum : int32_t
{
    kFloorReceiver = 0,
    kWallReceiver = 1,
    kReceiverCount = 2,
};
// Floor width and depth, and wall height (metres); the systems stand side by side this far apart.
inline constexpr float kReceiverWidth = 4.0f;
inline constexpr float kReceiverDepth = 2.0f;
inline constexpr float kSystemSpacing = 6.0f;

struct ReceiverQuad
{
    Vector3f positions[4];
    Vector3f normal;
    Vector2f lightmapUVs[4];
    // The quad's place in its system's lightmap rectangle: scale, offset.
    Vector4f stInSystem;
};
inline constexpr int32_t kReceiverTriangles[6] = {0, 3, 2, 0, 2, 1};

ReceiverQuad GetReceiverQuad(int32_t system, int32_t receiver);
void BuildReceiverMesh(const ReceiverQuad& quad, Mesh& mesh);

// The points of a size x size rectangle, and per texel (rows from the bottom) the index of its
// point or kNoPoint; each point's receiver goes into receivers.
void FindReceiverPoints(int32_t system, int32_t size, std::vector<Enlighten::InputPoint>& points, std::vector<uint32_t>& texelPoints,
                        std::vector<uint32_t>& receivers);
} // namespace gifixture
