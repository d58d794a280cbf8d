// XeloTools on scenes: activation in compatibility mode, layers, descendants, widget children
// above the existing depths, renumbering and raising depths, the raycast depth, widget colliders,
// the named overlay widgets, the destroy forms and the pixel snapping of hierarchies.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Vector3;

namespace XeloToolsSceneTests
{
// OverlayJournal's registration below names this assembly, so it has to be declared ahead of it.
VORNA_DECLARE_ASSEMBLY(XeloToolsSceneTestAssembly)
VORNA_ASSEMBLY(XeloToolsSceneTestAssembly, "XeloToolsSceneTests.dll")

// Notes the overlay widgets it is told were made.
class OverlayJournal : public System::Object
{
    VORNA_CLASS(OverlayJournal, System::Object)
public:
    // Shared by the whole process, so a test that reads the list clears it first. The entries are
    // bare pointers and serve only to count the calls and compare addresses.
    static inline std::vector<VornaEngine::Component*> s_Made;
    // Static, because the delegate that calls it is created with a null target.
    static void Made(VornaEngine::Component* widget) { s_Made.push_back(widget); }
};
}

// The overlay test finds Made by its name as a string when it builds the delegate, so a rename has
// to be made in both places.
VORNA_CLASS_BEGIN(XeloToolsSceneTests::OverlayJournal, "XeloToolsSceneTests", "OverlayJournal",
                  XeloToolsSceneTests::XeloToolsSceneTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Made);
VORNA_CLASS_END

namespace
{
using XeloToolsSceneTest = UIToolkitScene;
using XeloToolsSceneTests::OverlayJournal;

// The result of GetComponent is used unchecked: call this only once the object is known to have a
// BoxCollider, as the collider test does with an ASSERT.
Vector3 BoxSize(VornaEngine::GameObject& object)
{
    return object.GetComponent<VornaEngine::BoxCollider>()->GetSize();
}

// Reads the size from the engine's own collider behind the scripting component. As with BoxSize,
// the component must be there; the cast holds because the lookup was for that very type.
Vector2f Box2DSize(VornaEngine::GameObject& object)
{
    return static_cast<BoxCollider2D*>(object.GetComponent<VornaEngine::BoxCollider2D>()->GetCachedPtr())->GetSize();
}
}

// Two cases of switching on the same parent: with every child switched off by hand the whole
// subtree comes on, while with one child already on the others keep their state.
TEST_F(XeloToolsSceneTest, ActivatingInCompatibilityModeSwitchesOnASubtreeSwitchedOffByHand)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a", top.Get());
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("b", top.Get());
    Managed::Ref<VornaEngine::GameObject> deep = MakeObject("deep", a.Get());
    // Each object is switched off itself. GetActiveSelf reads an object's own flag, so with only
    // the top switched off the check below would hold without SetActive touching the children.
    for (VornaEngine::GameObject* object : {top.Get(), a.Get(), b.Get(), deep.Get()})
        object->SetActive(false);
    XeloTools::SetActive(top.Get(), true);
    EXPECT_TRUE(a->GetActiveSelf() && b->GetActiveSelf() && deep->GetActiveSelf());

    XeloTools::Deactivate(top->GetTransform().Get());
    // One child off and one on, set while the top is off. Switching the top on must then leave a
    // off, unlike the first case, where no child was on.
    a->SetActive(false);
    b->SetActive(true);
    XeloTools::SetActive(top.Get(), true);
    EXPECT_FALSE(a->GetActiveSelf());
    // Checked on b because it is the child whose own flag is still on here; a is off already and
    // would show nothing.
    XeloTools::SetActiveChildren(top.Get(), false);
    EXPECT_FALSE(b->GetActiveSelf());
}

