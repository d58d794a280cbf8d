// The mesh group combiner on the world tests' engine: the registry by name, scale baking over a
// hierarchy (the tolerance, children, colliders by type, an ancestor still to bake), overlays
// inside the renderer with their queues and colours, property records taken from the last
// material and applied through the shared block, the slot setters' wrapping and frame offsets,
// UV frames, the recursive renderer switch over children without a combiner, and trigger volumes.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/EffectObjects/EffectObjectsFixture.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using namespace effectobjectstest;
using Managed::Ref;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
namespace EffectNames = GameNames::EffectObjects;

// The registry entry appears with initialisation, not with construction: the object is still
// inactive when the combiner is added, so the first lookup finds nothing, and SetActive runs the
// Awake that registers it. Destroying the object takes the name out again.
TEST_F(MeshGroupCombinerTest, InitialisedInstancesAreFoundByNameUntilDestroyed)
{
    VornaEngine::GameObject& object = MakeDrawnObject("Glow Panel");
    MeshGroupCombiner& combiner = AddCombiner(object);
    EXPECT_EQ(nullptr, MeshGroupCombiner::FindByName(Text("Glow Panel").Get()).Get()) << "not initialised yet";
    object.SetActive(true);
    EXPECT_TRUE(combiner.initialized) << "Awake initialises";
    EXPECT_EQ(&combiner, MeshGroupCombiner::FindByName(Text("Glow Panel").Get()).Get());
    EXPECT_EQ(nullptr, MeshGroupCombiner::FindByName(Text("glow panel").Get()).Get()) << "the name is matched by case";
    EXPECT_EQ(nullptr, MeshGroupCombiner::FindByName(Text("Nothing by this name").Get()).Get());
    // Awake has already initialised this combiner, so a second call must return false. Callers can
    // therefore tell from the result whether their call did the work.
    EXPECT_FALSE(combiner.Initialize(&object, false, false, true, true)) << "only once";

    // From here on the references object and combiner name destroyed things; only the lookup by
    // name may follow.
    VornaEngine::Object::DestroyImmediateDefault(&object);
    EXPECT_EQ(nullptr, MeshGroupCombiner::FindByName(Text("Glow Panel").Get()).Get());
}

