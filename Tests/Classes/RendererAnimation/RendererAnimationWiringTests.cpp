// Renderers wired into the animation player: clip curves on a mesh renderer's material
// properties reach its own property sheet and its own material instances when sampled through
// the Animation component, the wiring comes and goes without leaving handlers behind, a curve
// on a skinned mesh's blend-shape channel moves that channel's weight, and an animator's
// bindings reach a renderer's values and a skinned mesh's root bone.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/BoundCurveValues.h"
#include "Runtime/Animation/MaterialAnimationAttribute.h"
#include "Runtime/Camera/Renderers/BlendShapePropertyBinding.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Classes/Registrations/RendererAnimationWiring.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Registers the engine classes once for the whole test program, not per test. All registration
// calls come before StartRegisteredClassesForTests, because a class registered after the start
// would miss it; the tests then produce their objects by class ID.
class RendererAnimationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        RegisterPlayerManagerClassIDsForTests();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeAnimationClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};

// The initialiser runs before main, so the environment is already known when gtest starts its run.
// gtest takes ownership of the object, so it must not be deleted here.
testing::Environment* const s_RendererAnimationEnvironment = testing::AddGlobalTestEnvironment(new RendererAnimationEnvironment);

// Gives each test a time manager, a binding cache and the renderer wiring, and lists what the test
// creates so that TearDown can destroy it. An object missing from both lists, and not a child of a
// listed one, outlives its test.
class RendererAnimationWiringTest : public testing::Test
{
protected:
    // The module start-up the test runtime skips: the cache exists while a test runs.
    void SetUp() override
    {
        // States read the frame time when they are built.
        m_Time = InstallTimeManagerForTests(false);
        // The cache comes first because the wiring puts its handlers into it, as the lookups
        // through GetBindingHandler show.
        CreateAnimationBindingCache();
        InstallRendererAnimationWiring();
        m_Color = ShaderPropertyName::Find("_Color");
        m_MainTex = ShaderPropertyName::Find("_MainTex");
    }
    // Undoes SetUp backwards. Scene objects and assets go while the cache and the handlers still
    // exist, then the wiring, then the cache, and the time manager last.
    void TearDown() override
    {
        // Only the top object of each hierarchy is listed. "Wheel" and other children are reached
        // through their parent, so listing them too would destroy them twice.
        for (Object* object : m_GameObjects)
            DestroyObjectHighLevel(object);
        for (int32_t id : m_Assets)
            DestroySingleObject(Object::IDToPointer(id));
        RemoveRendererAnimationWiring();
        DestroyAnimationBindingCache();
        // The slot is emptied before the manager is deleted, so the context never holds a pointer
        // to a freed object.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
    }

    // The fixture keeps the instance ID and destroys the material in TearDown, so a test must not
    // destroy it itself. Each call makes a new material, which lets tests tell shared materials
    // from copies by ID.
    Material& MakeMaterial(const Vector4f& color)
    {
        Material* material = Material::NewForShader(nullptr, 0);
        material->SetColor(m_Color, color);
        m_Assets.push_back(material->GetInstanceID());
        return *material;
    }

    // "Body" with an Animation playing the clip, its child "Wheel" with a mesh renderer.
    MeshRenderer& MakeWheel(GameObject*& body)
    {
        // Hands the parent back through the reference and the renderer as the result. Seen from
        // "Body", the renderer's path is "Wheel", which is the default path in AddFloat.
        body = CreateGameObject("Body");
        m_GameObjects.push_back(body);
        GameObject* wheel = CreateGameObject("Wheel");
        wheel->QueryComponent<Transform>()->SetParent(body->QueryComponent<Transform>(), false);
        return *static_cast<MeshRenderer*>(AddComponentByClassID(*wheel, MeshRenderer::kClassID));
    }

    // Makes an empty legacy clip. The name matters, because tests look the state up as "Spin".
    // Tests that play it through an Animation add their curves first and call AwakeFromLoad
    // afterwards; the animator test turns m_Legacy off and bakes it instead.
    AnimationClip& MakeClip()
    {
        auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Spin");
        clip->m_Legacy = true;
        m_Assets.push_back(clip->GetInstanceID());
        return *clip;
    }

