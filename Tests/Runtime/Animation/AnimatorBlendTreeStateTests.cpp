// Blend-tree states of every kind played by an Animator through its controller, driven by the
// controller's parameters: each child clip slides the child transform "A" along its own axis,
// so A's sampled position is the blend's weights (x the first child's, y the second's, z the
// third's) times the slide's distance, read at points inside the trees' spaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"

namespace AnimatorBlendTreeStateTests
{
using namespace Kinetra;

struct BlendCase
{
    const char* name;
    BlendNodeDescription root;
    // Parameter values by name, set before the frame.
    std::vector<std::pair<const char*, float>> values;
    Vector3f weights;
};

BlendNodeDescription Node(uint32_t type)
{
    BlendNodeDescription node;
    node.type = type;
    node.children = {1, 2, 3};
    return node;
}

BlendNodeDescription Blend1D(std::vector<float> thresholds)
{
    BlendNodeDescription node = Node(kBlend1D);
    node.parameterX = Hash("X");
    node.thresholds = std::move(thresholds);
    return node;
}

BlendNodeDescription Blend2D(uint32_t type, std::vector<float2> positions)
{
    BlendNodeDescription node = Node(type);
    node.parameterX = Hash("X");
    node.parameterY = Hash("Y");
    node.positions = std::move(positions);
    return node;
}

BlendNodeDescription Direct()
{
    BlendNodeDescription node = Node(kBlendDirect);
    node.directParameters = {Hash("P0"), Hash("P1"), Hash("P2")};
    return node;
}

class BlendTreeStateTest : public ControllerTest
{
protected:
    // The clips slide A from the origin along x, y and z.
    std::vector<AnimationClip*> AxisClips()
    {
        std::vector<AnimationClip*> clips;
        const Vector3f axes[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
            clips.push_back(&MakeGenericClip(("Axis" + std::to_string(i)).c_str(),
                                             [&](AnimationClip& clip) { AddPosition(clip, "A", Vector3f(0, 0, 0), axes[i]); }));
        return clips;
    }
    // One layer, one state whose tree is the root over the three clips.
    static ControllerDescription TreeController(const BlendNodeDescription& root)
    {
        ControllerDescription description;
        description.parameters = {Parameter("X", kValueTypeFloat), Parameter("Y", kValueTypeFloat), Parameter("P0", kValueTypeFloat),
                                  Parameter("P1", kValueTypeFloat), Parameter("P2", kValueTypeFloat)};
        description.layers = {Layer(0)};
        StateDescription state = ClipState("Tree", 0);
        BlendTreeDescription tree;
        tree.nodes.push_back(root);
        for (uint32_t clip = 0; clip < 3; ++clip)
        {
            BlendNodeDescription leaf;
            leaf.clipIndex = clip;
            tree.nodes.push_back(leaf);
        }
        state.trees = {tree};
        description.stateMachines = {Machine({state})};
        return description;
    }
};

TEST_F(BlendTreeStateTest, EachKindBlendsItsChildrenByTheParameters)
{
    const BlendCase cases[] = {
        {"1D between the first two", Blend1D({0, 1, 3}), {{"X", 0.25f}}, Vector3f(0.75f, 0.25f, 0)},
        {"1D between the last two", Blend1D({0, 1, 3}), {{"X", 2.5f}}, Vector3f(0, 0.25f, 0.75f)},
        {"1D past the last", Blend1D({0, 1, 3}), {{"X", 5.0f}}, Vector3f(0, 0, 1)},
        // Inside the triangle of the centre and the two directions: the centre takes what
        // the two directions leave.
        {"2D simple directional", Blend2D(kBlendSimpleDirectional2D, {{0, 0}, {1, 0}, {0, 1}}), {{"X", 0.25f}, {"Y", 0.25f}},
         Vector3f(0.5f, 0.25f, 0.25f)},
        // Gradient bands in angle and magnitude: half-way in angle between the two directions
        // (each keeps 1/2), at magnitude √½ (the centre keeps 1 − 2·2·√½ / (4 + π²/16)), then
        // normalised.
        {"2D freeform directional", Blend2D(kBlendFreeformDirectional2D, {{0, 0}, {1, 0}, {0, 1}}), {{"X", 0.5f}, {"Y", 0.5f}},
         Vector3f(0.27924f, 0.36038f, 0.36038f)},
        // Gradient bands in the plane: the centre keeps 3/4, each direction 1/4, normalised.
        {"2D freeform cartesian", Blend2D(kBlendFreeformCartesian2D, {{0, 0}, {1, 0}, {0, 1}}), {{"X", 0.25f}, {"Y", 0.25f}},
         Vector3f(0.6f, 0.2f, 0.2f)},
        {"direct", Direct(), {{"P0", 0.2f}, {"P1", 0.3f}, {"P2", 0.5f}}, Vector3f(0.2f, 0.3f, 0.5f)},
    };
    const std::vector<AnimationClip*> clips = AxisClips();
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestAnimatorController& controller = MakeController(TreeController(c.root), clips);
        GameObject& object = MakeObject(c.name);
        AddChild(TransformOf(object), "A");
        auto& animator = *static_cast<Animator*>(AddComponentByClassID(object, Animator::kClassID));
        animator.SetRuntimeAnimatorController(&controller);
        ASSERT_TRUE(animator.IsBound());
        AnimatorControllerPlayable* playable = animator.GetOwnedControllerPlayable();
        ASSERT_NE(playable, nullptr);
        for (const auto& [parameter, value] : c.values)
            EXPECT_EQ(playable->SetFloat(Hash(parameter), value), 1) << parameter;
        animator.UpdateFromScript(0.5f);
        const Vector3f position = TransformOf(object).GetChild(0).GetLocalPosition();
        EXPECT_NEAR(position.x, c.weights.x * SlideX(0.5f), 1e-4f);
        EXPECT_NEAR(position.y, c.weights.y * SlideX(0.5f), 1e-4f);
        EXPECT_NEAR(position.z, c.weights.z * SlideX(0.5f), 1e-4f);
    }
}
}