// Three objects go through the same set-up: one baked at scale 2, one whose scale is within the
// tolerance of 1, and one with baking turned off. The last two keep a bake from becoming
// unconditional.
TEST_F(MeshGroupCombinerTest, BakingDoublesTheMeshAndMovesChildrenButASubToleranceScaleOnlyResets)
{
    VornaEngine::GameObject& parent = MakeDrawnObject("Scaled");
    parent.GetTransform()->SetLocalScale(Vector3{2.0f, 2.0f, 2.0f});
    VornaEngine::GameObject& child = MakeObject("Child");
    Parent(child, parent);
    // The child's place in the world must survive the bake. Before it, local x 1 under scale 2
    // gives 2; after it, the parent's scale is 1, so the child's local x has to become 2. The
    // child's own scale goes from 1 to 2 for the same reason.
    child.GetTransform()->SetLocalPosition(Vector3{1.0f, 0.0f, 0.0f});
    MeshGroupCombiner& combiner = AddCombiner(parent);
    Initialize(combiner, true);
    ExpectNear(parent.GetTransform()->GetLocalScale(), Vector3::GetOne(), "parent scale");
    // Vertex 3 is the corner at (0.5, 0.5, 0) before the bake, so a scale of 2 puts it at (1, 1,
    // 0).
    ExpectNear(combiner.mesh->GetVertices()->At<Vector3>(3), Vector3{1.0f, 1.0f, 0.0f}, "baked corner");
    ExpectNear(child.GetTransform()->GetLocalPosition(), Vector3{2.0f, 0.0f, 0.0f}, "child position");
    ExpectNear(child.GetTransform()->GetLocalScale(), Vector3{2.0f, 2.0f, 2.0f}, "child scale");
    // The count covers children with and without a combiner, so code that walks childCombiners up
    // to this count must test each cell for null before using it.
    EXPECT_EQ(1, combiner.childCombinerCount);
    EXPECT_EQ(nullptr, combiner.childCombiners->GetRef(0)) << "a child without a combiner leaves its cell empty";
    EXPECT_FALSE(combiner.applyToChildren);

    VornaEngine::GameObject& nearlyOne = MakeDrawnObject("Nearly one");
    // One factor lies above 1 and the other below, each by 0.00005, so the tolerance has to work
    // on the absolute difference.
    nearlyOne.GetTransform()->SetLocalScale(Vector3{1.00005f, 0.99995f, 1.0f});
    MeshGroupCombiner& untouched = AddCombiner(nearlyOne);
    Initialize(untouched, true);
    EXPECT_EQ(nullptr, untouched.mesh.Get()) << "no bake, so no instance mesh taken";
    const Vector3 scale = nearlyOne.GetTransform()->GetLocalScale();
    // Compared exactly on purpose: a tolerance wider than 0.00005 would pass even if the scale had
    // been left as it was. The reset has to write 1 itself.
    EXPECT_EQ(1.0f, scale.x);
    EXPECT_EQ(1.0f, scale.y);

    VornaEngine::GameObject& kept = MakeDrawnObject("Kept");
    kept.GetTransform()->SetLocalScale(Vector3{3.0f, 3.0f, 3.0f});
    VornaEngine::GameObject& keptChild = MakeObject("Kept child");
    Parent(keptChild, kept);
    keptChild.GetTransform()->SetLocalPosition(Vector3{1.0f, 0.0f, 0.0f});
    // With false as the second argument neither the transform nor the child changes: the child
    // keeps local x 1 and the parent keeps scale 3.
    Initialize(AddCombiner(kept), false);
    ExpectNear(keptChild.GetTransform()->GetLocalPosition(), Vector3{1.0f, 0.0f, 0.0f}, "unbaked child position");
    ExpectNear(kept.GetTransform()->GetLocalScale(), Vector3{3.0f, 3.0f, 3.0f}, "unbaked scale");
}

// Each collider type takes the scale in its own way: a box per axis, a sphere by one chosen axis,
// a capsule by its direction. Unit sizes and centres are used throughout, so each expected number
// is simply the scale factor that was applied.
TEST_F(MeshGroupCombinerTest, CollidersAreFittedByTheirExactType)
{
    // One row for the sphere and capsule tables. The sphere rows fill direction and height with 0
    // and their loop reads neither.
    struct Case
    {
        // Printed with a failed expectation, to tell which row of the table it came from.
        const char* what;
        int32_t direction;  // capsule only
        Vector3 scale;
        float radius;
        float height;
    };
    // Three different factors, so a result that took the wrong axis cannot pass by chance.
    const Vector3 s{2.0f, 3.0f, 4.0f};
    {
        VornaEngine::GameObject& object = MakeDrawnObject("Box");
        object.GetTransform()->SetLocalScale(s);
        Ref<VornaEngine::BoxCollider> box = object.AddComponentOfType<VornaEngine::BoxCollider>();
        box->SetCenter(Vector3{1.0f, 1.0f, 1.0f});
        box->SetSize(Vector3{1.0f, 1.0f, 1.0f});
        Initialize(AddCombiner(object), true);
        // Centre and size both start as (1, 1, 1), so after scaling by (2, 3, 4) both equal the
        // scale.
        ExpectNear(box->GetCenter(), s, "box centre");
        ExpectNear(box->GetSize(), s, "box size");
    }
    // The radius starts at 1 and is multiplied by a single axis. In the last row x and y are both
    // 3, so neither exceeds the other, and the choice ends at z with its 2 although that is the
    // smallest.
    const Case spheres[] = {{"z largest", 0, s, 4.0f, 0.0f}, {"x largest", 0, Vector3{3.0f, 2.0f, 2.0f}, 3.0f, 0.0f},
                            {"tie falls to z", 0, Vector3{3.0f, 3.0f, 2.0f}, 2.0f, 0.0f}};
    for (const Case& c : spheres)
    {
        VornaEngine::GameObject& object = MakeDrawnObject("Sphere");
        object.GetTransform()->SetLocalScale(c.scale);
        Ref<VornaEngine::SphereCollider> sphere = object.AddComponentOfType<VornaEngine::SphereCollider>();
        sphere->SetRadius(1.0f);
        Initialize(AddCombiner(object), true);
        EXPECT_NEAR(c.radius, sphere->GetRadius(), 1e-5f) << c.what;
    }
    // A capsule along y (its default): the height by y, the radius by the larger of x and z.
    const Case capsules[] = {{"along y", 1, s, 4.0f, 3.0f}, {"along y, x larger", 1, Vector3{5.0f, 3.0f, 4.0f}, 5.0f, 3.0f}};
    // In the first row the scale (2, 3, 4) gives height 3 from y and radius 4, the larger of 2 and
    // 4. The second row raises x to 5, so the radius must follow x instead of z.
    for (const Case& c : capsules)
    {
        VornaEngine::GameObject& object = MakeDrawnObject("Capsule");
        object.GetTransform()->SetLocalScale(c.scale);
        Ref<VornaEngine::CapsuleCollider> capsule = object.AddComponentOfType<VornaEngine::CapsuleCollider>();
        // The direction is read and not set: the expected numbers hold for a capsule along y
        // alone, so any other default ends the test here.
        ASSERT_EQ(c.direction, capsule->GetDirection());
        capsule->SetRadius(1.0f);
        capsule->SetHeight(1.0f);
        capsule->SetCenter(Vector3{1.0f, 1.0f, 1.0f});
        Initialize(AddCombiner(object), true);
        EXPECT_NEAR(c.radius, capsule->GetRadius(), 1e-5f) << c.what;
        EXPECT_NEAR(c.height, capsule->GetHeight(), 1e-5f) << c.what;
        // Unlike the radius, the centre is scaled axis by axis, so a centre of (1, 1, 1) ends up
        // equal to the scale.
        ExpectNear(capsule->GetCenter(), c.scale, c.what);
    }
}

