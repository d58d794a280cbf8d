/*
 * Recomputes one node's place on the curve from its transform and its neighbours. UpdateNode finds
 * the neighbours in the builder's array, extends the running distance, then has UpdateSamples
 * refill the arc-length table and UpdateTangents set the handles. A node reads its predecessor's
 * stored distance and localPosition, so nodes have to be updated in ascending index order.
 */
#include "Game/StockScripts/SplineMeshNode.h"

#include "Game/GameClasses.h"
#include "Game/StockScripts/SplineMeshBuilder.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"

using VornaEngine::Vector3;

namespace
{
// With both handles a third of the chord long and lying on it, a cubic Bézier runs straight at an
// even speed.
constexpr float kThird = 0.333f;
constexpr float kForwardHandle = 0.4f;
constexpr float kOppositeHandle = 0.99f;
}

// Sizes the four tables once; UpdateSamples writes into them without allocating, so this has to
// run before UpdateNode.
void SplineMeshNode::Construct()
{
    tangentMode = kTangentsAlongForward;
    samplePoints = System::Array::NewOf<Vector3>(kSampleCount);
    sampleArcLengths = System::Array::NewOf<float>(kSampleCount);
    sampleSlopes = System::Array::NewOf<float>(kSampleCount);
    sampleParams = System::Array::NewOf<float>(kSampleCount);
}

void SplineMeshNode::UpdateNode(SplineMeshBuilder* builder, int32_t nodeIndex)
{
    owner = builder;
    index = nodeIndex;
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    Managed::Ref<VornaEngine::Transform> space = builder->GetTransform();
    up = own->GetUpAxis();
    localPosition = space->InverseTransformPoint(own->GetPosition());

    System::Array& nodes = *builder->nodes;
    const int32_t count = nodes.GetLength();
    SplineMeshNode* previous = index >= 1 ? SplineMeshBuilder::NodeAt(nodes, index - 1) : nullptr;
    SplineMeshNode* next = index < count - 1 ? SplineMeshBuilder::NodeAt(nodes, index + 1) : nullptr;
    // The last node of a closed loop continues to node 1, not node 0: with five nodes, index 4
    // takes node 1 as its next.
    if (builder->closedLoop && index == count - 1)
        next = SplineMeshBuilder::NodeAt(nodes, 1);
    // Adds to the predecessor's stored total, which must already be current; a node without a
    // predecessor starts at 0.
    distance = VornaEngine::Object::OperatorBool(previous) ? previous->distance + SplineMeshBuilder::SegmentLength(previous, this) : 0.0f;
    if (VornaEngine::Object::OperatorBool(next))
        UpdateSamples(*next);
    // Read from the neighbour's transform because its localPosition is refreshed only by its own
    // UpdateNode. The zero fallback is not used, since UpdateTangents then gets a null next.
    const Vector3 nextPosition = VornaEngine::Object::OperatorBool(next) ? space->InverseTransformPoint(next->GetTransform()->GetPosition()) : Vector3::GetZero();
    // A neighbour that fails OperatorBool becomes a plain null here, because UpdateTangents
    // compares raw pointers.
    UpdateTangents(VornaEngine::Object::OperatorBool(previous) ? previous : nullptr, VornaEngine::Object::OperatorBool(next) ? next : nullptr, nextPosition);
    // Keeps the two handles from coinciding: when both are zero, outTangent becomes (0.001, 0, 0).
    if (Vector3::MagnitudeOf(Vector3::Subtract(outTangent, inTangent)) < 0.01f)
        outTangent.x += 0.001f;
}

void SplineMeshNode::UpdateSamples(SplineMeshNode& next)
{
    // Ten samples bound nine intervals, so t runs 0, 1/9, 2/9 and so on to 1.
    const float step = 1.0f / float(kSampleCount - 1);
    for (int32_t k = 0; k < kSampleCount; ++k)
        samplePoints->At<Vector3>(k) = SplineMeshBuilder::PointOnSegment(this, &next, float(k) * step, 0.0f, 0.0f);
    sampleArcLengths->At<float>(0) = 0.0f;
    for (int32_t k = 1; k < kSampleCount; ++k)
    {
        sampleArcLengths->At<float>(k) =
            sampleArcLengths->At<float>(k - 1) + Vector3::DistanceBetween(samplePoints->At<Vector3>(k - 1), samplePoints->At<Vector3>(k));
        sampleParams->At<float>(k) = float(k) * step;
    }
    // Taken before the loop, which divides the last entry as well and turns it into 1.
    const float total = sampleArcLengths->At<float>(kSampleCount - 1);
    for (int32_t k = 1; k < kSampleCount; ++k)
        sampleArcLengths->At<float>(k) /= total;
    // Change of t per unit of normalised length: an interval from 0.2 to 0.3 gives 0.111 / 0.1,
    // about 1.11, so length 0.25 lies 0.05 * 1.11 past that interval's sampleParams entry. The
    // last slot starts no interval and is not written.
    for (int32_t k = 0; k < kSampleCount - 1; ++k)
        sampleSlopes->At<float>(k) = step / (sampleArcLengths->At<float>(k + 1) - sampleArcLengths->At<float>(k));
}