    // Adds a curve with keys at 0 and 1 second, so the sample time is also the fraction of the way
    // through. Equal from and to values give a constant, such as 0 to 0 for switching a flag off.
    static void AddFloat(AnimationClip& clip, int32_t classID, const char* attribute, float from, float to, const char* path = "Wheel")
    {
        FloatCurve& record = clip.m_FloatCurves.emplace_back();
        record.path = path;
        record.classID = classID;
        record.attribute = attribute;
        record.curve.AddKey(Keyframe(0.0f, from));
        record.curve.AddKey(Keyframe(1.0f, to));
    }

    // An Animation on "Body" playing the clip at the time, sampled once.
    static void SampleAt(GameObject& body, AnimationClip& clip, double time)
    {
        auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // With automatic play off, the state set up by hand below is what the sample sees, at
        // exactly the time given.
        animation->SetPlayAutomatically(false);
        animation->SetClip(&clip);
        animation->AddClip(&clip);
        body.AddComponentEntry(*animation);
        AnimationState* state = animation->GetState(clip.GetName());
        // A failed assertion here returns from this helper only. The calling test carries on
        // unless it checks HasFatalFailure itself.
        ASSERT_NE(nullptr, state);
        state->SetEnabled(true);
        // Full weight lets the curve's value arrive unblended, so tests can compare it with the
        // key values directly.
        state->SetWeight(1.0f);
        state->SetTime(time);
        animation->Sample();
    }

    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_GameObjects;
    // Assets are kept by instance ID and turned back into pointers at teardown. This list also has
    // to receive the material copies a renderer makes, since the fixture does not see those being
    // created.
    std::vector<int32_t> m_Assets;
    int32_t m_Color = -1;
    int32_t m_MainTex = -1;
};