TEST_F(XeloToolsSceneTest, LayersDescendantsAndRoots)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> child = MakeObject("child", top.Get());
    // Only what lies below the transform moves to layer 7, and the top stays on 0. SetLayer below
    // takes the object itself along with its children.
    XeloTools::SetChildLayer(top->GetTransform().Get(), 7);
    EXPECT_EQ(top->GetLayer(), 0);
    EXPECT_EQ(child->GetLayer(), 7);
    XeloTools::SetLayer(top.Get(), 9);
    EXPECT_EQ(top->GetLayer(), 9);
    EXPECT_EQ(child->GetLayer(), 9);
    // The supposed ancestor is the first argument. A transform counts as its own descendant, and a
    // null ancestor gives false instead of an exception.
    EXPECT_TRUE(XeloTools::IsDescendant(top->GetTransform().Get(), top->GetTransform().Get()));
    EXPECT_TRUE(XeloTools::IsDescendant(top->GetTransform().Get(), child->GetTransform().Get()));
    EXPECT_FALSE(XeloTools::IsDescendant(child->GetTransform().Get(), top->GetTransform().Get()));
    EXPECT_FALSE(XeloTools::IsDescendant(nullptr, top->GetTransform().Get()));
    EXPECT_EQ(XeloTools::GetRoot(child.Get()).Get(), top.Get());
}

TEST_F(XeloToolsSceneTest, WidgetChildrenGoAboveTheExistingDepthsAndRenumberingClosesGaps)
{
    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    // A holder without widgets starts at 0. With depths 3 and 7 in it the next is 8, one above the
    // highest, however many widgets there are and whatever gaps lie between them.
    EXPECT_EQ(XeloTools::NextDepthAbove(holder.Get()), 0);
    MakeWidget("three", 10, 10, holder.Get())->SetDepth(3);
    MakeWidget("seven", 10, 10, holder.Get())->SetDepth(7);
    // The largest int32_t is passed as the depth, yet the widget gets 8: this value asks for the
    // next free depth and is not used as one.
    Managed::Ref<UIWidget> added = XeloTools::AddWidgetChild<UIWidget>(holder.Get(), 2147483647);
    // The tool made this object, not the scene's MakeObject, so the test adds it to the scene's
    // list itself.
    m_Objects.push_back(added->GetGameObject());
    EXPECT_EQ(added->depth, 8);
    EXPECT_EQ(added->width, 100);
    EXPECT_EQ(added->GetGameObject()->GetName()->ToUTF8(), core::string("Widget"));

    Managed::Ref<System::Array> list = System::Array::NewOf<UIWidget>(4);
    // Out of order, with gaps and a duplicate, so that sorting, closing gaps and keeping equal
    // depths equal all show in the result.
    const int32_t depths[4] = {20, 5, 9, 5};
    for (int32_t i = 0; i < 4; ++i)
    {
        Managed::Ref<UIWidget> widget = MakeWidget("numbered", 10, 10);
        widget->SetDepth(depths[i]);
        list->SetRef(i, widget.Get());
    }
    XeloTools::RenumberWidgetDepthsOf(list.Get());
    // The expected depths are by position after the call, which also sorts the array: 5, 5, 9, 20
    // become 0, 0, 1, 2. Had the widgets kept their places, the depths would read 2, 0, 1, 0.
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
    // The raised widget starts below the other (1 against 2). Only the order afterwards is
    // checked, not the exact depth it ends up with.
    XeloTools::RaiseDepth(a->GetGameObject().Get());
    EXPECT_GT(a->depth, b->depth);
    EXPECT_EQ(XeloTools::RaycastDepthOf(a->GetGameObject().Get()), a->GetHitDepth());

    Managed::Ref<VornaEngine::GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    Managed::Ref<UIWidget> off = MakeWidget("off", 10, 10, holder.Get());
    // The holder has no widget of its own and the one below it is disabled, so nothing counts and
    // the result is the largest int32_t.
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
    // Halves go to the even neighbour: 2.5 becomes 2, not 3, while 1.4 and 3.6 go to the nearest
    // whole number, 1 and 4. The child's scale follows the same rule, its 2.5 becoming 2.
    EXPECT_TRUE(Vector3::OperatorEquals(top->GetTransform()->GetLocalPosition(), Vector3{1.0f, 2.0f, 4.0f}));
    EXPECT_TRUE(Vector3::OperatorEquals(child->GetTransform()->GetLocalScale(), Vector3{1.0f, 1.0f, 2.0f}));
    // Three halves in a row show the rule: -0.5 and 0.5 both go to 0, and 1.5 goes up to 2.
    EXPECT_TRUE(Vector3::OperatorEquals(XeloTools::RoundVector(Vector3{-0.5f, 0.5f, 1.5f}), Vector3{0.0f, 0.0f, 2.0f}));
    // The colour channels are multiplied by the alpha, 1.0 × 0.5 = 0.5, and the alpha itself is
    // kept. These values are exact in binary, so they can be compared with plain equality.
    const VornaEngine::Color half = XeloTools::ScaleColorByAlpha(VornaEngine::Color{1.0f, 0.5f, 0.2f, 0.5f});
    EXPECT_EQ(half.r, 0.5f);
    EXPECT_EQ(half.a, 0.5f);
}

