// One drawn (render node, material slot) pair of a camera render, with everything the passes'
// sorts compare so that they read node data only for node-level keys.
#pragma once

#include <cstdint>

class Shader;

struct RenderSortRecord
{
    // The replacement shader when the culling result has one, else the material's.
    const Shader* shader;
    int32_t materialInstanceID;
    uint32_t nodeIndex;
    int16_t renderQueue;
    uint16_t subMeshIndex;
    // The replacement's sub-shader, else -1 (the forward loop fills it in).
    int16_t subShaderIndex;
    uint16_t materialIndex;
    // Negative squared distance (or view-space z) minus the node's sorting fudge.
    float sortDistance;
    float viewDepth;
    // (mesh key << 16) | sub-mesh index.
    uint32_t batchKey;
};

enum : int32_t
{
    kQueueLastOpaque = 2500,
    kQueueFirstTransparent = 2501,
    kQueueTransparentEnd = 5000,
};