// Follows five curves from one clip to their targets in a single sample, then samples again.
// Curves of the renderer class write to the renderer, while curves of the Material class name a
// slot in brackets and write to that slot's material.
TEST_F(RendererAnimationWiringTest, AClipDrivesTheRenderersSheetAndItsOwnMaterialSlot)
{
    GameObject* body = nullptr;
    MeshRenderer& renderer = MakeWheel(body);
    Material& first = MakeMaterial(Vector4f(0.1f, 0.2f, 0.3f, 1.0f));
    Material& second = MakeMaterial(Vector4f(0.4f, 0.5f, 0.6f, 1.0f));
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(0, first.GetInstanceID());
    renderer.SetMaterial(1, second.GetInstanceID());
    // Starts as true so that the constant 0 curve on this flag has a visible effect.
    renderer.SetReceiveShadows(true);

    AnimationClip& clip = MakeClip();
    // The suffixes r, g, b, a stand for x, y, z, w of the vector. At time 0.5 this curve gives
    // 0.5, which is expected in y of the sheet's _Color.
    AddFloat(clip, MeshRenderer::kClassID, "material._Color.g", 0.0f, 1.0f);
    // Blue runs from 0 to 0.5, so half-way it is 0.25 in z. The material starts at 0.6 there,
    // which makes an animated copy easy to tell from the original.
    AddFloat(clip, Material::kClassID, "[1]._Color.b", 0.0f, 0.5f);
    // Scale and offset share one vector, scale in x and y, offset in z and w. So offset.y is read
    // back as w, and half-way from 0 to 2 it is 1.
    AddFloat(clip, Material::kClassID, "[1]._MainTex.offset.y", 0.0f, 2.0f);
    // The third slot does not exist: bound, but every write answers false and changes nothing.
    AddFloat(clip, Material::kClassID, "[2]._Color.r", 1.0f, 1.0f);
    AddFloat(clip, MeshRenderer::kClassID, "m_ReceiveShadows", 0.0f, 0.0f);
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);

    auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    animation->SetPlayAutomatically(false);
    animation->SetClip(&clip);
    animation->AddClip(&clip);
    body->AddComponentEntry(*animation);
    // The state is kept because the second sample at the end moves its time and reuses the same
    // component and bound curves.
    AnimationState* state = animation->GetState("Spin");
    ASSERT_NE(nullptr, state);
    state->SetEnabled(true);
    state->SetWeight(1.0f);
    state->SetTime(0.5);
    animation->Sample();

    // The renderer-class curves went through the registered handlers.
    int32_t handled = 0;
    for (const LegacyBoundCurve& bound : animation->GetBoundCurves())
    {
        // Two of the five curves qualify, _Color.g and m_ReceiveShadows. The three Material-class
        // curves have no part in this count.
        if (bound.targetType == kRendererBindingMaterialProperty || bound.targetType == kRendererBindingReceiveShadows)
        {
            EXPECT_EQ(GetRendererAnimationBinding(RendererBindingKind(bound.targetType)), bound.customBinding);
            EXPECT_EQ(&renderer, bound.targetObject);
            ++handled;
        }
    }
    EXPECT_EQ(2, handled);

    // "material._Color.g" lands in the renderer's own sheet; the shared materials keep theirs.
    const ShaderPropertySheet* sheet = renderer.GetPropertySheet();
    ASSERT_NE(nullptr, sheet);
    // The index has to be checked before it is used, since a property the sheet lacks has no valid
    // index.
    const int32_t index = sheet->FindIndex(kShaderPropVector, m_Color);
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(0.5f, sheet->GetVector(index).y);
    EXPECT_FALSE(renderer.GetReceiveShadows());

    // Slot 1 now holds the renderer's own copy with the animated values; slot 0 was left shared.
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterialID(0));
    // Fatal, because everything below reads the copy: if the slot still held the shared material,
    // the later checks would be about the wrong object.
    ASSERT_NE(second.GetInstanceID(), renderer.GetMaterialID(1));
    Material* own = PPtr<Material>(renderer.GetMaterialID(1)).Get();
    ASSERT_NE(nullptr, own);
    // The copy was made by the renderer during the sample, so the test must list it itself or it
    // would stay behind after TearDown.
    m_Assets.push_back(own->GetInstanceID());
    EXPECT_EQ(renderer.GetInstanceID(), own->GetOwnerRenderer());
    EXPECT_FLOAT_EQ(0.25f, own->GetColor(m_Color).z);
    // Green had no curve on this slot, so the copy must still carry 0.5 from the material it was
    // made from. A write to one component keeps the others.
    EXPECT_FLOAT_EQ(0.5f, own->GetColor(m_Color).y);
    EXPECT_FLOAT_EQ(1.0f, own->GetTextureScaleAndOffset(m_MainTex).w);
    // The shared material still has its first blue value, 0.6, so the animation did not leak to
    // other users of it.
    EXPECT_FLOAT_EQ(0.6f, second.GetColor(m_Color).z);
    // The curve on "[2]" must not have grown the slot array.
    EXPECT_EQ(2, renderer.GetMaterialCount());

    // A second sample writes into the same copy instead of making another.
    const int32_t ownID = own->GetInstanceID();
    // Time 1 is the last key, so blue reaches 0.5 and the sheet's green reaches 1. The unchanged
    // ID shows that the renderer recognised its own copy.
    state->SetTime(1.0);
    animation->Sample();
    EXPECT_EQ(ownID, renderer.GetMaterialID(1));
    EXPECT_FLOAT_EQ(0.5f, own->GetColor(m_Color).z);
    EXPECT_FLOAT_EQ(1.0f, sheet->GetVector(sheet->FindIndex(kShaderPropVector, m_Color)).y);
}