TEST_F(XeloToolsSceneTest, ChildrenAndCopiesArePlacedUnderTheParentOnItsLayer)
{
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
    parent->SetLayer(6);
    // Moved off the origin so that a child left at the world's origin would be noticed: x must
    // read 5, the parent's own place.
    parent->GetTransform()->SetPosition(Vector3{5.0f, 0.0f, 0.0f});
    Managed::Ref<VornaEngine::GameObject> child = XeloTools::AddChild(parent.Get());
    m_Objects.push_back(child);
    EXPECT_EQ(child->GetTransform()->GetParent().Get(), parent->GetTransform().Get());
    EXPECT_EQ(child->GetLayer(), 6);
    EXPECT_EQ(child->GetTransform()->GetPosition().x, 5.0f);

    Managed::Ref<VornaEngine::GameObject> prefab = MakeObject("prefab");
    // A placement the copy must not keep: it comes out at local zero and on the parent's layer 6.
    prefab->GetTransform()->SetLocalPosition(Vector3{9.0f, 9.0f, 9.0f});
    Managed::Ref<VornaEngine::GameObject> copy = XeloTools::AddChildCopy(parent.Get(), prefab.Get());
    m_Objects.push_back(copy);
    EXPECT_NE(copy.Get(), prefab.Get());
    EXPECT_TRUE(Vector3::OperatorEquals(copy->GetTransform()->GetLocalPosition(), Vector3::GetZero()));
    EXPECT_EQ(copy->GetLayer(), 6);

    Managed::Ref<UIRoot> root = XeloTools::GetOrAddComponent<UIRoot>(parent.Get());
    // The second call has to return the component the first one added, not add another.
    EXPECT_EQ(XeloTools::GetOrAddComponent<UIRoot>(parent.Get()).Get(), root.Get());
    // A lower bound, so other roots in the scene do not upset the check.
    EXPECT_GE(XeloTools::FindActive<UIRoot>()->GetLength(), 1);
}