// If a child could initialise itself before its ancestor had baked, it would do so under a scale
// that is about to change. The child's call is therefore refused, and the parent's own
// initialisation picks the child up.
TEST_F(MeshGroupCombinerTest, AChildOfAnAncestorStillToBakeWaitsForTheAncestorsWalk)
{
    VornaEngine::GameObject& parent = MakeDrawnObject("Pending parent");
    parent.GetTransform()->SetLocalScale(Vector3{2.0f, 2.0f, 2.0f});
    MeshGroupCombiner& parentCombiner = AddCombiner(parent);
    // Set on the field because Awake, which initialises this combiner further down, takes no
    // arguments. It also has to be set before the child's attempt, since this pending bake is what
    // makes the child wait.
    parentCombiner.bakeScale = true;
    VornaEngine::GameObject& child = MakeDrawnObject("Pending child");
    Parent(child, parent);
    // The child is active in itself but its parent is not, so its Awake has not run and the direct
    // call below is its first attempt.
    child.SetActive(true);
    child.GetTransform()->SetLocalPosition(Vector3{1.0f, 0.0f, 0.0f});
    MeshGroupCombiner& childCombiner = AddCombiner(child);
    EXPECT_FALSE(childCombiner.Initialize(&child, false, false, true, true));
    // A refusal must leave the flag clear. Were it set, the parent's walk would find the child
    // already initialised and pass it by.
    EXPECT_FALSE(childCombiner.initialized);

    parent.SetActive(true);
    EXPECT_TRUE(parentCombiner.initialized);
    EXPECT_TRUE(childCombiner.initialized) << "initialised by the parent's walk";
    // Here the child has a combiner, so its cell is filled, in contrast to the empty cell that a
    // bare child leaves.
    EXPECT_EQ(&childCombiner, parentCombiner.childCombiners->GetRef(0));
    ExpectNear(child.GetTransform()->GetLocalPosition(), Vector3{2.0f, 0.0f, 0.0f}, "child moved by the bake");
}