// Calls the writer directly, without clip or cache, so each refusal can be tried alone. Slot 0 is
// filled and slot 1 left empty, which puts a good slot, an empty one and two out-of-range indices
// within reach.
TEST_F(RendererAnimationWiringTest, MaterialWritesNeedARendererAnExistingSlotAndAMaterial)
{
    GameObject* body = nullptr;
    MeshRenderer& renderer = MakeWheel(body);
    Material& shared = MakeMaterial(Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(0, shared.GetInstanceID());
    const int32_t color = PackMaterialBinding(kBindMaterialVector, m_Color, 0);

    // The target here is the game object and not its renderer, so the write is refused even though
    // the object carries a renderer.
    EXPECT_FALSE(WriteRendererMaterialProperty(*body, 0, color, 1.0f));
    EXPECT_FALSE(WriteRendererMaterialProperty(renderer, -1, color, 1.0f));
    EXPECT_FALSE(WriteRendererMaterialProperty(renderer, 2, color, 1.0f));
    // An empty slot has no material to copy.
    EXPECT_FALSE(WriteRendererMaterialProperty(renderer, 1, color, 1.0f));
    // The refused writes must leave both slots as they were; in particular no copy may have been
    // made for slot 0 yet.
    EXPECT_EQ(0, renderer.GetMaterialID(1));
    EXPECT_EQ(shared.GetInstanceID(), renderer.GetMaterialID(0));

    const int32_t glossiness = ShaderPropertyName::Find("_Glossiness");
    struct Case
    {
        int32_t packed;
        float value;
    };
    // One case for each kind of binding. The last argument of PackMaterialBinding picks the
    // component: 3 with the vector kind is w of _Color, and 0 with scale and offset is x, the
    // horizontal scale.
    const Case cases[] = {
        {PackMaterialBinding(kBindMaterialFloat, glossiness, 0), 0.75f},
        {PackMaterialBinding(kBindMaterialVector, m_Color, 3), 0.5f},
        {PackMaterialBinding(kBindMaterialScaleAndOffset, m_MainTex, 0), 3.0f},
    };
    // The first write replaces the shared material with the renderer's own copy and the next two
    // land in that same copy, which is why all three values can be read from one object below.
    for (const Case& c : cases)
        EXPECT_TRUE(WriteRendererMaterialProperty(renderer, 0, c.packed, c.value));
    Material* own = PPtr<Material>(renderer.GetMaterialID(0)).Get();
    ASSERT_NE(nullptr, own);
    ASSERT_NE(&shared, own);
    m_Assets.push_back(own->GetInstanceID());
    EXPECT_FLOAT_EQ(0.75f, own->GetFloat(glossiness));
    EXPECT_FLOAT_EQ(0.5f, own->GetColor(m_Color).w);
    EXPECT_FLOAT_EQ(3.0f, own->GetTextureScaleAndOffset(m_MainTex).x);
    EXPECT_FLOAT_EQ(0.0f, shared.GetColor(m_Color).w);
}

TEST_F(RendererAnimationWiringTest, InstallingTwiceRegistersOnceAndRemovingLeavesNoHandler)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    ASSERT_NE(nullptr, cache);
    // SetUp has installed the wiring already, so this is the second call in a row. The single
    // removal further down must still clear every handler.
    InstallRendererAnimationWiring();
    GameObject* body = nullptr;
    MeshRenderer& renderer = MakeWheel(body);
    renderer.SetMaterialCount(1);
    Transform& wheel = *renderer.GetGameObject().QueryComponent<Transform>();

    // A material reference curve binds to the slot and writes the reference.
    GenericBinding slotKey;
    // The path is empty because the binding is resolved from the wheel's own transform. The true
    // marks a curve of object references; the "material._Color.g" key further down passes false
    // for a float curve.
    cache->CreateGenericBinding("", MeshRenderer::kClassID, 0, "m_Materials.Array.data[0]", true, slotKey);
    EXPECT_EQ(kRendererBindingMaterialSlot, slotKey.customType);
    BoundCurve slot;
    // Binding answers the class of object the slot accepts, here Material, and fills in the slot's
    // target for the write that follows.
    EXPECT_EQ(Material::kClassID, cache->BindPPtrGeneric(slotKey, wheel, slot));
    Material& material = MakeMaterial(Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    SetBoundCurvePPtrValue(slot, material.GetInstanceID());
    EXPECT_EQ(material.GetInstanceID(), renderer.GetMaterialID(0));

    GenericBinding propertyKey;
    cache->CreateGenericBinding("", MeshRenderer::kClassID, 0, "material._Color.g", false, propertyKey);
    EXPECT_EQ(kRendererBindingMaterialProperty, propertyKey.customType);

    RemoveRendererAnimationWiring();
    for (int32_t kind : {kRendererBindingMaterialSlot, kRendererBindingMaterialProperty, kRendererBindingReceiveShadows})
        EXPECT_EQ(nullptr, cache->GetBindingHandler(kind)) << kind;
    // The same attribute is resolved again into the same key. With no handler left to claim it,
    // its custom type must fall back from the material property kind to 0.
    cache->CreateGenericBinding("", MeshRenderer::kClassID, 0, "material._Color.g", false, propertyKey);
    EXPECT_EQ(0, propertyKey.customType);
    // Without the writer, material curves write nothing.
    BoundCurve bound;
    // Filled in by hand, since the cache can no longer produce such a binding. This reaches the
    // writer's own hook, which removal has to clear separately from the cache's handlers.
    bound.targetObject = &renderer;
    bound.targetType = PackMaterialBinding(kBindMaterialVector, m_Color, 1);
    EXPECT_FALSE(AnimationBinder::SetFloatValue(bound, 1.0f));
    // Installing must work again after a removal, and it also gives TearDown an installed wiring
    // to remove.
    InstallRendererAnimationWiring();
    EXPECT_EQ(GetRendererAnimationBinding(kRendererBindingMaterialProperty), cache->GetBindingHandler(kRendererBindingMaterialProperty));
}

// A triangle whose top vertex the one channel "Widen" (full weight 100) moves by +1 in x.
Mesh& MakeShapedMesh(std::vector<int32_t>& assets)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    const Vector3f positions[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->SetVertices(positions, 3);
    const int32_t triangle[3] = {0, 1, 2};
    mesh->SetTrianglesChecked(triangle, 3, 0, 0, true);
    BlendShapeData shapes;
    BlendShapeVertex delta;
    delta.vertex = Vector3f(1.0f, 0.0f, 0.0f);
    // Index 1 is the vertex at (0, 1, 0). At full weight the delta puts it at (1, 1, 0).
    delta.index = 1;
    shapes.vertices.push_back(delta);
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    MeshBlendShapeChannel channel;
    channel.name = "Widen";
    // The hash must be that of the channel's name; the length 5 leaves out the terminating zero.
    channel.nameHash = ComputeCRC32("Widen", 5);
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    // One entry for the channel's one frame. Weights are on a scale of 0 to 100 here, so the
    // test's curve ends at 100 rather than 1.
    shapes.fullWeights.push_back(100.0f);
    mesh->SetBlendShapeData(shapes);
    assets.push_back(mesh->GetInstanceID());
    return *mesh;
}

// The skinned renderer's binding as the engine's start-up registers it: through the animation
// module, which exists before the classes start.
class BlendShapeAnimationTest : public RendererAnimationWiringTest
{
protected:
    // The base fixture goes first. The module is put in place before Register, which reaches the
    // animation system through it.
    void SetUp() override
    {
        RendererAnimationWiringTest::SetUp();
        m_Previous = GetKinetraAnimationModule();
        SetKinetraAnimationModule(&m_Module);
        BlendShapePropertyBinding::Register();
    }
    // Unregister needs the module that Register used, so it runs before the former module is put
    // back.
    void TearDown() override
    {
        BlendShapePropertyBinding::Unregister();
        SetKinetraAnimationModule(m_Previous);
        RendererAnimationWiringTest::TearDown();
    }

    // Lives inside the fixture, while the global setting holds only its address. That address must
    // be replaced in TearDown, before the fixture is destroyed.
    KinetraAnimation m_Module;
    IAnimation* m_Previous = nullptr;
};

TEST_F(BlendShapeAnimationTest, ALegacyClipOnAChannelMovesItsWeightAndAnUnknownChannelStaysUnbound)
{
    ASSERT_NE(nullptr, BlendShapePropertyBinding::Get());
    GameObject* body = CreateGameObject("Body");
    m_GameObjects.push_back(body);
    GameObject* bar = CreateGameObject("Bar");
    bar->QueryComponent<Transform>()->SetParent(body->QueryComponent<Transform>(), false);
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*bar, SkinnedMeshRenderer::kClassID));
    renderer.SetSharedMesh(&MakeShapedMesh(m_Assets));
    // The weight must start at 0, otherwise the later check that it rose would prove nothing.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(0));

    AnimationClip& clip = MakeClip();
    AddFloat(clip, SkinnedMeshRenderer::kClassID, "blendShape.Widen", 0.0f, 100.0f, "Bar");
    AddFloat(clip, SkinnedMeshRenderer::kClassID, "blendShape.Frown", 7.0f, 7.0f, "Bar");
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    SampleAt(*body, clip, 0.25);
    // Stops the test if SampleAt gave up before adding a usable state, as the lines below rely on
    // its sample.
    ASSERT_FALSE(HasFatalFailure());

    // The channel's curve went through the binding of kind 20 to the renderer's channel 0; the
    // curve on a channel the mesh lacks found no target.
    int32_t bound = 0;
    for (const LegacyBoundCurve& curve : body->QueryComponent<Animation>()->GetBoundCurves())
        if (curve.customBinding != nullptr)
        {
            EXPECT_EQ(BlendShapePropertyBinding::Get(), curve.customBinding);
            EXPECT_EQ(BlendShapePropertyBinding::kBindingType, curve.targetType);
            EXPECT_EQ(&renderer, curve.targetObject);
            ++bound;
        }
    EXPECT_EQ(1, bound);
    // Compared with the curve's own value at 0.25 and not with 25, since the interpolation between
    // two keys need not be linear. The next check rules out that both sides are simply 0.
    EXPECT_FLOAT_EQ(clip.m_FloatCurves[0].curve.EvaluateClamp(0.25f), renderer.GetBlendShapeWeight(0));
    EXPECT_GT(renderer.GetBlendShapeWeight(0), 0.0f);
    body->QueryComponent<Animation>()->GetState("Spin")->SetTime(1.0);
    body->QueryComponent<Animation>()->Sample();
    EXPECT_FLOAT_EQ(100.0f, renderer.GetBlendShapeWeight(0));
}
} // namespace

