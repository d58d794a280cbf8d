#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "UtilityTestSupport.h"

template<class TransferFunction>
void RefHolder::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Object> target(m_Target);
    transfer.Transfer(target, "m_Target");
    if (transfer.IsReadingPPtr())
        m_Target = target.GetInstanceID();
    transfer.Transfer(m_Value, "m_Value");
}

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(RefHolder, s_RefHolderTransfer);

std::vector<std::string> Names(Transform& root)
{
    std::vector<std::string> names = {root.GetGameObject().GetName()};
    for (size_t i = 0; i < root.GetChildrenCount(); ++i)
    {
        for (const std::string& name : Names(root.GetChild(i)))
            names.push_back(name);
    }
    return names;
}

class CloneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Journal().clear();
        m_Root.SetLayer(3);
        m_Child.SetTag(5);
        m_Child.GetTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        m_Grandchild.SetActive(false);
        m_Holder = static_cast<RefHolder*>(AddComponentByClassID(m_Root, RefHolder::kClassID));
        m_Holder->m_Target = m_Grandchild.GetInstanceID();
        m_Holder->m_Value = 42;
        m_Outside = static_cast<RefHolder*>(AddComponentByClassID(m_Child, RefHolder::kClassID));
        m_Outside->m_Target = m_Elsewhere.GetInstanceID();
    }

    GameObject& m_Root = MakeGameObject("Root");
    GameObject& m_Child = MakeGameObject("Child", m_Root.GetTransform());
    GameObject& m_Grandchild = MakeGameObject("Grandchild", m_Child.GetTransform());
    GameObject& m_Elsewhere = MakeGameObject("Elsewhere");
    RefHolder* m_Holder = nullptr;
    RefHolder* m_Outside = nullptr;
};
}

void InitializeRefHolder()
{
    RegisterObjectTransferFunctions(RefHolder::kClassID, &s_RefHolderTransfer);
}

TEST_F(CloneTest, CopiesTheHierarchyAndRemapsReferencesInsideIt)
{
    Journal().clear();
    auto* copy = static_cast<GameObject*>(CloneObject(m_Root));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &m_Root);
    Transform& root = *copy->GetTransform();
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"Root(Clone)", "Child", "Grandchild"}));
    GameObject& child = root.GetChild(0).GetGameObject();
    GameObject& grandchild = root.GetChild(0).GetChild(0).GetGameObject();
    EXPECT_EQ(copy->GetLayer(), 3u);
    EXPECT_EQ(child.GetTag(), 5);
    EXPECT_FALSE(grandchild.IsSelfActive());
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_EQ(root.GetChild(0).GetLocalPosition().y, 2.0f);
    EXPECT_EQ(ComponentClassNames(*copy), (std::vector<std::string>{"Transform", "RefHolder"}));

    auto& holder = static_cast<RefHolder&>(copy->GetComponentAtIndex(1));
    EXPECT_EQ(holder.m_Value, 42);
    EXPECT_EQ(holder.m_Target, grandchild.GetInstanceID());
    EXPECT_EQ(&holder.GetGameObject(), copy);
    auto& outside = static_cast<RefHolder&>(child.GetComponentAtIndex(1));
    EXPECT_EQ(outside.m_Target, m_Elsewhere.GetInstanceID());
    // The source is untouched.
    EXPECT_EQ(m_Holder->m_Target, m_Grandchild.GetInstanceID());
    EXPECT_STREQ(m_Root.GetName(), "Root");
    // Woken with mode 4 once named.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "RefHolder awake 4"), 2);
}