// Overlays are shown by lengthening the renderer's own material array and hidden by shortening it
// again. The combined array is prepared during initialisation, so the overlay materials and
// colours are assigned before it.
TEST_F(MeshGroupCombinerTest, OneSubMeshShowsBothOverlaysAfterItsMaterialsWithTheirQueuesAndColours)
{
    VornaEngine::GameObject& object = MakeDrawnObject("Overlaid");
    MeshGroupCombiner& combiner = AddCombiner(object);
    combiner.overlayMaterialA = MakeMaterial();
    combiner.overlayMaterialB = MakeMaterial();
    combiner.overlayColorB = VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f};
    Initialize(combiner);
    // One base material plus the two overlays makes three cells: the base at 0, A at 1 and B at 2.
    ASSERT_EQ(3, combiner.overlayMaterials->GetLength());
    EXPECT_EQ(1, combiner.overlayIndexA);
    EXPECT_EQ(2, combiner.overlayIndexB);
    EXPECT_NE(combiner.overlayMaterialA.Get(), combiner.overlayMaterials->GetRef(1)) << "the overlay cell holds a copy";
    // The colour is read from the copy in the array; overlayMaterialB itself is a different
    // object, and it is not the one the renderer shows.
    auto* copyB = static_cast<VornaEngine::Material*>(combiner.overlayMaterials->GetRef(2));
    ExpectNear4(copyB->GetVectorByName(Text(EffectNames::kOverlayColorProperty).Get()), Vector4{0.25f, 0.5f, 0.75f, 1.0f}, "colour B");

    VornaEngine::Renderer& renderer = *combiner.targetRenderer;
    combiner.SetOverlayVisible(true);
    Ref<System::Array> shown = renderer.GetSharedMaterials();
    ASSERT_EQ(3, shown->GetLength());
    // Array order and drawing order differ. The cells are base, A, B, while the queues 2449, 2448,
    // 2450 draw A first, then the base, then B, because lower queues are drawn earlier.
    const int32_t queues[3] = {2449, 2448, 2450};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(queues[i], static_cast<VornaEngine::Material*>(shown->GetRef(i))->GetRenderQueue()) << "material " << i;
    // Hiding brings the renderer back to its single base material.
    combiner.SetOverlayVisible(false);
    EXPECT_EQ(1, renderer.GetSharedMaterials()->GetLength());

    // Without A the array has two cells and B moves up to cell 1, yet it keeps queue 2450. The
    // queue belongs to the overlay and not to its position in the array.
    VornaEngine::GameObject& onlyB = MakeDrawnObject("Only B");
    MeshGroupCombiner& second = AddCombiner(onlyB);
    second.overlayMaterialB = MakeMaterial();
    Initialize(second);
    second.SetOverlayVisible(true);
    Ref<System::Array> withB = second.targetRenderer->GetSharedMaterials();
    ASSERT_EQ(2, withB->GetLength());
    EXPECT_EQ(2449, static_cast<VornaEngine::Material*>(withB->GetRef(0))->GetRenderQueue()) << "no base material below the others";
    EXPECT_EQ(2450, static_cast<VornaEngine::Material*>(withB->GetRef(1))->GetRenderQueue());
}