namespace
{
// A generic avatar over the paths given ("" the root), node and name IDs their hashes.
Kinetra::AvatarConstant* MakePathAvatar(Kinetra::memory::Allocator& allocator, const std::vector<const char*>& paths)
{
    Kinetra::Skeleton* skeleton = Kinetra::NewSkeleton(uint32_t(paths.size()), 0, allocator);
    Kinetra::SkeletonPose* pose = Kinetra::NewPose(*skeleton, allocator);
    // The names come from the caller's allocator and the avatar only points to them, so the
    // allocator has to outlive the avatar.
    auto* names = Kinetra::NewBlobElements<uint32_t>(allocator, paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
    {
        names[i] = skeleton->m_ID.Get()[i] = ComputeCRC32(paths[i], std::strlen(paths[i]));
        // The first path is the root, and every other node hangs directly below it. For {"",
        // "Hips"} the parents are -1 and 0. Deeper paths would get the wrong parent.
        skeleton->m_Node.Get()[i].m_ParentId = i == 0 ? -1 : 0;
    }
    Kinetra::AvatarConstant* avatar = Kinetra::NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, Kinetra::xform(), allocator);
    avatar->m_SkeletonNameIDArray.Set(names);
    avatar->m_SkeletonNameIDCount = uint32_t(paths.size());
    return avatar;
}

TEST_F(RendererAnimationWiringTest, AnAnimatorsMaterialPropertyCurveWritesTheRenderersOwnSheet)
{
    GameObject* body = nullptr;
    MeshRenderer& renderer = MakeWheel(body);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, MakeMaterial(Vector4f(0.1f, 0.2f, 0.3f, 1.0f)).GetInstanceID());
    AnimationClip& clip = MakeClip();
    // Turned off before baking, because this clip goes through the animator's bindings and not
    // through an Animation component.
    clip.m_Legacy = false;
    AddFloat(clip, MeshRenderer::kClassID, "material._Color.g", 0.0f, 1.0f);
    ASSERT_TRUE(BakeGenericMuscleClip(clip));
    EXPECT_EQ(kRendererBindingMaterialProperty, clip.m_GenericBindings[0].customType);

