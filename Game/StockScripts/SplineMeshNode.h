// One node of a spline mesh builder's curve, on a child object of the builder: its position in the
// builder's space, its two tangent handles (smooth, along the node's forward axis, a third toward
// each neighbour, or as edited), its distance along the spline and a ten-sample arc-length table
// of the segment that starts at it, by which the builder places vertices at even distances.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
}
class SplineMeshBuilder;

class SplineMeshNode : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SplineMeshNode, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSampleCount = 10;
    enum TangentMode
    {
        kTangentsSmooth = 0,
        kTangentsAlongForward = 1,
        kTangentsThirdToNeighbours = 4,
    };

    void Construct();
    virtual void UpdateNode(SplineMeshBuilder* builder, int32_t nodeIndex);

    Managed::Ref<SplineMeshBuilder> owner;
    int32_t index;
    int32_t tangentMode;
    VornaEngine::Vector3 localPosition;
    VornaEngine::Vector3 up;
    VornaEngine::Vector3 inTangent;
    VornaEngine::Vector3 outTangent;
    float distance;
    float normalizedDistance;
    Managed::Ref<System::Array> samplePoints;
    Managed::Ref<System::Array> sampleArcLengths;
    Managed::Ref<System::Array> sampleSlopes;
    Managed::Ref<System::Array> sampleParams;
    bool useScale;

private:
    void UpdateSamples(SplineMeshNode& next);
    void UpdateTangents(SplineMeshNode* previous, SplineMeshNode* next, const VornaEngine::Vector3& nextPosition);
};