// Two collections are at work. The list of records gathers what is found on every material, while
// the named slots point at records of the last material alone. Setters go through the slots; the
// property block is filled from the list.
TEST_F(MeshGroupCombinerTest, SlotsHoldTheLastMaterialsRecordsAndTheBlockCarriesEveryRecord)
{
    // The first material gets a float and a vector, the last one a different float. That makes
    // three records, of which one can reach a slot.
    Ref<VornaEngine::Material> first = MakeMaterial();
    first->SetFloatByName(Text(EffectNames::kFloatProperties[0]).Get(), 0.5f);
    first->SetVectorByName(Text(EffectNames::kVectorProperties[3]).Get(), Vector4{0.1f, 0.2f, 0.3f, 0.4f});
    Ref<VornaEngine::Material> last = MakeMaterial();
    last->SetFloatByName(Text(EffectNames::kFloatProperties[1]).Get(), 0.75f);
    VornaEngine::GameObject& object = MakeDrawnObject("Recorded");
    Ref<System::Array> materials = System::Array::NewOf<Ref<VornaEngine::Material>>(2);
    materials->SetRef(0, first.Get());
    materials->SetRef(1, last.Get());
    // The renderer needs both materials before Initialize, which is when the records are collected
    // from them.
    object.GetComponent<VornaEngine::Renderer>()->SetSharedMaterials(materials.Get());
    MeshGroupCombiner& combiner = AddCombiner(object);
    Initialize(combiner);

    EXPECT_EQ(3, combiner.propertyRecords->GetCount()) << "every record found is kept";
    EXPECT_EQ(nullptr, combiner.floatProperty0.Get()) << "the last material lacks it";
    EXPECT_EQ(nullptr, combiner.vectorProperty3.Get());
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(nullptr, combiner.floatProperty1.Get());
    EXPECT_EQ(0.75f, combiner.floatProperty1->floatValue);

    // The setter changes the value held in the record; ApplyPropertyBlock afterwards carries it to
    // the renderer.
    combiner.SetFloatProperty1(0.25f);
    combiner.SetFloatProperty0(9.0f);  // an empty slot: nothing
    combiner.ApplyPropertyBlock();
    // The result is read from the native renderer's property sheet, where the applied block ends
    // up, and not from the materials.
    auto* native = static_cast<::Renderer*>(combiner.targetRenderer->GetCachedPtr());
    const ShaderPropertySheet* sheet = native->GetPropertySheet();
    ASSERT_NE(nullptr, sheet);
    const int32_t blend = sheet->FindIndex(kShaderPropFloat, VornaEngine::Shader::PropertyToID(Text(EffectNames::kFloatProperties[1]).Get()));
    const int32_t intensity = sheet->FindIndex(kShaderPropFloat, VornaEngine::Shader::PropertyToID(Text(EffectNames::kFloatProperties[0]).Get()));
    // A negative index means that the sheet has no such property, so the index is checked before
    // GetFloat uses it.
    ASSERT_GE(blend, 0);
    EXPECT_EQ(0.25f, sheet->GetFloat(blend));
    ASSERT_GE(intensity, 0) << "the first material's record still travels";
    // The 0.5 also shows that the earlier write of 9 through the empty slot did not reach the
    // first material's record.
    EXPECT_EQ(0.5f, sheet->GetFloat(intensity));
}

