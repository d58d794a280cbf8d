// A combiner that at start-up scatters copies of one or two prefabs on a ring about its origin,
// with random radius, rotation and scale, and merges them into one mesh on one new child object
// drawn with the first prefab's material.
#pragma once

#include <cstdint>

#include "Game/EffectObjects/MeshGroupCombiner.h"

class RingMeshBuilder : public MeshGroupCombiner
{
    VORNA_CLASS(RingMeshBuilder, MeshGroupCombiner)
public:
    static constexpr int32_t kSecondaryFrom = 70;
    static constexpr int32_t kScaledUpTo = 74;

    void Construct();
    void Start();

    Managed::Ref<VornaEngine::GameObject> primaryPrefab;
    Managed::Ref<VornaEngine::GameObject> secondaryPrefab;
    float maxScale;
    int32_t pieceCount;
    float ringRadius;
    float radiusJitter;

    static inline Managed::Ref<VornaEngine::GameObject> s_RingObject;

private:
    void PlacePiece(int32_t index);
};
