/*
 * Turns a blend tree and the current parameter values into a list of weighted clips. One forward
 * pass over the nodes hands each node's weight down: an inner node computes shares for its
 * children and multiplies them by its own weight, and a leaf with weight left becomes an entry of
 * the list. The shares come from direct parameters or from one of four position-based functions,
 * which can also be called on their own. Node weights, child weights and angles live in the
 * caller's workspace and are overwritten by each evaluation, so one workspace serves one
 * evaluation at a time.
 */
#include "Runtime/Animation/Kinetra/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/FastMath.h"

namespace Kinetra
{
namespace
{
// Starting value for the search of the largest dot product; a child is picked only if its dot
// product exceeds this.
constexpr float kNoCandidate = -100000.0f;

// A float parameter's value, or false when the ID is not a parameter.
bool ReadFloatParameter(const BlendParameterBinding& binding, uint32_t id, float& value)
{
    const int32_t entry = FindIndexInIDArray(binding.m_Constant, id);
    if (entry < 0 || binding.m_Values == nullptr)
        return false;
    const ValueConstant& constant = binding.m_Constant->m_ValueArray.Get()[entry];
    // Parameters of other types are refused, not converted. On a false return the value is left as
    // the caller set it, which the direct blend relies on to read a missing parameter as 0.
    if (constant.m_Type != kValueTypeFloat || constant.m_Index >= binding.m_Values->m_FloatCount)
        return false;
    value = binding.m_Values->m_FloatValues.Get()[constant.m_Index];
    return true;
}

// The length of the entry's clip (its muscle clip's stop − start), 0 without one.
float ClipLength(const BlendClipList& clips, uint32_t index)
{
    // A leaf whose clip can't be found still counts with its weight but adds no time to the
    // duration.
    if (index >= clips.m_Count)
        return 0.0f;
    const AnimationClip* clip = clips.m_Entries[index].m_Clip;
    const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}

bool AtOrigin(const float2& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

const float2& Pair(const Blend2DData& data, uint32_t i, uint32_t j)
{
    // The stride is the number of child positions, so both indices must lie below it.
    return data.m_ChildPairVectors.Get()[i + j * data.m_ChildPositionCount];
}

float PairInverse(const Blend2DData& data, uint32_t i, uint32_t j)
{
    return data.m_ChildPairAvgMagInvs.Get()[i + j * data.m_ChildPositionCount];
}
}

void Blend1DWeights(const Blend1DData& data, float x, float* weights)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_Thresholds.Get();
    // Thresholds must be in ascending order: the clamp needs its lower bound first, and the tests
    // below look only at direct neighbours. Past either end the outermost child takes the full
    // weight.
    x = std::clamp(x, t[0], t[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
    {
        // With thresholds 0, 1, 3 and x = 2, child 0 gets 0 as threshold 1 is already passed,
        // child 1 gets (2 − 3) / (1 − 3) = 0.5 and child 2 gets (2 − 1) / (3 − 1) = 0.5. The
        // equality tests keep coinciding thresholds from dividing by zero.
        float w;
        if (x >= t[i])
        {
            if (i + 1 == n)
                w = 1.0f;
            else if (t[i + 1] < x)
                w = 0.0f;
            else
                w = t[i] == t[i + 1] ? 1.0f : (x - t[i + 1]) / (t[i] - t[i + 1]);
        }
        else
        {
            if (i == 0)
                w = 1.0f;
            else if (x < t[i - 1])
                w = 0.0f;
            else
                w = t[i] == t[i - 1] ? 1.0f : (x - t[i - 1]) / (t[i] - t[i - 1]);
        }
        weights[i] = w;
    }
}

void BlendSimpleDirectional2DWeights(const Blend2DData& data, float x, float y, float* weights)
{
    const uint32_t n = data.m_ChildPositionCount;
    const float2* p = data.m_ChildPositions.Get();
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // The origin has no direction to compare, so a child placed there takes everything, and
    // without one all children share alike.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (AtOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1, left = -1, right = -1;
    float leftDot = kNoCandidate, rightDot = kNoCandidate;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(p[i]))
        {
            // A second child at the origin ends the evaluation with all weights still 0.
            if (centre >= 0)
                return;
            centre = int32_t(i);
            continue;
        }
        const float length = Length(p[i]);
        const float ux = p[i].x / length, uy = p[i].y / length;
        // The child directions have unit length, so the largest dot product belongs to the
        // smallest angle to the blend value. The sign of the cross product below tells on which
        // side of the child the value lies, which yields the closest child on either side.
        const float d = ux * x + uy * y;
        const float side = ux * y - uy * x;
        if (side > 0.0f)
        {
            if (d > leftDot)
            {
                leftDot = d;
                left = int32_t(i);
            }
        }
        else if (d > rightDot)
        {
            rightDot = d;
            right = int32_t(i);
        }
    }
    // The share not taken by the two direction children. It stays 1 if children were found on one
    // side only, and then goes wholly to the centre or evenly to all.
    float g = 1.0f;
    if (left >= 0 && right >= 0)
    {
        const float2& a = p[left];
        const float2& b = p[right];
        // Solves value = wa · a + wb · b. With a = (1, 0), b = (0, 1) and value (0.25, 0.5), wa is
        // 0.25, wb is 0.5 and 0.25 is left for the centre.
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        g = 1.0f - wa - wb;
        // The value lies beyond the line through both children, so they share the whole weight in
        // proportion: value (3, 1) in the same example gives 3 and 1, scaled to 0.75 and 0.25.
        if (g < 0.0f)
        {
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
            g = 0.0f;
        }
        else if (g > 1.0f)
        {
            g = 1.0f;
            wa = wb = 0.0f;
        }
        weights[left] = wa;
        weights[right] = wb;
    }
    if (centre >= 0)
        weights[centre] += g;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += g / float(n);
}

// A freeform blend's weights: each child's is the least of its start and what each neighbour
// leaves it (nothing once one leaves nothing), and the weights are then normalized; degenerate
// positions can leave every weight 0, and then the children share alike.
template<class Start, class Left>
void FreeformWeights(const Blend2DData& data, float* weights, Start start, Left left)
{
    const uint32_t n = data.m_ChildPositionCount;
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = start(i);
        const MotionNeighborList& neighbors = data.m_ChildNeighborLists.Get()[i];
        for (uint32_t k = 0; k < neighbors.m_Count; ++k)
        {
            const float h = left(i, neighbors.m_Neighbors.Get()[k]);
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            // The minimum can only lower the start value, and an infinite result from a neighbour
            // leaves it unchanged.
            w = std::min(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
}

void BlendFreeformDirectional2DWeights(const Blend2DData& data, float x, float y, float* weights, float* angles)
{
    // The angles array is scratch space for one float per child. It is filled completely before
    // the weighting starts, because a child's weight may read the angle of its neighbour too.
    const uint32_t n = data.m_ChildPositionCount;
    const float2* p = data.m_ChildPositions.Get();
    const float* magnitude = data.m_ChildMagnitudes.Get();
    const bool origin = x == 0.0f && y == 0.0f;
    const float f = std::sqrt(x * x + y * y);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (origin || AtOrigin(p[i]))
            angles[i] = 0.0f;
        else
        {
            // Rounding can push the quotient slightly past ±1, where the arc cosine would give
            // NaN.
            const float cosine = std::clamp((p[i].x * x + p[i].y * y) / (f * Length(p[i])), -1.0f, 1.0f);
            const float angle = std::acos(cosine);
            // The arc cosine loses the direction of turn; a negative cross product means the value
            // lies clockwise from the child.
            angles[i] = p[i].x * y - p[i].y * x < 0.0f ? -angle : angle;
        }
    }
    // The start value falls with the angle to the child: 1 in its direction, 0.5 at a right angle,
    // 0 opposite to it.
    FreeformWeights(
        data, weights, [&](uint32_t i) { return 1.0f - std::fabs(angles[i]) / kPi; },
        [&](uint32_t i, uint32_t j) {
            // The y part of a pair vector is weighed against the difference in magnitude, the x
            // part against the angle. A child at the origin has no angle of its own, so the angle
            // of the other child of the pair stands in. A value that coincides with child i has no
            // difference in either part, so the neighbour leaves it the full 1.
            const float delta = f - magnitude[i];
            float c = Pair(data, i, j).x;
            const float d = Pair(data, i, j).y;
            float g = angles[i];
            if (AtOrigin(p[i]))
                c = angles[j];
            else if (AtOrigin(p[j]))
                c = angles[i];
            else if (c == 0.0f || origin)
                g = c;
            return 1.0f - (d * delta * PairInverse(data, i, j) + c * g) / (d * d + c * c);
        });
}

void BlendFreeformCartesian2DWeights(const Blend2DData& data, float x, float y, float* weights)
{
    const float2* p = data.m_ChildPositions.Get();
    FreeformWeights(
        data, weights, [](uint32_t) { return 1.0f; },
        [&](uint32_t i, uint32_t j) {
            // A child is no neighbour of its own.
            if (j == i)
                return std::numeric_limits<float>::infinity();
            // Projects the offset from child i onto the pair vector. With a stored pair (2, 0) and
            // inverse 0.25, a value one unit along x from child i leaves 1 − 1 · 2 · 0.25 = 0.5.
            const float2& pair = Pair(data, i, j);
            return 1.0f - ((x - p[i].x) * pair.x + (y - p[i].y) * pair.y) * PairInverse(data, i, j);
        });
}

void ComputeBlendNodeChildWeights(const BlendNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    // Missing blend data or another node kind leaves the weights untouched, so the caller has to
    // clear them first.
    switch (node.m_BlendType)
    {
        case kBlend1D:
            if (const Blend1DData* data = node.m_Blend1D.Get())
                Blend1DWeights(*data, x, weights);
            break;
        case kBlendSimpleDirectional2D:
            if (const Blend2DData* data = node.m_Blend2D.Get())
                BlendSimpleDirectional2DWeights(*data, x, y, weights);
            break;
        case kBlendFreeformDirectional2D:
            // The workspace's point buffer is reused as the float array of angles.
            if (const Blend2DData* data = node.m_Blend2D.Get())
                BlendFreeformDirectional2DWeights(*data, x, y, weights, reinterpret_cast<float*>(workspace.m_Points));
            break;
        case kBlendFreeformCartesian2D:
            if (const Blend2DData* data = node.m_Blend2D.Get())
                BlendFreeformCartesian2DWeights(*data, x, y, weights);
            break;
        default: break;
    }
}

void EvaluateBlendTree(const BlendTreeConstant& tree, BlendTreeWorkspace& workspace, const BlendClipList& clips)
{
    BlendLeafList& list = workspace.m_LeafList;
    // Clearing all entries first ends the list wherever writing stops. A list filled to capacity
    // has no end marker, so readers must also stop at the capacity.
    for (uint32_t i = 0; i < list.m_Capacity; ++i)
        list.m_Leaves[i].m_ClipIndex = -1;
    list.m_Duration = 0.0f;
    if (tree.m_NodeCount == 0 || list.m_Capacity == 0)
    {
        list.m_Duration = 1.0f;
        return;
    }
    float* nodeWeight = workspace.m_NodeWeights;
    float* childWeight = workspace.m_ChildWeights;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        nodeWeight[i] = 0.0f;
    nodeWeight[0] = 1.0f;
    uint32_t leafCounter = 0, written = 0;
    float sum = 0.0f;
    // Works in one pass because parents precede their children: a node's weight is final by the
    // time it is reached.
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendNodeConstant& node = tree.Node(i);
        if (node.m_ClipIndex != kNoClip)
        {
            const float weight = nodeWeight[i];
            // Leaves without weight, or past the capacity, are dropped from the duration and the
            // weight sum as well as from the list.
            if (weight > 0.0f && written < list.m_Capacity)
            {
                BlendLeaf& leaf = list.m_Leaves[written++];
                // The time scale is the inverse of the duration factor, so a factor of 2 plays at
                // 0.5; a factor of 0 falls back to 1 instead of dividing by zero.
                leaf = BlendLeaf{weight, int32_t(node.m_ClipIndex), node.m_DurationFactor != 0.0f ? 1.0f / node.m_DurationFactor : 1.0f, node.m_Mirror,
                                 node.m_CycleOffset, int32_t(leafCounter)};
                // A negative factor still counts as positive time: a 2 second clip with factor
                // −0.5 and weight 0.5 adds 0.5 seconds.
                list.m_Duration += std::fabs(ClipLength(clips, node.m_ClipIndex) * node.m_DurationFactor) * weight;
                sum += weight;
            }
            // Skipped leaves are counted too, so a leaf keeps the same number whatever the weights
            // are.
            ++leafCounter;
            continue;
        }
        const uint32_t children = node.m_ChildCount;
        if (children == 0)
            continue;
        const uint32_t* childIndices = node.m_ChildIndices.Get();
        if (node.m_BlendType == kBlendDirect)
        {
            const BlendDirectData* direct = node.m_BlendDirect.Get();
            float raw = 0.0f;
            for (uint32_t j = 0; j < children; ++j)
            {
                float value = 0.0f;
                const uint32_t id = direct != nullptr && j < direct->m_ChildParameterCount ? direct->m_ChildParameterIDs.Get()[j] : kNoParameter;
                if (id != kNoParameter)
                    ReadFloatParameter(workspace.m_Parameters, id, value);
                raw += value;
                childWeight[j] = std::max(value, 0.0f);
            }
            // Only sums above 1 are scaled down: values 1 and 3 become 0.25 and 0.75, while 0.2
            // and 0.3 stay as they are.
            if (direct != nullptr && direct->m_NormalizeBlendValues && raw > 1.0f)
                for (uint32_t j = 0; j < children; ++j)
                    childWeight[j] /= raw;
        }
        else
        {
            float x = 0.0f, y = 0.0f;
            const bool needsY = node.m_BlendType != kBlend1D;
            const bool found = ReadFloatParameter(workspace.m_Parameters, node.m_BlendParameterID, x) &&
                               (!needsY || ReadFloatParameter(workspace.m_Parameters, node.m_BlendParameterYID, y));
            // A node whose parameter is missing gives its children nothing.
            for (uint32_t j = 0; j < children; ++j)
                childWeight[j] = 0.0f;
            if (found)
                ComputeBlendNodeChildWeights(node, workspace, childWeight, x, y);
        }
        // The child weight buffer is shared by all nodes, so it is consumed here before the next
        // node refills it. The product is assigned, not added, which relies on each child having a
        // single parent.
        for (uint32_t j = 0; j < children; ++j)
            nodeWeight[childIndices[j]] = childWeight[j] * nodeWeight[i];
    }
    // Makes the duration a weighted mean when the leaves don't add up to 1: a lone 2 second leaf
    // of weight 0.5 has added 1 second, and 1 / 0.5 restores 2. With no weight at all the duration
    // is 1, so it isn't left at 0.
    if (sum != 0.0f && sum < 1.0f)
        list.m_Duration /= sum;
    else if (sum == 0.0f)
        list.m_Duration = 1.0f;
}
}