TEST_F(CloneTest, CloningAComponentReturnsItsCounterpart)
{
    auto* copy = static_cast<RefHolder*>(CloneObject(*m_Outside));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, m_Outside);
    EXPECT_STREQ(copy->GetGameObject().GetName(), "Child(Clone)");
    EXPECT_EQ(copy->GetGameObject().GetTransform()->GetChildrenCount(), 1u);
    EXPECT_EQ(copy->m_Target, m_Elsewhere.GetInstanceID());

    // A component without a game object is copied alone.
    auto* loose = static_cast<RefHolder*>(Object::Produce(RefHolder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    loose->m_Value = 7;
    auto* looseCopy = static_cast<RefHolder*>(CloneObject(*loose));
    ASSERT_NE(looseCopy, nullptr);
    EXPECT_EQ(looseCopy->m_Value, 7);
}

TEST_F(CloneTest, UnderAParentWithAndWithoutWorldPose)
{
    GameObject& parent = MakeGameObject("Parent");
    parent.GetTransform()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    parent.GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& source = *m_Child.GetTransform();
    const Vector3f world = source.GetPosition();
    AddComponentByClassID(parent, HookComponent::kClassID);
    Journal().clear();

    auto* kept = static_cast<GameObject*>(CloneObjectWithParent(m_Child, *parent.GetTransform(), true));
    auto* local = static_cast<GameObject*>(CloneObjectWithParent(m_Child, *parent.GetTransform(), false));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(local, nullptr);
    // Once per clone, after the copies were woken.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "children changed Parent"), 2);
    EXPECT_EQ(Journal().back(), "children changed Parent");
    Transform& parentTransform = *parent.GetTransform();
    ASSERT_EQ(parentTransform.GetChildrenCount(), 2u);
    EXPECT_EQ(&parentTransform.GetChild(0), kept->GetTransform());
    EXPECT_EQ(&parentTransform.GetChild(1), local->GetTransform());
    EXPECT_EQ(kept->GetTransform()->GetParent(), &parentTransform);
    EXPECT_NEAR(kept->GetTransform()->GetPosition().x, world.x, 1e-5f);
    EXPECT_NEAR(kept->GetTransform()->GetPosition().y, world.y, 1e-5f);
    EXPECT_NEAR(kept->GetTransform()->GetLocalScale().x, 0.5f, 1e-5f);
    EXPECT_EQ(local->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_NEAR(local->GetTransform()->GetPosition().x, 12.0f, 1e-5f);
    // The grandchild copies moved with their roots.
    EXPECT_EQ(Names(parentTransform), (std::vector<std::string>{"Parent", "Child(Clone)", "Grandchild", "Child(Clone)", "Grandchild"}));
    EXPECT_NEAR(local->GetTransform()->GetChild(0).GetPosition().x, 12.0f, 1e-5f);
}

TEST(CloneLargeTree, MoreNodesThanTheStackMapsHoldKeepTheirShape)
{
    // 600 nodes: beyond the stack arrays of 248 transforms and 496 slots, and a parent whose
    // storage has to grow.
    std::vector<Transform*> nodes = {MakeGameObject("Node0").GetTransform()};
    for (int i = 1; i < 600; ++i)
        nodes.push_back(MakeGameObject(("Node" + std::to_string(i)).c_str(), nodes[(i - 1) / 3]).GetTransform());
    GameObject& parent = MakeGameObject("Parent");
    MakeGameObject("Existing", parent.GetTransform());

    auto* copy = static_cast<GameObject*>(CloneObjectWithParent(nodes[0]->GetGameObject(), *parent.GetTransform(), false));
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> expected = Names(*nodes[0]);
    expected[0] += "(Clone)";
    EXPECT_EQ(Names(*copy->GetTransform()), expected);
    EXPECT_EQ(Names(*parent.GetTransform()).size(), 602u);
    // Every copied node's parent pointer matches the children lists.
    std::vector<Transform*> stack = {copy->GetTransform()};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            EXPECT_EQ(transform->GetChild(i).GetParent(), transform);
            stack.push_back(&transform->GetChild(i));
        }
    }
    EXPECT_EQ(nodes[599]->GetGameObject().GetTransform(), nodes[599]);
}