// SetWrappedVector and SetFrameOffset both write into vector slots, and both can touch just half
// of one. The tests therefore check the untouched components as well as the written ones.
TEST_F(MeshGroupCombinerTest, VectorWritesWrapOnceAndFrameOffsetsWriteTheirHalves)
{
    Ref<VornaEngine::Material> material = MakeMaterial();
    // The zeros do not matter as values; setting the property is what gives the combiner a record
    // and so fills the slot.
    material->SetVectorByName(Text(EffectNames::kVectorProperties[3]).Get(), Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    material->SetVectorByName(Text(EffectNames::kVectorProperties[8]).Get(), Vector4{1.0f, 1.0f, 0.0f, 0.0f});
    VornaEngine::GameObject& object = MakeDrawnObject("Scrolled", material.Get());
    MeshGroupCombiner& combiner = AddCombiner(object);
    Initialize(combiner);

    // A component above 1 loses 1 and a negative one gains 1, a single time: 1.2 becomes 0.2, -0.3
    // becomes 0.7, 0.5 stays, and 2.5 stops at 1.5 instead of reaching 0.5.
    ExpectNear4(combiner.SetWrappedVector(false, 1.2f, -0.3f, 0.5f, 2.5f), Vector4{0.2f, 0.7f, 0.5f, 1.5f}, "returned");
    ExpectNear4(combiner.vectorProperty3->vectorValue, Vector4{0.2f, 0.7f, 0.5f, 1.5f}, "offset slot");
    // With true, the first two inputs wrap to 0.5 and 0.75 and land in z and w of slot 8. Its x
    // and y keep their 1, and the two sevens are not used.
    combiner.SetWrappedVector(true, 1.5f, -0.25f, 7.0f, 7.0f);
    ExpectNear4(combiner.vectorProperty8->vectorValue, Vector4{1.0f, 1.0f, 0.5f, 0.75f}, "alternate into the scale's z, w");

    // A value of which and the vector it must leave behind: 0 writes both halves, 1 writes x and
    // y, 2 writes z and w, and 3 writes nothing.
    struct Case
    {
        int32_t which;
        Vector4 expected;
    };
    // Frame 5 of 4 columns, cells 0.25: u = 0.25, v = 0.75.
    const Case cases[] = {{0, {0.25f, 0.75f, 0.25f, 0.75f}}, {1, {0.25f, 0.75f, 9.0f, 9.0f}}, {2, {9.0f, 9.0f, 0.25f, 0.75f}},
                          {3, {9.0f, 9.0f, 9.0f, 9.0f}}};
    for (const Case& c : cases)
    {
        // Refilled for each row so that nothing carries over. A 9 in the result marks a component
        // that the call left alone, since no computed offset here comes near it.
        combiner.vectorProperty3->vectorValue = Vector4{9.0f, 9.0f, 9.0f, 9.0f};
        // Frame 5 with 4 columns is column 1 (5 modulo 4) in row 1 (5 divided by 4). Column 1
        // gives u 0.25, and row 1 counts down from the top, 1 - 0.25 = 0.75.
        combiner.SetFrameOffset(5, 4, c.which, 0.25f, 0.25f);
        ExpectNear4(combiner.vectorProperty3->vectorValue, c.expected, ("which " + std::to_string(c.which)).c_str());
    }

    // No vector properties were set on this object, so its slots are empty. The write then hands
    // back its inputs without wrapping them, and the read gives zero instead of failing.
    VornaEngine::GameObject& plain = MakeDrawnObject("Plain");
    MeshGroupCombiner& empty = AddCombiner(plain);
    Initialize(empty);
    ExpectNear4(empty.SetWrappedVector(false, 1.2f, -0.3f, 0.5f, 2.5f), Vector4{1.2f, -0.3f, 0.5f, 2.5f}, "an empty slot returns its inputs");
    ExpectNear4(empty.GetVectorProperty2(), Vector4{0.0f, 0.0f, 0.0f, 0.0f}, "an empty slot reads zero");
}

TEST_F(MeshGroupCombinerTest, UvFramesCopyTheMeshsCoordinatesWithTheirOffsets)
{
    VornaEngine::GameObject& object = MakeDrawnObject("Framed");
    MeshGroupCombiner& combiner = AddCombiner(object);
    Initialize(combiner);
    // The arguments are 2 columns, 3 frames and a cell of 0.5 by 0.25. Frames 0 and 1 fill the
    // first row and frame 2 starts the second.
    combiner.AddUvFrameGrid(2, 3, 0.5f, 0.25f);
    EXPECT_EQ(3, combiner.uvFrameCount);
    combiner.SetUvFrame(2);
    // Frame 2 of 2 columns: du 0, dv 0.25 taken off v.
    Ref<System::Array> uv = combiner.mesh->GetUV();
    EXPECT_NEAR(0.0f, uv->At<Vector2>(3).x - 1.0f, 1e-6f);
    EXPECT_NEAR(0.75f, uv->At<Vector2>(3).y, 1e-6f);
    combiner.SetUvFrame(1);
    // Frame 1 is column 1 of the first row, so the corner's u goes from 1 to 1 + 0.5.
    EXPECT_NEAR(1.5f, combiner.mesh->GetUV()->At<Vector2>(3).x, 1e-6f);

    // New frames are appended after the existing three and take indices 3 to 6. They start from
    // the coordinates the mesh shows at this moment, so the SetUvFrame(1) above is part of the
    // set-up.
    combiner.AddUvFramesAlongU(4, 1.0f);
    EXPECT_EQ(7, combiner.uvFrameCount);
    combiner.SetUvFrame(6);
    // Frame 6 is the fourth of four steps across 1.0, an offset of 0.75. Corner 0 already stood at
    // 0.5 from frame 1, which makes 1.25.
    EXPECT_NEAR(1.25f, combiner.mesh->GetUV()->At<Vector2>(0).x, 1e-6f) << "three quarters over the coordinates frame 1 showed";
}

TEST_F(MeshGroupCombinerTest, TheRecursiveRendererSwitchPassesOverChildrenWithoutACombiner)
{
    VornaEngine::GameObject& parent = MakeDrawnObject("Switched");
    VornaEngine::GameObject& bare = MakeObject("Bare child");
    Parent(bare, parent);
    VornaEngine::GameObject& drawn = MakeDrawnObject("Drawn child");
    Parent(drawn, parent);
    drawn.SetActive(true);
    // The test never initialises this combiner itself, though it reads its renderer below.
    MeshGroupCombiner& childCombiner = AddCombiner(drawn);
    MeshGroupCombiner& combiner = AddCombiner(parent);
    combiner.applyToChildren = true;
    combiner.overlayMaterialA = MakeMaterial();
    Initialize(combiner);
    // The bare child counts too, so the walk meets a null cell before it comes to the drawn child.
    ASSERT_EQ(2, combiner.childCombinerCount);
    EXPECT_TRUE(combiner.applyToChildren);
    // The second argument asks for the children as well as the object's own renderer.
    combiner.SetRendererEnabled(false, true);
    EXPECT_FALSE(combiner.targetRenderer->GetEnabled());
    EXPECT_FALSE(childCombiner.targetRenderer->GetEnabled());
    combiner.SetRendererEnabled(true, true);
    EXPECT_TRUE(childCombiner.targetRenderer->GetEnabled());
    // The overlay switch walks the same cells, showing the parent's overlay on the drawn child.
    combiner.SetOverlayVisible(true);
    // The child has one material and no overlay of its own; the second entry comes from the
    // parent.
    EXPECT_EQ(2, childCombiner.targetRenderer->GetSharedMaterials()->GetLength());
    combiner.SetOverlayVisible(false);
    EXPECT_EQ(1, childCombiner.targetRenderer->GetSharedMaterials()->GetLength());
}

TEST_F(MeshGroupCombinerTest, ATriggerVolumeIsAKinematicSphereSizedToTheMesh)
{
    // The last argument gives the mesh a depth of 2, which makes z the longest axis and so the one
    // that sets the radius.
    VornaEngine::GameObject& object = MakeDrawnObject("Sensor", nullptr, 2.0f);
    // Away from the origin, so a volume that was not placed at the object would show.
    object.GetTransform()->SetPosition(Vector3{3.0f, 1.0f, 0.0f});
    MeshGroupCombiner& combiner = AddCombiner(object);
    Initialize(combiner);
    Ref<VornaEngine::Material> material = MakeMaterial();
    Ref<MeshGroupCombiner> volume = combiner.CreateTriggerVolume(material.Get(), 2.0f);
    // This combiner came from CreateTriggerVolume and not from AddCombiner, so it is put on the
    // fixture's list by hand, ahead of the ASSERT that could end the test early.
    m_Combiners.push_back(volume);
    ASSERT_TRUE(volume->initialized);
    VornaEngine::GameObject& sphere = *volume->GetGameObject();
    EXPECT_EQ(object.GetTransform().Get(), sphere.GetTransform()->GetParent().Get());
    ExpectNear(sphere.GetTransform()->GetPosition(), Vector3{3.0f, 1.0f, 0.0f}, "at the object");
    ExpectNear(sphere.GetTransform()->GetLocalScale(), Vector3::GetOne(), "the size baked");
    // The mesh spans 1 × 1 × 2, so the sphere of radius 0.5 is scaled 2 × 2 × 4 and baked: its
    // collider's radius follows the largest axis.
    EXPECT_NEAR(2.0f, volume->GetComponent<VornaEngine::SphereCollider>()->GetRadius(), 1e-4f);
    EXPECT_TRUE(static_cast<::Collider*>(sphere.GetComponent<VornaEngine::Collider>()->GetCachedPtr())->GetIsTrigger());
    Ref<VornaEngine::Rigidbody> body = sphere.GetComponent<VornaEngine::Rigidbody>();
    // The engine's own null test, made before the body is used below.
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(body.Get()));
    EXPECT_TRUE(body->GetIsKinematic());
    EXPECT_FALSE(static_cast<::Rigidbody*>(body->GetCachedPtr())->GetUseGravity());
    // The volume shares the very material passed in, unlike the overlay cells, which hold copies.
    EXPECT_EQ(material.Get(), sphere.GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get());
}
}
