// Blend trees as the state machines ask them: the weighted leaves of every node kind for the
// parameter values, with time scales from the duration factors, and the weighted duration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"

namespace BlendTreeTests
{
using namespace Kinetra;

// A leaf expected in the result. Leaves of weight 0 are not listed, so a case names just those
// that play.
struct ExpectedLeaf
{
    int32_t clip;
    float weight;
};

struct Value
{
    const char* name;
    float value;
};

// A node that plays one clip. The factor scales the clip's length in the blended duration: factor
// 0.5 on a clip of length 2 counts as 1.
BlendNodeDescription Leaf(uint32_t clip, float factor = 1.0f)
{
    BlendNodeDescription leaf;
    leaf.clipIndex = clip;
    leaf.durationFactor = factor;
    return leaf;
}

// A blending node. Children are node indices within the tree, not clip indices, and a null
// parameter name becomes kNoParameter.
BlendNodeDescription Inner(uint32_t type, const char* x, const char* y, std::vector<uint32_t> children)
{
    BlendNodeDescription node;
    node.type = type;
    node.parameterX = x != nullptr ? ControllerNameHash(x) : kNoParameter;
    node.parameterY = y != nullptr ? ControllerNameHash(y) : kNoParameter;
    node.children = std::move(children);
    return node;
}

// A root over leaves 1.. of the clips given, in order.
BlendTreeDescription Tree(BlendNodeDescription root, const std::vector<uint32_t>& clips)
{
    // The root takes node 0, so the leaf for clips[i] is node i + 1; the children lists in the
    // helpers below count from 1 for that reason.
    BlendTreeDescription tree;
    tree.nodes.push_back(std::move(root));
    for (uint32_t clip : clips)
        tree.nodes.push_back(Leaf(clip));
    return tree;
}

// Thresholds pair with the three children by position, so the list needs three values.
BlendTreeDescription OneD(std::vector<float> thresholds)
{
    BlendNodeDescription root = Inner(kBlend1D, "X", nullptr, {1, 2, 3});
    root.thresholds = std::move(thresholds);
    return Tree(root, {0, 1, 2});
}

// Makes one leaf per position, with clip i at position i.
BlendTreeDescription Simple2D(std::vector<float2> positions)
{
    BlendNodeDescription root = Inner(kBlendSimpleDirectional2D, "X", "Y", {});
    std::vector<uint32_t> clips;
    for (uint32_t i = 0; i < positions.size(); ++i)
    {
        root.children.push_back(i + 1);
        clips.push_back(i);
    }
    // Moved after the loop, which still reads the size of the list.
    root.positions = std::move(positions);
    return Tree(root, clips);
}

// Child 1 is weighted by parameter A and child 2 by B, paired by position.
BlendTreeDescription Direct(bool normalize)
{
    BlendNodeDescription root = Inner(kBlendDirect, nullptr, nullptr, {1, 2});
    root.directParameters = {ControllerNameHash("A"), ControllerNameHash("B")};
    root.normalizeBlendValues = normalize;
    return Tree(root, {0, 1});
}

// Holds three clips of known length and a separate controller that supplies just the parameters.
// Evaluate builds the tree under test and binds it to those parameters, so one set of values
// serves every tree.
class BlendTreeTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        // Clip lengths 2, 1 and 4.
        const float lengths[] = {2.0f, 1.0f, 4.0f};
        for (float length : lengths)
        {
            AnimationClip& clip = MakeGenericClip("Clip", [length](AnimationClip& c) {
                Vector3Curve& record = c.m_PositionCurves.emplace_back();
                record.path = "A";
                record.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
                // The last key's time gives the clip its length; the moving curve itself is never
                // sampled here.
                record.curve.AddKey(KeyframeTpl<Vector3f>(length, Vector3f(1, 0, 0)));
            });
            AnimationSetClipEntry entry;
            entry.m_Clip = &clip;
            // The place in this list is the clip index that leaves refer to: 0 has length 2, 1 has
            // length 1 and 2 has length 4.
            m_Entries.push_back(entry);
        }
        ControllerDescription parameters;
        for (const char* name : {"X", "Y", "A", "B"})
            parameters.parameters.push_back(ParameterDescription{name, kValueTypeFloat});
        m_Parameters = BuildControllerConstant(parameters, m_Memory);
        m_Values = CreateValueArray(*m_Parameters->m_Parameters, m_Memory);
    }

    // Looks the name up by hash, then follows the entry's index into the float array. The name has
    // to be one of the four declared in SetUp, as the lookup's result is used unchecked.
    void Set(const char* name, float value)
    {
        const int32_t entry = FindIndexInIDArray(m_Parameters->m_Parameters.Get(), ControllerNameHash(name));
        m_Values->m_FloatValues.Get()[m_Parameters->m_Parameters->m_ValueArray.Get()[entry].m_Index] = value;
    }

    // The leaves (ended by −1) and the duration of one evaluation.
    std::vector<BlendLeaf> Evaluate(const BlendTreeDescription& description, float& duration)
    {
        BlendTreeConstant* tree = nullptr;
        {
            // A tree constant is built as part of a controller, so the description is wrapped in
            // one state of one machine. The descriptions end with this block; the built tree lives
            // on in m_Memory.
            StateDescription state;
            state.name = "S";
            state.blendTreeIndices = {0};
            state.trees = {description};
            ControllerDescription controller;
            controller.stateMachines.push_back(Machine({state}));
            tree = const_cast<BlendTreeConstant*>(BuildControllerConstant(controller, m_Memory)->StateMachine(0).State(0).BlendTree(0));
        }
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspaces(1, tree->m_NodeCount, m_Allocator);
        // The wrapping controller declares no parameters. The tree finds its values by name hash
        // in the fixture's controller, which is why Set has to come before Evaluate.
        workspace->m_Parameters = BlendParameterBinding{m_Parameters->m_Parameters.Get(), m_Values};
        EvaluateBlendTree(*tree, *workspace, BlendClipList{m_Entries.data(), uint32_t(m_Entries.size())});
        std::vector<BlendLeaf> leaves;
        // The capacity check comes first because a completely filled list has no room for the -1
        // that ends it.
        for (uint32_t i = 0; i < workspace->m_LeafList.m_Capacity && workspace->m_LeafList.m_Leaves[i].m_ClipIndex != -1; ++i)
            leaves.push_back(workspace->m_LeafList.m_Leaves[i]);
        // Copied out, like the leaves, before the workspace is destroyed.
        duration = workspace->m_LeafList.m_Duration;
        DestroyBlendTreeWorkspaces(workspace, 1, m_Allocator);
        return leaves;
    }

    // Backs m_Parameters, m_Values and each tree that Evaluate builds, so it has to outlive them
    // all.
    memory::ChainedAllocator m_Memory;
    std::vector<AnimationSetClipEntry> m_Entries;
    ControllerConstant* m_Parameters = nullptr;
    ValueArray* m_Values = nullptr;
};