    Kinetra::memory::ChainedAllocator allocator;
    const AnimationClip* clips[] = {&clip};
    Kinetra::AnimationSetBindings* set = Kinetra::CreateAnimationSetBindings(clips, 1, allocator);
    // The avatar knows only the root. "Wheel" is not one of its nodes, yet the curve must still
    // find the renderer through the transform hierarchy.
    Kinetra::AvatarConstant* avatar = MakePathAvatar(allocator, {""});
    Kinetra::AnimatorGenericBindings* bindings =
        Kinetra::CreateGenericBindings(*set, *body->QueryComponent<Transform>(), *avatar, nullptr, true, allocator);
    ASSERT_EQ(1u, bindings->m_FloatBindingCount);
    EXPECT_EQ(&renderer, bindings->m_FloatBindings[0].targetObject);
    Kinetra::ValueArray& values = *bindings->m_Values.m_DefaultValues;
    // The value is set by hand and no clip is evaluated. The curve itself is never sampled, so
    // 0.75 in the sheet can only have come through this array.
    values.m_FloatValues.Get()[0] = 0.75f;
    Kinetra::WriteFloatBindingValues(*bindings, values);
    const ShaderPropertySheet* sheet = renderer.GetPropertySheet();
    ASSERT_NE(nullptr, sheet);
    EXPECT_FLOAT_EQ(0.75f, sheet->GetVector(sheet->FindIndex(kShaderPropVector, m_Color)).y);
    // The bindings were built from the set, so they are released first.
    Kinetra::DestroyGenericBindings(bindings, allocator);
    Kinetra::DestroyAnimationSetBindings(set, allocator);
}