// Handles are offsets from the node, not points. A missing neighbour zeroes its handle in the
// third mode, but leaves it unchanged in the forward mode.
void SplineMeshNode::UpdateTangents(SplineMeshNode* previous, SplineMeshNode* next, const Vector3& nextPosition)
{
    switch (tangentMode)
    {
        case kTangentsThirdToNeighbours:
            inTangent = previous != nullptr ? Vector3::MultiplyByScalar(Vector3::Subtract(previous->localPosition, localPosition), kThird) : Vector3::GetZero();
            outTangent = next != nullptr ? Vector3::MultiplyByScalar(Vector3::Subtract(nextPosition, localPosition), kThird) : Vector3::GetZero();
            break;
        case kTangentsAlongForward:
        {
            Managed::Ref<VornaEngine::Transform> own = GetTransform();
            // At a local z scale of 1, a next node 10 units away gives an outTangent of 4 units; a
            // larger z scale lengthens both handles.
            const Vector3 handle = Vector3::MultiplyByScalar(own->GetForwardAxis(), own->GetLocalScale().z * kForwardHandle);
            if (previous != nullptr)
                inTangent = Vector3::MultiplyByScalar(handle, -Vector3::DistanceBetween(localPosition, previous->localPosition));
            if (next != nullptr)
                outTangent = Vector3::MultiplyByScalar(handle, Vector3::DistanceBetween(localPosition, nextPosition));
            break;
        }
        case kTangentsSmooth:
            if (previous != nullptr && next != nullptr)
            {
                // Both handles blend the same two chords, with the signs reversed for the incoming
                // one, so the curve passes through the node without a kink.
                const Vector3 fromPrevious = Vector3::MultiplyByScalar(Vector3::Subtract(localPosition, previous->localPosition), kThird);
                const Vector3 toNext = Vector3::MultiplyByScalar(Vector3::Subtract(nextPosition, localPosition), kThird);
                outTangent = Vector3::Slerp(fromPrevious, toNext, 0.5f);
                inTangent = Vector3::Slerp(Vector3::Negate(fromPrevious), Vector3::Negate(toNext), 0.5f);
            }
            else if (next != nullptr)
            {
                // An end node mirrors its only handle: a next node 10 units away gives 3.33 units
                // out and about 3.30 the opposite way.
                outTangent = Vector3::MultiplyByScalar(Vector3::Subtract(nextPosition, localPosition), kThird);
                inTangent = Vector3::MultiplyByScalar(outTangent, -kOppositeHandle);
            }
            else if (previous != nullptr)
            {
                inTangent = Vector3::MultiplyByScalar(Vector3::Subtract(previous->localPosition, localPosition), kThird);
                outTangent = Vector3::MultiplyByScalar(inTangent, -kOppositeHandle);
            }
            break;
        default:
            // Edited by hand: left as they are.
            break;
    }
}

VORNA_CLASS_BEGIN(SplineMeshNode, "", "SplineMeshNode", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(owner);
    VORNA_FIELD(index);
    VORNA_FIELD(tangentMode).Public();
    VORNA_FIELD(localPosition);
    VORNA_FIELD(up);
    VORNA_FIELD(inTangent).Public();
    VORNA_FIELD(outTangent).Public();
    VORNA_FIELD(distance);
    VORNA_FIELD(normalizedDistance);
    VORNA_FIELD(samplePoints);
    VORNA_FIELD(sampleArcLengths);
    VORNA_FIELD(sampleSlopes);
    VORNA_FIELD(sampleParams);
    VORNA_FIELD(useScale).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(UpdateNode);
VORNA_CLASS_END