TEST_F(BlendTreeTest, EveryKindWeighsItsLeavesAsItsValuesSay)
{
    struct Case
    {
        const char* what;
        BlendTreeDescription tree;
        std::vector<Value> values;
        std::vector<ExpectedLeaf> leaves;
        // The sum of weight × clip length, not divided by the weight sum: 0.5 × 1 + 0.5 × 4 = 2.5
        // between two thresholds, but 1 + 4 = 5 when both children weigh 1. Without leaves it is
        // 1.
        float duration;
    };
    BlendTreeDescription factorHalf;
    factorHalf.nodes.push_back(Leaf(0, 0.5f));
    // Normalising divides by the weight sum only when that exceeds 1: 0.8 and 0.6 become 0.8 / 1.4
    // and 0.6 / 1.4, while a lone 0.6 stays 0.6. With two centre children, the first takes the
    // whole weight at the origin, and neither gets the remainder away from it.
    const Case cases[] = {
        {"a single leaf", SingleClipTree(0), {}, {{0, 1.0f}}, 2.0f},
        {"a leaf at factor 0.5", factorHalf, {}, {{0, 1.0f}}, 1.0f},
        {"1D below the first threshold", OneD({0, 1, 2}), {{"X", -1.0f}}, {{0, 1.0f}}, 2.0f},
        {"1D between two thresholds", OneD({0, 1, 2}), {{"X", 1.5f}}, {{1, 0.5f}, {2, 0.5f}}, 2.5f},
        {"1D on equal thresholds: both children 1, not normalised", OneD({0, 1, 1}), {{"X", 1.0f}}, {{1, 1.0f}, {2, 1.0f}}, 5.0f},
        {"simple directional at the origin without a centre child", Simple2D({{1, 0}, {0, 1}, {-1, 0}}), {{"X", 0}, {"Y", 0}},
         {{0, 1.0f / 3}, {1, 1.0f / 3}, {2, 1.0f / 3}}, 7.0f / 3},
        {"simple directional at the origin with two centre children", Simple2D({{1, 0}, {0, 0}, {0, 0}}), {{"X", 0}, {"Y", 0}}, {{1, 1.0f}}, 1.0f},
        {"simple directional away from two centre children: nothing", Simple2D({{1, 0}, {0, 0}, {0, 0}}), {{"X", 1}, {"Y", 0}}, {}, 1.0f},
        {"simple directional between two children", Simple2D({{1, 0}, {0, 1}, {0, 0}}), {{"X", 0.5f}, {"Y", 0.25f}},
         {{0, 0.5f}, {1, 0.25f}, {2, 0.25f}}, 2.25f},
        {"direct 0.8 and 0.6", Direct(false), {{"A", 0.8f}, {"B", 0.6f}}, {{0, 0.8f}, {1, 0.6f}}, 2.2f},
        {"direct 0.8 and 0.6 normalised", Direct(true), {{"A", 0.8f}, {"B", 0.6f}}, {{0, 0.8f / 1.4f}, {1, 0.6f / 1.4f}}, (1.6f + 0.6f) / 1.4f},
        {"direct with a negative parameter: 0 and the sum below 1 keeps the rest", Direct(true), {{"A", -0.5f}, {"B", 0.6f}}, {{1, 0.6f}}, 1.0f},
        {"every weight 0: no leaves, duration 1", Direct(false), {{"A", 0}, {"B", 0}}, {}, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The values persist in the fixture, so parameters that a case does not name would
        // otherwise keep those of the case before.
        for (const char* name : {"X", "Y", "A", "B"})
            Set(name, 0.0f);
        for (const Value& v : c.values)
            Set(v.name, v.value);
        float duration = 0.0f;
        const std::vector<BlendLeaf> leaves = Evaluate(c.tree, duration);
        // Stops here on a wrong count, since the loop indexes both lists by the same number.
        ASSERT_EQ(leaves.size(), c.leaves.size()) << c.what;
        for (size_t i = 0; i < leaves.size(); ++i)
        {
            EXPECT_EQ(leaves[i].m_ClipIndex, c.leaves[i].clip) << c.what;
            EXPECT_NEAR(leaves[i].m_Weight, c.leaves[i].weight, 1e-5f) << c.what;
            // The index counts silent leaves too: between the last two thresholds the result holds
            // inputs 1 and 2, not 0 and 1. It equals the clip index because these trees list their
            // clips in order.
            EXPECT_EQ(leaves[i].m_InputIndex, c.leaves[i].clip) << c.what << ": the leaf's place among all leaves";
        }
        EXPECT_NEAR(duration, c.duration, 1e-4f) << c.what;
    }
}

TEST_F(BlendTreeTest, AFactorSetsTheTimeScaleAndAMissingParameterSilencesItsNode)
{
    BlendTreeDescription half;
    half.nodes.push_back(Leaf(0, 0.5f));
    float duration = 0.0f;
    // The time scale is the inverse of the factor, 1 / 0.5 = 2; the factor 0 below cannot be
    // inverted and falls back to 1.
    EXPECT_FLOAT_EQ(Evaluate(half, duration)[0].m_TimeScale, 2.0f);
    BlendTreeDescription zero;
    zero.nodes.push_back(Leaf(0, 0.0f));
    EXPECT_FLOAT_EQ(Evaluate(zero, duration)[0].m_TimeScale, 1.0f) << "factor 0 plays at 1";

    // If a missing parameter were read as 0, the first threshold would match and clip 0 would
    // play. An empty result shows that the node is silenced instead.
    BlendNodeDescription root = Inner(kBlend1D, "Missing", nullptr, {1, 2});
    root.thresholds = {0, 1};
    EXPECT_TRUE(Evaluate(Tree(root, {0, 1}), duration).empty());
    EXPECT_EQ(duration, 1.0f);
}

TEST_F(BlendTreeTest, FreeformKindsShareTheirWeightAndHitAChildOnItsPosition)
{
    BlendNodeDescription cartesian = Inner(kBlendFreeformCartesian2D, "X", "Y", {1, 2, 3});
    cartesian.positions = {{0, 0}, {1, 0}, {0, 1}};
    BlendNodeDescription directional = Inner(kBlendFreeformDirectional2D, "X", "Y", {1, 2, 3});
    directional.positions = {{0, 0}, {1, 0}, {0, 1}};
    // Both kinds have to meet the same expectations for the same three positions; the type in the
    // messages tells which one failed.
    for (const BlendNodeDescription& root : {cartesian, directional})
    {
        // Exactly on the second child's position, so that child takes everything and the other two
        // drop out of the list.
        Set("X", 1.0f);
        Set("Y", 0.0f);
        float duration = 0.0f;
        std::vector<BlendLeaf> leaves = Evaluate(Tree(root, {0, 1, 2}), duration);
        ASSERT_EQ(leaves.size(), 1u) << root.type;
        EXPECT_EQ(leaves[0].m_ClipIndex, 1) << root.type;
        EXPECT_NEAR(leaves[0].m_Weight, 1.0f, 1e-5f) << root.type;

        // A point between the three positions, where each child has to keep some weight.
        Set("X", 0.4f);
        Set("Y", 0.3f);
        leaves = Evaluate(Tree(root, {0, 1, 2}), duration);
        float sum = 0.0f;
        for (const BlendLeaf& leaf : leaves)
        {
            EXPECT_FALSE(std::isnan(leaf.m_Weight));
            sum += leaf.m_Weight;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << root.type;
        EXPECT_EQ(leaves.size(), 3u) << root.type;
    }
}
}
