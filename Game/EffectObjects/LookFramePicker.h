// A combiner that shows one cell of a square grid of UV sets of its mesh, picked from the
// direction in which an observed object lies in its own space, easing from cell to cell; an
// observer behind the mesh sends it back to the centre cell.
#pragma once

#include <cstdint>

#include "Game/EffectObjects/MeshGroupCombiner.h"

class LookFramePicker : public MeshGroupCombiner
{
    VORNA_CLASS(LookFramePicker, MeshGroupCombiner)
public:
    static constexpr float kMaxEdgeMargin = 0.3f;
    // A new goal starts this share of the way in, so the picture answers at once.
    static constexpr float kHeadStart = 0.1f;

    void Construct();
    void Start();
    void Update();
    void SetObserved(VornaEngine::Transform* transform);
    void FollowPosition(const VornaEngine::Vector3& position);

    int32_t gridSize;
    float edgeMargin;
    float transitionTime;
    Managed::Ref<VornaEngine::Transform> observed;
    int32_t currentX, currentY;
    int32_t startX, startY;
    int32_t goalX, goalY;
    float horizontalMin, horizontalMax;
    float verticalMin, verticalMax;
    float transitionProgress;
    float transitionElapsed;
    float transitionLength;
    bool tracking;
    bool transitioning;
    VornaEngine::Vector3 lastObservedPosition;

private:
    void BeginTransition(int32_t x, int32_t y, float elapsed);
};
