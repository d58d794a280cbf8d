#include <gtest/gtest.h>

#include "Runtime/Core/ComponentRequirements.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "UtilityTestSupport.h"

namespace
{
std::vector<int32_t> ToVector(const dynamic_array<int32_t>& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}

class AddComponentTest : public testing::Test
{
protected:
    void SetUp() override { Journal().clear(); }
    GameObject& m_Object = MakeGameObject("Body");
};
}

TEST(ComponentRequirementTables, RowsReachDerivedClassesAndConflictsGoBothWays)
{
    // HingeJoint inherits Joint's Rigidbody after the Transform of the physics row.
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(HingeJoint::kClassID)), (std::vector<int32_t>{Rigidbody::kClassID}));
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(Rigidbody::kClassID)), (std::vector<int32_t>{Transform::kClassID}));
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(BoxCollider::kClassID)), (std::vector<int32_t>{Transform::kClassID}));
    // MeshRenderer: Transform through Renderer.
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(MeshRenderer::kClassID)), (std::vector<int32_t>{Transform::kClassID}));
    EXPECT_TRUE(GetRequiredComponentClasses(Light::kClassID).size() == 1);
    EXPECT_TRUE(GetRequiredComponentClasses(GameObject::kClassID).empty());

    const std::vector<int32_t> rigidbody = ToVector(GetConflictingComponentClasses(Rigidbody::kClassID));
    // 50 is the unregistered Rigidbody2D ID; 230 and 246 are unregistered 2D classes.
    EXPECT_EQ(rigidbody, (std::vector<int32_t>{50, Collider2D::kClassID, 230, 246}));
    const std::vector<int32_t> box2D = ToVector(GetConflictingComponentClasses(BoxCollider2D::kClassID));
    EXPECT_EQ(box2D, (std::vector<int32_t>{Rigidbody::kClassID, Collider::kClassID, Joint::kClassID, 75}));
    // Rows of unregistered IDs with named or unnamed targets.
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(75)), (std::vector<int32_t>{Rigidbody::kClassID}));
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(122)), (std::vector<int32_t>{Transform::kClassID}));
    EXPECT_EQ(ToVector(GetConflictingComponentClasses(248)), (std::vector<int32_t>{248}));
    EXPECT_EQ(ToVector(GetConflictingComponentClasses(230)), (std::vector<int32_t>{Rigidbody::kClassID, Collider::kClassID, Joint::kClassID}));
    EXPECT_EQ(ToVector(GetConflictingComponentClasses(HingeJoint::kClassID)), (std::vector<int32_t>{50, Collider2D::kClassID, 230, 246}));

    EXPECT_TRUE(IsMultipleAllowed(BoxCollider::kClassID));
    EXPECT_TRUE(IsMultipleAllowed(HingeJoint::kClassID));
    EXPECT_TRUE(IsMultipleAllowed(114));
    EXPECT_FALSE(IsMultipleAllowed(Rigidbody::kClassID));
    EXPECT_FALSE(IsMultipleAllowed(Joint::kClassID));
}

TEST_F(AddComponentTest, HingeJointOnABareObjectAddsItsRigidbodyFirst)
{
    core::string error;
    Vorna::Component* joint = AddComponentByName(m_Object, "HingeJoint", &error);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetClassID(), HingeJoint::kClassID);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(ComponentClassNames(m_Object), (std::vector<std::string>{"Transform", "Rigidbody", "HingeJoint"}));
    EXPECT_EQ(&joint->GetGameObject(), &m_Object);
    // Reset twice around the attach, the smart reset, then the awake of a component created by code.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Rigidbody reset", "Rigidbody awake 8", "Rigidbody reset", "Rigidbody smart reset",
                                                   "Rigidbody awake 4", "HingeJoint reset", "HingeJoint awake 8", "HingeJoint reset",
                                                   "HingeJoint smart reset", "HingeJoint awake 4"}));
}

TEST_F(AddComponentTest, RefusalsCarryTheirTexts)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> before;
        std::string expected;
    };
    const Case cases[] = {
        {"Rigidbody", {"BoxCollider2D"},
         "Can't add component 'Rigidbody' to Body because it conflicts with the existing 'BoxCollider2D' derived component!"},
        {"Rigidbody", {"Rigidbody"}, "Can't add component 'Rigidbody' to Body because such a component is already added to the game object!"},
        {"Collider", {}, "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead."},
        {"VornaEngine.Nothing", {}, "Can't add component because class 'Nothing' doesn't exist!"},
        {"GameObject", {}, "Can't add component because 'GameObject' is not derived from Component."},
        {"HingeJoint", {"BoxCollider2D"},
         "Can't add component 'HingeJoint' to Body because it conflicts with the existing 'BoxCollider2D' derived component!"},
    };
    for (const Case& each : cases)
    {
        GameObject& gameObject = MakeGameObject("Body");
        for (const char* before : each.before)
            ASSERT_NE(AddComponentByName(gameObject, before), nullptr) << before;
        const std::vector<std::string> classesBefore = ComponentClassNames(gameObject);
        core::string error;
        EXPECT_EQ(AddComponentByName(gameObject, each.name, &error), nullptr) << each.name;
        EXPECT_EQ(error, each.expected);
        EXPECT_EQ(ComponentClassNames(gameObject), classesBefore);
        // Without an error text the refusal is silent and the same.
        EXPECT_EQ(AddComponentByName(gameObject, each.name), nullptr);
    }
}