TEST_F(XeloToolsSceneTest, WidgetCollidersAreTriggersOfTheWidgetsSizeTwoDimensionalUnderA2DEventCamera)
{
    Managed::Ref<UIWidget> plain = MakeWidget("plain", 40, 20);
    VornaEngine::GameObject& plainObject = *plain->GetGameObject();
    XeloTools::CreateWidgetCollider(&plainObject, false);
    ASSERT_TRUE(plainObject.GetComponent<VornaEngine::BoxCollider>());
    EXPECT_TRUE(static_cast<Collider*>(plainObject.GetComponent<VornaEngine::BoxCollider>()->GetCachedPtr())->GetIsTrigger());
    EXPECT_TRUE(Vector3::OperatorEquals(BoxSize(plainObject), Vector3{40.0f, 20.0f, 0.0f}));
    EXPECT_TRUE(plain->resizeColliderWithSize);
    EXPECT_TRUE(plain->GetHasCollider());
    // The collider follows the widget's size from now on.
    plain->SetWidth(60);
    EXPECT_EQ(BoxSize(plainObject).x, 60.0f);

    Managed::Ref<UIWidget> meshed = MakeWidget("meshed", 40, 20);
    // A collider of another kind is there already. No box is added beside it, and the widget is
    // not set to resize or to count as having one.
    meshed->GetGameObject()->AddComponentOfType<VornaEngine::MeshCollider>();
    XeloTools::CreateWidgetCollider(meshed->GetGameObject().Get(), false);
    EXPECT_FALSE(meshed->GetComponent<VornaEngine::BoxCollider>());
    EXPECT_FALSE(meshed->resizeColliderWithSize);
    EXPECT_FALSE(meshed->GetHasCollider());

    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("events", true);
    Managed::Ref<UICamera> events = camera->GetGameObject()->AddComponentOfType<UICamera>();
    // The kind of collider is chosen when it is created, so this camera is set up only after the
    // 3D cases above; from here on a widget gets a 2D box.
    events->raycastMode = UICamera::Widgets2D;
    Managed::Ref<UIWidget> flat = MakeWidget("flat", 30, 10);
    VornaEngine::GameObject& flatObject = *flat->GetGameObject();
    XeloTools::CreateWidgetCollider(&flatObject, false);
    EXPECT_FALSE(flatObject.GetComponent<VornaEngine::BoxCollider>());
    ASSERT_TRUE(flatObject.GetComponent<VornaEngine::BoxCollider2D>());
    EXPECT_EQ(Box2DSize(flatObject), Vector2f(30.0f, 10.0f));
    EXPECT_TRUE(flat->GetHasCollider());
    // Asked to fit again, the existing 2D box is refitted; a disabled widget leaves it as it is.
    flat->resizeColliderWithSize = false;
    flat->SetHeight(16);
    flat->FitCollider();
    EXPECT_EQ(Box2DSize(flatObject), Vector2f(30.0f, 16.0f));
    flat->SetEnabled(false);
    flat->SetHeight(24);
    flat->FitCollider();
    // Still 16, not 24: the call made while the widget was disabled changed nothing.
    EXPECT_EQ(Box2DSize(flatObject), Vector2f(30.0f, 16.0f));
}