TEST_F(RendererAnimationWiringTest, AnOptimizedHierarchyShowsASkinnedMeshAtItsRootBone)
{
    GameObject* root = CreateGameObject("Root");
    m_GameObjects.push_back(root);
    Transform& rootTransform = *root->QueryComponent<Transform>();
    // The order of creation decides the child indices: Body is child 0, which is fetched next,
    // then Prop and Hips.
    for (const char* name : {"Body", "Prop", "Hips"})
        CreateGameObject(name)->QueryComponent<Transform>()->SetParent(&rootTransform, false);
    Transform& bodyTransform = rootTransform.GetChild(0);
    auto* skinned = static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(bodyTransform.GetGameObject(), SkinnedMeshRenderer::kClassID));
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(mesh->GetInstanceID());
    // This hash is the only link between mesh and skeleton. It equals the ID that MakePathAvatar
    // gives node 1, so the mesh needs neither vertices nor bones.
    mesh->SetRootBoneNameHash(ComputeCRC32("Hips", 4));
    skinned->SetSharedMesh(mesh);

    Kinetra::memory::ChainedAllocator allocator;
    Kinetra::AvatarConstant* avatar = MakePathAvatar(allocator, {"", "Hips"});
    Kinetra::SkeletonBindings* bindings = Kinetra::CreateExposedSkeletonBindings(rootTransform, *avatar, allocator);
    // Body names no node but shows the hips; Prop is neither; Hips is its own node.
    ASSERT_EQ(2u, bindings->m_ExposedCount);
    EXPECT_EQ(&bodyTransform, bindings->m_ExposedTransforms[0].m_Transform);
    EXPECT_EQ(-1, bindings->m_ExposedTransforms[0].m_NameNode);
    EXPECT_EQ(1, bindings->m_ExposedTransforms[0].m_PoseNode);
    EXPECT_EQ(1, bindings->m_ExposedTransforms[1].m_NameNode);
    Kinetra::DestroySkeletonBindings(bindings, allocator);
}
}