TEST_F(AddComponentTest, MultipleAllowedClassesMayRepeat)
{
    ASSERT_NE(AddComponentByName(m_Object, "BoxCollider"), nullptr);
    EXPECT_NE(AddComponentByName(m_Object, "BoxCollider"), nullptr);
    EXPECT_NE(AddComponentByName(m_Object, "VornaEngine.Light"), nullptr);
    EXPECT_EQ(ComponentClassNames(m_Object), (std::vector<std::string>{"Transform", "BoxCollider", "BoxCollider", "Light"}));
}

TEST_F(AddComponentTest, SecondTransformAndObjectBeingDestroyed)
{
    core::string error;
    EXPECT_EQ(AddComponentByClassID(m_Object, Transform::kClassID, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add a Transform component because one is already added.");

    GameObject& doomed = MakeGameObject("Doomed");
    doomed.MarkBeingDestroyed();
    EXPECT_EQ(AddComponentByName(doomed, "Rigidbody", &error), nullptr);
    EXPECT_EQ(error, "Can't add component to object that is being destroyed.");
}

TEST_F(AddComponentTest, RequirementsAreMadeOnlyWhenMissing)
{
    // A game object without a transform receives the Transform a Rigidbody needs, first.
    auto* bare = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bare->Reset();
    bare->SetName("Bare");
    ASSERT_NE(AddComponentByName(*bare, "Rigidbody"), nullptr);
    EXPECT_EQ(ComponentClassNames(*bare), (std::vector<std::string>{"Transform", "Rigidbody"}));
    // The Rigidbody is there: the second joint only adds itself.
    ASSERT_NE(AddComponentByName(*bare, "HingeJoint"), nullptr);
    ASSERT_NE(AddComponentByName(*bare, "HingeJoint"), nullptr);
    EXPECT_EQ(ComponentClassNames(*bare), (std::vector<std::string>{"Transform", "Rigidbody", "HingeJoint", "HingeJoint"}));
}

TEST_F(AddComponentTest, AbstractRequirementNamesEveryConcreteClass)
{
    core::string error;
    EXPECT_EQ(AddComponentWithRequirements(m_Object, AudioFilterStandIn::kClassID, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object 'Body' first.");
    EXPECT_EQ(ComponentClassNames(m_Object), (std::vector<std::string>{"Transform"}));
}

TEST(CreatePrimitive, EveryTypeGetsItsNameComponentsAndMesh)
{
    static std::vector<std::string> s_Meshes;
    static int s_Materials = 0;
    static std::vector<float> s_Heights;
    const PrimitiveCallbacks callbacks = {
        [](Vorna::Component&, const char* fileName) { s_Meshes.push_back(fileName); },
        [](Vorna::Component&, float height) { s_Heights.push_back(height); },
        [](Vorna::Component&) { ++s_Materials; },
    };
    s_Meshes.clear();
    s_Materials = 0;
    s_Heights.clear();
    SetPrimitiveCallbacks(&callbacks);
    const std::vector<std::vector<std::string>> expected = {
        {"Sphere", "SphereCollider", "New-Sphere.fbx"}, {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
        {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
        {"Plane", "MeshCollider", "New-Plane.fbx"}, {"Quad", "MeshCollider", "Quad.fbx"},
    };
    for (int32_t type = 0; type < 6; ++type)
    {
        GameObject* primitive = CreatePrimitive(type);
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(primitive->GetName(), expected[type][0].c_str());
        EXPECT_TRUE(primitive->IsActive());
        EXPECT_EQ(ComponentClassNames(*primitive), (std::vector<std::string>{"Transform", "MeshFilter", expected[type][1], "MeshRenderer"}));
        EXPECT_EQ(s_Meshes.back(), expected[type][2]);
    }
    EXPECT_EQ(s_Materials, 6);
    EXPECT_EQ(s_Heights, (std::vector<float>{2.0f, 2.0f}));
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);

    // Without the mesh module a primitive is still built, without a mesh.
    SetPrimitiveCallbacks(nullptr);
    Journal().clear();
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    ASSERT_NE(cube, nullptr);
    // The box collider is fitted again after the renderer arrived.
    const std::vector<std::string>& journal = Journal();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
              (std::vector<std::string>{"BoxCollider reset", "BoxCollider smart reset", "BoxCollider awake 0"}));
}

TEST(CreateGameObject, DefaultNameAndTransform)
{
    GameObject* gameObject = CreateGameObject(nullptr);
    ASSERT_NE(gameObject, nullptr);
    EXPECT_STREQ(gameObject->GetName(), "New Game Object");
    EXPECT_EQ(ComponentClassNames(*gameObject), (std::vector<std::string>{"Transform"}));
    EXPECT_TRUE(gameObject->IsActive());

    LogRecorder log;
    static const char* const kNames[] = {"Rigidbody", "Nope", nullptr};
    GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", false, 4, kNames);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 4u);
    EXPECT_EQ(ComponentClassNames(*hidden), (std::vector<std::string>{"Transform", "Rigidbody"}));
    EXPECT_EQ(log.Count("Can't add component because class 'Nope' doesn't exist!"), 1u);
}