TEST_F(XeloToolsSceneTest, NamedOverlayWidgetsShareOnePanelAboveTheOthersOnePerName)
{
    // The list is static and could hold entries from an earlier run of the test in the same
    // process.
    OverlayJournal::s_Made.clear();
    Managed::Ref<XeloTools::OverlayCreatedHandler> heard = Managed::Cast<XeloTools::OverlayCreatedHandler>(
        System::MulticastDelegate::Create(XeloTools::OverlayCreatedHandler::StaticClass(), nullptr,
                                          *OverlayJournal::StaticClass().FindMethod("Made"))
            .Get());
    Managed::Ref<System::String> hint = System::String::New("hint");
    Managed::Ref<UISprite> first = XeloTools::GetNamedOverlayWidget<UISprite>(hint.Get(), heard.Get());
    ASSERT_TRUE(first);
    // The widgets join their panel when they start; they sit on its object at once.
    Managed::Ref<UIPanel> overlay = first->GetTransform()->GetParent()->GetComponent<UIPanel>();
    ASSERT_TRUE(overlay);
    // Asking for the widget also made the panel and whatever stands above it, so the topmost
    // object goes into the scene's list.
    m_Objects.push_back(XeloTools::GetRoot(overlay->GetGameObject().Get()));
    EXPECT_EQ(overlay->GetDepth(), 100000);
    EXPECT_EQ(overlay->GetGameObject()->GetName()->ToUTF8(), core::string("UI Overlay"));
    EXPECT_EQ(first->GetGameObject()->GetName()->ToUTF8(), core::string("hint"));

    // Asking again under the same name gives the same widget, and the handler is not called a
    // second time: the journal below holds one entry after two calls with it.
    EXPECT_EQ(XeloTools::GetNamedOverlayWidget<UISprite>(hint.Get(), heard.Get()).Get(), first.Get());
    Managed::Ref<UIWidget> second = XeloTools::GetNamedOverlayWidget<UIWidget>(System::String::New("other").Get(), nullptr);
    EXPECT_NE(second.Get(), static_cast<UIWidget*>(first.Get()));
    EXPECT_EQ(second->GetTransform()->GetParent().Get(), overlay->GetTransform().Get());
    EXPECT_GT(second->GetDepth(), first->GetDepth());
    ASSERT_EQ(OverlayJournal::s_Made.size(), 1u);
    EXPECT_EQ(OverlayJournal::s_Made[0], static_cast<VornaEngine::Component*>(first.Get()));
    // The name "other" already belongs to a plain UIWidget. Asking for it as a UISprite throws; it
    // neither returns null nor makes a second widget under that name.
    EXPECT_THROW(XeloTools::GetNamedOverlayWidget<UISprite>(System::String::New("other").Get(), nullptr), Managed::Thrown<System::InvalidCastException>);

    // A destroyed widget is replaced; a destroyed panel is made again.
    VornaEngine::Object::DestroyImmediateDefault(first->GetGameObject().Get());
    Managed::Ref<UISprite> replaced = XeloTools::GetNamedOverlayWidget<UISprite>(hint.Get(), nullptr);
    EXPECT_NE(replaced.Get(), first.Get());
    EXPECT_EQ(replaced->GetTransform()->GetParent().Get(), overlay->GetTransform().Get());
    // Destroying the panel's object takes the widgets below it along, so the next request has to
    // make both a panel and a widget.
    VornaEngine::Object::DestroyImmediateDefault(overlay->GetGameObject().Get());
    Managed::Ref<UIWidget> again = XeloTools::GetNamedOverlayWidget<UIWidget>(System::String::New("other").Get(), nullptr);
    Managed::Ref<UIPanel> remade = again->GetTransform()->GetParent()->GetComponent<UIPanel>();
    ASSERT_TRUE(remade);
    m_Objects.push_back(XeloTools::GetRoot(remade->GetGameObject().Get()));
    EXPECT_NE(remade.Get(), overlay.Get());
    EXPECT_EQ(remade->GetDepth(), 100000);
}

TEST_F(XeloToolsSceneTest, WhilePlayingDestroyingDetachesFirstAndChildrenGoOneByOne)
{
    // The clock is set for the whole process and must be cleared at the end. The checks in between
    // are EXPECTs, which let the test run on to that line even when one fails.
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a", parent.Get());
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("b", parent.Get());
    XeloTools::DestroyDetached(a->GetTransform().Get());
    // Out of the hierarchy at once, gone at the end of the frame.
    EXPECT_FALSE(a->GetTransform()->GetParent());
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 1);
    // Brings the parent back to two children, b and c, so that DestroyChildren has to cope with
    // the child list shrinking as it detaches them.
    MakeObject("c", parent.Get());
    XeloTools::DestroyChildren(parent->GetTransform().Get());
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0);
    // The detached object can still be asked for its parent, as its destruction waits for the end
    // of the frame.
    EXPECT_FALSE(b->GetTransform()->GetParent());
    // Destroy and DestroyDetached accept null and do nothing, whereas DestroyChildren throws on
    // it.
    XeloTools::Destroy(nullptr);
    XeloTools::DestroyDetached(nullptr);
    EXPECT_THROW(XeloTools::DestroyChildren(nullptr), Managed::Thrown<System::NullReferenceException>);
    UIToolkitUITest::ClearTestClock();
}
