// The legacy binder: material attribute texts, one slot per distinct curve, the targets the
// curves resolve to and the transforms a sample notifies.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/MaterialAnimationAttribute.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/LegacyBlendingTestSupport.h"

namespace
{
// Checks the legacy binder from the text of an attribute to the transforms a sample notifies. The
// parser for material attributes is tried alone on a table of texts; CalculateTargetPtr then turns
// a class ID, an object and an attribute into a pointer and a type word, and SetFloatValue writes
// through such a pair. The later tests start from the component: clips get curves, are closed with
// Finish and put on an Animation, and Sample both binds the curves and applies them. Material
// writes pass through one process-wide hook, which the fixture clears after each test.
TEST(MaterialAnimationAttribute, ParsesIndexPropertyAndComponent)
{
    struct Case
    {
        const char* text;
        bool parses;
        int32_t index;
        const char* name;
        int32_t kind;
        int32_t component;
    };
    // Scale and offset share one four-part value, scale in components 0 and 1, offset in 2 and 3,
    // so "offset.y" is 3. Colour and axis letters mean the same places: r and x are both 0.
    // Without a bracketed number the material index is 0, and without a dot the property is a
    // plain float. Refused are longer or unknown component names, a negative index, a bracket
    // without a dot after it, and empty parts.
    const Case cases[] = {
        {"_Color.a", true, 0, "_Color", kBindMaterialVector, 3},
        {"[1]._MainTex.offset.y", true, 1, "_MainTex", kBindMaterialScaleAndOffset, 3},
        {"_MainTex.offset.x", true, 0, "_MainTex", kBindMaterialScaleAndOffset, 2},
        {"[12]._MainTex.scale.x", true, 12, "_MainTex", kBindMaterialScaleAndOffset, 0},
        {"_MainTex.scale.y", true, 0, "_MainTex", kBindMaterialScaleAndOffset, 1},
        {"_Glossiness", true, 0, "_Glossiness", kBindMaterialFloat, 0},
        {"_Color.r", true, 0, "_Color", kBindMaterialVector, 0},
        {"_Color.x", true, 0, "_Color", kBindMaterialVector, 0},
        {"_Color.g", true, 0, "_Color", kBindMaterialVector, 1},
        {"_Color.z", true, 0, "_Color", kBindMaterialVector, 2},
        {"_Color.red", false, 0, "", 0, 0},
        {"_Color.rgb", false, 0, "", 0, 0},
        {"_Color.q", false, 0, "", 0, 0},
        {"[-1]._Color.a", false, 0, "", 0, 0},
        {"[1]_Color", false, 0, "", 0, 0},
        {"", false, 0, "", 0, 0},
        {"_Color.", false, 0, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        MaterialAnimationAttribute parsed;
        ASSERT_EQ(c.parses, ParseMaterialAnimationAttribute(c.text, parsed)) << c.text;
        // For a refused text the remaining columns are only fillers, and what the parser left in
        // its output is not looked at.
        if (!c.parses)
            continue;
        EXPECT_EQ(c.index, parsed.materialIndex) << c.text;
        // The string_view makes this a comparison of characters, not of pointers.
        EXPECT_EQ(core::string_view(c.name), parsed.propertyName) << c.text;
        EXPECT_EQ(c.kind, parsed.kind) << c.text;
        EXPECT_EQ(c.component, parsed.component) << c.text;
    }
}

// The writer is a plain function without captured state, so what it saw is kept in these variables
// for the test to read.
bool s_BinderWriterCalled = false;
int32_t s_BinderWriterIndex = -1;
int32_t s_BinderWriterWord = 0;
float s_BinderWriterValue = 0.0f;

// Records the call before it decides, so a refused write can be told from one that never reached
// the writer. Index 1 is accepted, index 2 is not.
bool BinderTestWriter(Object&, int32_t materialIndex, int32_t packed, float value)
{
    s_BinderWriterCalled = true;
    s_BinderWriterIndex = materialIndex;
    s_BinderWriterWord = packed;
    s_BinderWriterValue = value;
    // The renderer of this test has two materials.
    return materialIndex < 2;
}

// Adds to the blending fixture a lookup in the component's bound curves and the clearing of the
// material hook.
class AnimationBinderTest : public LegacyBlendingTest
{
protected:
    void TearDown() override
    {
        // The hook outlives the test object; a writer left in place would break the check that
        // nothing is written without a renderer module when the tests run again in the same
        // process.
        AnimationBinder::SetMaterialPropertyWriter(nullptr);
        LegacyBlendingTest::TearDown();
    }

    // Gives the first slot with this target and type, or null. The type word is compared whole, so
    // it finds plain kinds and not packed material words. The result points into the component's
    // own list.
    const LegacyBoundCurve* FindBound(Animation& animation, Object* target, int32_t kind)
    {
        for (const LegacyBoundCurve& bound : animation.GetBoundCurves())
            if (bound.targetObject == target && bound.targetType == kind)
                return &bound;
        return nullptr;
    }
};

TEST_F(AnimationBinderTest, MaterialAttributesPackIntoTheBoundWordAndWriteThroughTheRenderer)
{
    GameObject& holder = MakeObject("Holder");
    void* pointer = nullptr;
    int32_t type = 0;
    // For a material the pointer is no address: it carries the material index, here 1. Kind,
    // component and property ID are packed together into the type word.
    ASSERT_TRUE(AnimationBinder::CalculateTargetPtr(21, holder, "[1]._MainTex.offset.y", pointer, type));
    EXPECT_EQ(1, int32_t(reinterpret_cast<intptr_t>(pointer)));
    EXPECT_EQ(kBindMaterialScaleAndOffset, MaterialBindingKind(type));
    EXPECT_EQ(3, MaterialBindingComponent(type));
    EXPECT_EQ(ShaderPropertyName::Find("_MainTex"), MaterialBindingPropertyID(type));
    EXPECT_FALSE(AnimationBinder::CalculateTargetPtr(21, holder, "[-1]._MainTex.offset.y", pointer, type));

    // Built by hand, in the same form CalculateTargetPtr gives, to reach SetFloatValue with an
    // index of the test's choice.
    BoundCurve bound;
    bound.targetObject = &holder;
    bound.targetType = PackMaterialBinding(kBindMaterialVector, ShaderPropertyName::Find("_Color"), 3);
    bound.targetPtr = reinterpret_cast<void*>(intptr_t(2));
    // Without a renderer module nothing is written.
    EXPECT_FALSE(AnimationBinder::SetFloatValue(bound, 0.5f));
    AnimationBinder::SetMaterialPropertyWriter(&BinderTestWriter);
    // An index equal to the material count writes nothing.
    EXPECT_FALSE(AnimationBinder::SetFloatValue(bound, 0.5f));
    // Shows that the false above came from the writer's own answer and not from a missing writer.
    EXPECT_TRUE(s_BinderWriterCalled);
    EXPECT_EQ(2, s_BinderWriterIndex);
    bound.targetPtr = reinterpret_cast<void*>(intptr_t(1));
    EXPECT_TRUE(AnimationBinder::SetFloatValue(bound, 0.25f));
    // The writer receives the type word still packed and has to take kind, component and property
    // out of it itself.
    EXPECT_EQ(bound.targetType, s_BinderWriterWord);
    EXPECT_EQ(0.25f, s_BinderWriterValue);
}

TEST_F(AnimationBinderTest, GameObjectAndTransformTargetsResolveByClass)
{
    GameObject& holder = MakeObject("Holder");
    Transform& transform = TransformOf(holder);
    void* pointer = nullptr;
    int32_t type = 0;
    // The active flag's pointer is the object itself, not the address of a field.
    ASSERT_TRUE(AnimationBinder::CalculateTargetPtr(1, holder, "m_IsActive", pointer, type));
    EXPECT_EQ(kBindGameObjectActive, type);
    EXPECT_EQ(&holder, pointer);
    const std::pair<const char*, int32_t> channels[] = {{"m_LocalPosition", kBindTransformPosition},
                                                        {"m_LocalRotation", kBindTransformRotation},
                                                        {"m_LocalEuler", kBindTransformEuler},
                                                        {"m_LocalScale", kBindTransformScale}};
    for (const auto& [attribute, kind] : channels)
    {
        ASSERT_TRUE(AnimationBinder::CalculateTargetPtr(4, transform, attribute, pointer, type)) << attribute;
        EXPECT_EQ(kind, type) << attribute;
    }
    // Other fields come from the class's stored form: a float component binds, a list does not.
    ASSERT_TRUE(AnimationBinder::CalculateTargetPtr(4, transform, "m_LocalPosition.y", pointer, type));
    EXPECT_EQ(kBindFloat, type);
    // The pointer leads straight into the transform's stored position, so a write through it
    // changes that member directly.
    EXPECT_EQ(&transform.GetSerializedLocalPosition().y, pointer);
    // Position has three components, so ".w" is refused just like a list, an unknown name or no
    // name.
    for (const char* attribute : {"m_Children", "m_NoSuchField", "", "m_LocalPosition.w"})
        EXPECT_FALSE(AnimationBinder::CalculateTargetPtr(4, transform, attribute, pointer, type)) << attribute;
    EXPECT_FALSE(AnimationBinder::CalculateTargetPtr(1, holder, "m_Layer", pointer, type));
    EXPECT_FALSE(AnimationBinder::CalculateTargetPtr(8, holder, "m_Enabled", pointer, type));
}

// Seven curves end in six slots: Wave and Point both move Arm/Hand and share one slot, while euler
// and rotation on Arm are different channels and get one each.
TEST_F(AnimationBinderTest, EachDistinctCurveGetsOneSlotAndMissingPathsStayUnbound)
{
    AnimationClip& wave = MakeEmptyClip("Wave");
    AnimationClip& point = MakeEmptyClip("Point");
    // Both keys of a curve hold the same value here and below, so the result does not depend on
    // the time sampled.
    AddPosition(wave, "Arm/Hand", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AddPosition(point, "Arm/Hand", Vector3f(2, 0, 0), Vector3f(2, 0, 0));
    AddPosition(point, "Arm/Missing", Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    AddEuler(wave, "Arm", Vector3f(0, 90, 0), Vector3f(0, 90, 0));
    AddRotation(point, "Arm", Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 1));
    Finish(wave);
    Finish(point);
    Animation& animation = MakeAnimation("Body", {&wave, &point});
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    GameObject& hand = MakeChild(arm, "Hand");
    GameBehaviour& tuner = AddScript(hand, "Tuner");
    GameBehaviour& rider = AddScript(hand, "Rider");
    // Path, class and attribute are the same in both curves; only the script ID differs, and that
    // keeps them in separate slots. These IDs exist only once the scripts are added, so the curves
    // come late and both clips are finished a second time.
    AddFloat(wave, "Arm/Hand", 114, "m_Lean", 0.5f, 0.5f, tuner.GetScriptPPtr().GetInstanceID());
    AddFloat(point, "Arm/Hand", 114, "m_Lean", 0.5f, 0.5f, rider.GetScriptPPtr().GetInstanceID());
    Finish(wave);
    Finish(point);
    // Only Wave is enabled. Point's curves still get their slots, but its position of 2 must not
    // show in the result.
    Enable(animation, "Wave", 1.0f, 0.0);
    animation.Sample();

    // Hand position (shared), missing path, euler, rotation, two script curves.
    const dynamic_array<LegacyBoundCurve>& bound = animation.GetBoundCurves();
    ASSERT_EQ(6u, bound.size());
    EXPECT_NE(nullptr, FindBound(animation, &TransformOf(hand), kBindTransformPosition));
    // The missing path and Rider's curve (Rider has no such field).
    EXPECT_EQ(2, std::count_if(bound.begin(), bound.end(), [](const LegacyBoundCurve& b) { return b.targetType == kUnboundType; }));
    const LegacyBoundCurve* euler = FindBound(animation, &TransformOf(arm), kBindTransformEuler);
    const LegacyBoundCurve* rotation = FindBound(animation, &TransformOf(arm), kBindTransformRotation);
    ASSERT_NE(nullptr, euler);
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ(TransformOf(arm).GetInstanceID(), euler->targetInstanceID);
    EXPECT_NE(nullptr, FindBound(animation, &tuner, kBindFloat));
    // The mask has no scale bit because neither clip has a scale curve.
    EXPECT_EQ(uint32_t(AnimationBinder::kAffectsPosition | AnimationBinder::kAffectsRotation), animation.GetAffectedMask());
    // Arm and its hand are animated: only the arm is notified.
    ASSERT_EQ(1u, animation.GetAffectedTransforms().size());
    EXPECT_EQ(&TransformOf(arm), animation.GetAffectedTransforms()[0]);

    ExpectNear(Vector3f(1, 0, 0), TransformOf(hand).GetLocalPosition());
    EXPECT_EQ(0.5f, reinterpret_cast<AnimationTests::Tuner*>(tuner.GetInstance())->m_Lean);
    // The factor turns degrees into radians, 90 into about 1.5708.
    ExpectSameRotation(EulerToQuaternion(Vector3f(0, 90, 0) * 0.017453292f), TransformOf(arm).GetLocalRotation());
}

// Neither Left nor Right/Foot lies above the other, so both are notified. Right carries no curve
// itself, so Foot is listed and not its parent.
TEST_F(AnimationBinderTest, ParallelBranchesAreEachNotified)
{
    AnimationClip& clip = MakeEmptyClip("Walk");
    AddPosition(clip, "Left", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AddPosition(clip, "Right/Foot", Vector3f(2, 0, 0), Vector3f(2, 0, 0));
    AddFloat(clip, "Left", 1, "m_IsActive", 0.0f, 0.0f);
    Finish(clip);
    Animation& animation = MakeAnimation("Body", {&clip});
    GameObject& left = MakeChild(animation.GetGameObject(), "Left");
    GameObject& right = MakeChild(animation.GetGameObject(), "Right");
    GameObject& foot = MakeChild(right, "Foot");
    Enable(animation, "Walk", 1.0f, 0.5);
    animation.Sample();
    const dynamic_array<Transform*>& affected = animation.GetAffectedTransforms();
    ASSERT_EQ(2u, affected.size());
    EXPECT_EQ(&TransformOf(left), affected[0]);
    EXPECT_EQ(&TransformOf(foot), affected[1]);
    // The flag of a child is animated (and switched off).
    EXPECT_FALSE(left.IsSelfActive());
}
}

namespace
{
// Flag and position are both curves on the object that carries the Animation, so the sample
// switches off its own component while it is still running.
TEST_F(AnimationBinderTest, AnAnimatedFlagThatDeactivatesTheComponentEndsTheSampleCleanly)
{
    AnimationClip& clip = MakeEmptyClip("Vanish");
    AddFloat(clip, "", 1, "m_IsActive", 0.0f, 0.0f);
    AddPosition(clip, "", Vector3f(4, 0, 0), Vector3f(4, 0, 0));
    Finish(clip);
    Animation& animation = MakeAnimation("Body", {&clip});
    Enable(animation, "Vanish", 1.0f, 0.5);
    animation.Sample();
    // The component's own object went inactive during the sample; the bindings it cleared
    // go once the sample is done, and the rest of the sample still ran.
    EXPECT_FALSE(animation.GetGameObject().IsSelfActive());
    EXPECT_TRUE(animation.GetBoundCurves().empty());
    // The dirty bit records that the bindings are no longer current after the list was emptied.
    EXPECT_NE(0u, animation.GetDirty() & AnimationState::kDirtyBindings);
    ExpectNear(Vector3f(4, 0, 0), TransformOf(animation).GetLocalPosition());
}
}
