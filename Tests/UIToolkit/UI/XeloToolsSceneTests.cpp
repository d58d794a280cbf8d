// XeloTools on scenes: activation in compatibility mode, layers, descendants, widget children
// above the existing depths, renumbering and raising depths, the raycast depth, colliders left
// alone and the pixel snapping of hierarchies.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Vector3;

namespace
{
using XeloToolsSceneTest = UIToolkitScene;
}

TEST_F(XeloToolsSceneTest, ActivatingInCompatibilityModeSwitchesOnASubtreeSwitchedOffByHand)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a", top.Get());
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("b", top.Get());
    Managed::Ref<VornaEngine::GameObject> deep = MakeObject("deep", a.Get());
    for (VornaEngine::GameObject* object : {top.Get(), a.Get(), b.Get(), deep.Get()})
        object->SetActive(false);
    XeloTools::SetActive(top.Get(), true);
    EXPECT_TRUE(a->GetActiveSelf() && b->GetActiveSelf() && deep->GetActiveSelf());

    XeloTools::Deactivate(top->GetTransform().Get());
    a->SetActive(false);
    b->SetActive(true);
    XeloTools::SetActive(top.Get(), true);
    EXPECT_FALSE(a->GetActiveSelf());
    XeloTools::SetActiveChildren(top.Get(), false);
    EXPECT_FALSE(b->GetActiveSelf());
}

TEST_F(XeloToolsSceneTest, LayersDescendantsAndRoots)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", top.Get());
    XeloTools::SetChildLayer(top->GetTransform().Get(), 7);
    EXPECT_EQ(top->GetLayer(), 0);
    EXPECT_EQ(child->GetLayer(), 7);
    XeloTools::SetLayer(top.Get(), 9);
    EXPECT_EQ(top->GetLayer(), 9);
    EXPECT_EQ(child->GetLayer(), 9);
    EXPECT_TRUE(XeloTools::IsDescendant(top->GetTransform().Get(), top->GetTransform().Get()));
    EXPECT_TRUE(XeloTools::IsDescendant(top->GetTransform().Get(), child->GetTransform().Get()));
    EXPECT_FALSE(XeloTools::IsDescendant(child->GetTransform().Get(), top->GetTransform().Get()));
    EXPECT_FALSE(XeloTools::IsDescendant(nullptr, top->GetTransform().Get()));
    EXPECT_EQ(XeloTools::GetRoot(child.Get()).Get(), top.Get());
}

TEST_F(XeloToolsSceneTest, WidgetChildrenGoAboveTheExistingDepthsAndRenumberingClosesGaps)
{
    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    EXPECT_EQ(XeloTools::NextDepthAbove(holder.Get()), 0);
    MakeWidget("three", 10, 10, holder.Get())->SetDepth(3);
    MakeWidget("seven", 10, 10, holder.Get())->SetDepth(7);
    Managed::Ref<UIWidget> added = XeloTools::AddWidgetChild<UIWidget>(holder.Get(), 2147483647);
    m_Objects.push_back(added->GetGameObject());
    EXPECT_EQ(added->depth, 8);
    EXPECT_EQ(added->width, 100);
    EXPECT_EQ(added->GetGameObject()->GetName()->ToUTF8(), core::string("Widget"));

    Managed::Ref<System::Array> list = System::Array::NewOf<UIWidget>(4);
    const int32_t depths[4] = {20, 5, 9, 5};
    for (int32_t i = 0; i < 4; ++i)
    {
        Managed::Ref<UIWidget> widget = MakeWidget("numbered", 10, 10);
        widget->SetDepth(depths[i]);
        list->SetRef(i, widget.Get());
    }
    XeloTools::RenumberWidgetDepthsOf(list.Get());
    const int32_t expected[4] = {0, 0, 1, 2};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<UIWidget*>(list->GetRef(i))->depth, expected[i]) << i;
}

TEST_F(XeloToolsSceneTest, RaisingAWidgetPutsItAboveTheOthersOfItsPanelAndTheRaycastDepthFollows)
{
    Managed::Ref<UIWidget> a = MakeWidget("a", 10, 10);
    Managed::Ref<UIWidget> b = MakeWidget("b", 10, 10);
    a->SetDepth(1);
    b->SetDepth(2);
    XeloTools::RaiseDepth(a->GetGameObject().Get());
    EXPECT_GT(a->depth, b->depth);
    EXPECT_EQ(XeloTools::RaycastDepthOf(a->GetGameObject().Get()), a->GetHitDepth());

    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    Managed::Ref<UIWidget> off = MakeWidget("off", 10, 10, holder.Get());
    off->SetEnabled(false);
    EXPECT_EQ(XeloTools::RaycastDepthOf(holder.Get()), 2147483647);
}

TEST_F(XeloToolsSceneTest, SnappingAHierarchyRoundsPlacementsAndWidgets)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    top->GetTransform()->SetLocalPosition(Vector3{1.4f, 2.5f, 3.6f});
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", top.Get());
    child->GetTransform()->SetLocalScale(Vector3{1.2f, 0.8f, 2.5f});
    XeloTools::SnapHierarchyToPixels(top->GetTransform().Get());
    EXPECT_TRUE(Vector3::OperatorEquals(top->GetTransform()->GetLocalPosition(), Vector3{1.0f, 2.0f, 4.0f}));
    EXPECT_TRUE(Vector3::OperatorEquals(child->GetTransform()->GetLocalScale(), Vector3{1.0f, 1.0f, 2.0f}));
    EXPECT_TRUE(Vector3::OperatorEquals(XeloTools::RoundVector(Vector3{-0.5f, 0.5f, 1.5f}), Vector3{0.0f, 0.0f, 2.0f}));
    const VornaEngine::Color half = XeloTools::ScaleColorByAlpha(VornaEngine::Color{1.0f, 0.5f, 0.2f, 0.5f});
    EXPECT_EQ(half.r, 0.5f);
    EXPECT_EQ(half.a, 0.5f);
}

TEST_F(XeloToolsSceneTest, ChildrenAndCopiesArePlacedUnderTheParentOnItsLayer)
{
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
    parent->SetLayer(6);
    parent->GetTransform()->SetPosition(Vector3{5.0f, 0.0f, 0.0f});
    Managed::Ref<VornaEngine::GameObject> child = XeloTools::AddChild(parent.Get());
    m_Objects.push_back(child);
    EXPECT_EQ(child->GetTransform()->GetParent().Get(), parent->GetTransform().Get());
    EXPECT_EQ(child->GetLayer(), 6);
    EXPECT_EQ(child->GetTransform()->GetPosition().x, 5.0f);

    Managed::Ref<VornaEngine::GameObject> prefab = MakeObject("prefab");
    prefab->GetTransform()->SetLocalPosition(Vector3{9.0f, 9.0f, 9.0f});
    Managed::Ref<VornaEngine::GameObject> copy = XeloTools::AddChildCopy(parent.Get(), prefab.Get());
    m_Objects.push_back(copy);
    EXPECT_NE(copy.Get(), prefab.Get());
    EXPECT_TRUE(Vector3::OperatorEquals(copy->GetTransform()->GetLocalPosition(), Vector3::GetZero()));
    EXPECT_EQ(copy->GetLayer(), 6);

    Managed::Ref<UIRoot> root = XeloTools::GetOrAddComponent<UIRoot>(parent.Get());
    EXPECT_EQ(XeloTools::GetOrAddComponent<UIRoot>(parent.Get()).Get(), root.Get());
    EXPECT_GE(XeloTools::FindActive<UIRoot>()->GetLength(), 1);
}
