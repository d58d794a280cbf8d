// The canvas classes from scripts over the engine: the 16-bit sorting order and the values a
// nested canvas reads from its root, the will-render notice from the frame hook, the combined
// material setter, the vertex-stream conversions with their argument checks, the rectangle
// utilities (edges count as inside, pixel snapping to the root's scale, screen rays, mirroring)
// and the rect transform's corners, edge placement and axis sizing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/UI/Scripting/UIScriptingTestClasses.h"
#include "Tests/ScriptHostEnvironmentForTests.h"

namespace
{
using Managed::Ref;
template<class T>
using List = System::Collections::Generic::List<T>;

// Runs during static initialization, so the environment is in place before the tests start. The
// framework takes ownership of the object, which is why nothing here deletes it. The callback
// supplies the class registrations the tests depend on.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "UIScriptingTests",
    [] {
        RegisterDrawingClassesForTests();
        InvokeUIClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
    }, "UIScriptingTests.dll"));

// Gives true when the call throws the managed exception T and false when it returns normally. An
// exception the catch clause does not match leaves this function and fails the test, so a wrong
// exception type is not mistaken for no exception.
template<class T>
bool Raises(auto&& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<T>&)
    {
        return true;
    }
    return false;
}

// Makes game objects for the tests and destroys them afterwards. It remembers instance IDs instead
// of pointers, because a test may destroy an object itself and a parent may take its children with
// it.
class UIScriptingTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The handler list and the recorded calls are static and outlive a test. Left in place, a
        // recorder from one test would be called again by the next test that runs the frame hook,
        // and its tags would mix with the new ones.
        VornaEngine::Canvas::s_WillRenderCanvasesHandlers = nullptr;
        UIScriptingTests::Calls().clear();
        // The IDs are resolved one at a time, just before use, so an object that has already gone
        // gives null and is skipped. The nested canvas that the sorting-order test destroys is
        // such a case.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id).Get())
                DestroyObjectHighLevel(gameObject);
    }
    // Adds a canvas to a new rect-transform object and puts it in overlay mode, so tests do not
    // depend on the component's default mode.
    UI::Canvas& MakeCanvas(const char* name, Transform* parent)
    {
        GameObject& gameObject = MakeGameObject(name, parent);
        auto& canvas = *static_cast<UI::Canvas*>(AddComponentByClassID(gameObject, UI::Canvas::kClassID));
        canvas.SetRenderMode(kCanvasRenderOverlay);
        return canvas;
    }
    GameObject& MakeGameObject(const char* name, Transform* parent)
    {
        // A list of component names that ends with a null pointer. Naming the rect transform here
        // is what lets the tests cast the object's transform to UI::RectTransform.
        static const char* const kRectTransformOnly[] = {"RectTransform", nullptr};
        GameObject& gameObject = *CreateGameObjectWithComponents(name, kRectTransformOnly);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            gameObject.GetTransform()->SetParent(parent, false);
        return gameObject;
    }
    // The cast to T is unchecked, so the caller must name the managed class that belongs to the
    // native object. Repeated calls for one object are expected to give the same wrapper; the
    // root-canvas comparison relies on that.
    template<class T>
    static Ref<T> Wrap(Object& native)
    {
        return Ref<T>(static_cast<T*>(GetOrCreateScriptingWrapper(&native)));
    }
    static Transform& TransformOf(Vorna::Component& component) { return *component.GetGameObject().GetTransform(); }

    std::vector<int32_t> m_GameObjects;
};

// Derives the fields from x, so that a value found in a stream tells which vertex it came from.
// Vertex(4) has position (4, 8, 0), red 4 and uv0 (4, 0.5). Keep x within 0 to 255, the range the
// red byte can hold.
VornaEngine::UIVertex Vertex(float x)
{
    VornaEngine::UIVertex vertex{};
    vertex.position = VornaEngine::Vector3{x, 2.0f * x, 0.0f};
    vertex.color = VornaEngine::Color32{uint8_t(x), 1, 2, 3};
    vertex.uv0 = VornaEngine::Vector2{x, 0.5f};
    vertex.tangent = VornaEngine::Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    return vertex;
}
}

TEST_F(UIScriptingTest, SortingOrderIsSixteenBitsAndNestedCanvasesAnswerForTheirRoot)
{
    UI::Canvas& root = MakeCanvas("root", nullptr);
    // Set on the root alone; the nested canvas must report the same display below.
    root.SetTargetDisplay(2);
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(root));
    Ref<VornaEngine::Canvas> managedRoot = Wrap<VornaEngine::Canvas>(root);
    Ref<VornaEngine::Canvas> managedNested = Wrap<VornaEngine::Canvas>(nested);
    // Values outside the signed 16-bit range wrap by 65536: 40000 - 65536 = -25536 and 70000 -
    // 65536 = 4464, while -3 fits and stays. The last pair leaves the root at -3, which the nested
    // canvas is then expected to read, so the order of the pairs matters.
    for (const auto& [stored, read] : {std::pair{40000, -25536}, std::pair{70000, 4464}, std::pair{-3, -3}})
    {
        managedRoot->SetSortingOrder(stored);
        EXPECT_EQ(managedRoot->GetSortingOrder(), read) << stored;
    }
    // Without override sorting the nested canvas reads its root's order and ignores its own setter.
    managedNested->SetSortingOrder(9);
    EXPECT_EQ(managedNested->GetSortingOrder(), -3);
    EXPECT_EQ(managedNested->GetTargetDisplay(), 2);
    EXPECT_FALSE(managedNested->GetIsRootCanvas());
    // Compares wrapper identity, not just equal contents: the root reached through the nested
    // canvas must be the very object wrapped above.
    EXPECT_EQ(managedNested->GetRootCanvas().Get(), managedRoot.Get());
    EXPECT_EQ(managedRoot->GetRenderMode(), 0);
    // A destroyed canvas raises a null reference.
    DestroyObjectHighLevel(&nested.GetGameObject());
    // The reference keeps the managed wrapper alive after its native canvas is gone, so the call
    // still has an object to run on and must report the loss as an exception.
    EXPECT_TRUE(Raises<System::NullReferenceException>([&] { managedNested->GetSortingOrder(); }));
}

TEST_F(UIScriptingTest, TheBatchingHookSendsTheWillRenderNoticeToTheHandlersInOrder)
{
    // No handler: nothing happens.
    VornaEngine::Canvas::SendWillRenderCanvases();
    std::vector<Ref<UIScriptingTests::Recorder>> recorders;
    // The handlers are added with tag 1 first and tag 2 second, the order in which the notice must
    // reach them.
    for (int32_t tag : {1, 2})
    {
        Ref<UIScriptingTests::Recorder> recorder = Managed::New<UIScriptingTests::Recorder>();
        recorder->m_Tag = tag;
        // Builds the delegate from its class, the target object and the method. The lookup result
        // is dereferenced at once, so the name must match a method registered for Recorder.
        const Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(
            VornaEngine::Canvas::WillRenderCanvasesHandler::StaticClass(), recorder.Get(), *recorder->GetClass().FindMethod("OnWillRender"));
        VornaEngine::Canvas::AddWillRenderCanvases(Managed::Cast<VornaEngine::Canvas::WillRenderCanvasesHandler>(handler.Get()));
        recorders.push_back(recorder);
    }
    // The hook is a pointer in the player loop's table, filled in elsewhere. The assertion stops
    // the test here instead of calling through null.
    ASSERT_NE(GetPlayerLoopHooks().CanvasWillRenderAndBatch, nullptr);
    GetPlayerLoopHooks().CanvasWillRenderAndBatch();
    EXPECT_EQ(UIScriptingTests::Calls(), (std::vector<int32_t>{1, 2}));
}

TEST_F(UIScriptingTest, AThrowingWillRenderHandlerIsLoggedAndTheCanvasesStillBatch)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr);
    // Sets the flag that the last check expects to find cleared. Without this step that check
    // could pass with no batching done.
    canvas.MarkBatchingDirty();
    Ref<UIScriptingTests::Recorder> recorder = Managed::New<UIScriptingTests::Recorder>();
    recorder->m_Tag = 7;
    const Ref<System::MulticastDelegate> handler =
        System::MulticastDelegate::Create(VornaEngine::Canvas::WillRenderCanvasesHandler::StaticClass(), recorder.Get(),
                                          *recorder->GetClass().FindMethod("OnWillRenderThrowing"));
    VornaEngine::Canvas::AddWillRenderCanvases(Managed::Cast<VornaEngine::Canvas::WillRenderCanvasesHandler>(handler.Get()));
    // Must exist before the hook runs, since the message is logged during that call.
    LogCapture log;
    // Called with no catch around it: an exception that escaped the hook would fail the test, so
    // this also checks that the handler's error is contained.
    GetPlayerLoopHooks().CanvasWillRenderAndBatch();
    EXPECT_EQ(UIScriptingTests::Calls(), (std::vector<int32_t>{7}));
    bool logged = false;
    for (const std::string& message : log.messages)
        logged = logged || message.find("a will-render handler failed") != std::string::npos;
    EXPECT_TRUE(logged);
    // A cleared flag shows that batching went ahead after the handler had thrown.
    EXPECT_EQ(0, canvas.GetCanvasFlags() & kCanvasFlagBatchingDirty);
}

TEST_F(UIScriptingTest, MaterialAndTextureKeepTheSlotsAndReplaceTheFirst)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr);
    GameObject& element = MakeGameObject("element", &TransformOf(canvas));
    auto& native = *static_cast<UI::CanvasRenderer*>(AddComponentByClassID(element, UI::CanvasRenderer::kClassID));
    Ref<VornaEngine::CanvasRenderer> renderer = Wrap<VornaEngine::CanvasRenderer>(native);
    // These two materials are created directly and are not on the fixture's list, so the test
    // destroys them itself at the end.
    Material* first = Material::NewForShader(GetErrorShader(), 0);
    Material* second = Material::NewForShader(GetErrorShader(), 0);
    // The slots are made first, so that slot 1 exists when it is assigned.
    renderer->SetMaterialCount(3);
    renderer->SetMaterial(Wrap<VornaEngine::Material>(*first).Get(), 1);
    // Writes slot 0 only. The count must stay 3 rather than shrink to 1, and slot 1 must still
    // hold the first material. The null texture is accepted.
    renderer->SetMaterialAndTexture(Wrap<VornaEngine::Material>(*second).Get(), nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 3);
    EXPECT_EQ(native.GetMaterialID(0), second->GetInstanceID());
    EXPECT_EQ(native.GetMaterialID(1), first->GetInstanceID());
    renderer->SetColor(VornaEngine::Color{0.5f, 0.25f, 1.0f, 1.0f});
    // 0.25 has an exact float representation, so plain equality is enough for the round trip.
    EXPECT_EQ(renderer->GetColor().g, 0.25f);
    // Removes the slots as well as their contents, so the count drops from 3 to 0 before the
    // materials are destroyed.
    renderer->Clear();
    EXPECT_EQ(renderer->GetMaterialCount(), 0);
    DestroyObjectHighLevel(first);
    DestroyObjectHighLevel(second);
}

TEST_F(UIScriptingTest, StreamsSplitAndJoinInPlaceAndRefuseBadArguments)
{
    Ref<List<VornaEngine::UIVertex>> vertices = Managed::New<List<VornaEngine::UIVertex>>();
    // Six vertices numbered 0 to 5, so an element's place in a stream can be read from its value.
    for (int32_t i = 0; i < 6; ++i)
        vertices->Add(Vertex(float(i)));
    Ref<List<VornaEngine::Vector3>> positions = Managed::New<List<VornaEngine::Vector3>>();
    Ref<List<VornaEngine::Color32>> colors = Managed::New<List<VornaEngine::Color32>>();
    Ref<List<VornaEngine::Vector2>> uv0s = Managed::New<List<VornaEngine::Vector2>>();
    Ref<List<VornaEngine::Vector2>> uv1s = Managed::New<List<VornaEngine::Vector2>>();
    Ref<List<VornaEngine::Vector3>> normals = Managed::New<List<VornaEngine::Vector3>>();
    Ref<List<VornaEngine::Vector4>> tangents = Managed::New<List<VornaEngine::Vector4>>();
    Ref<List<int32_t>> indices = Managed::New<List<int32_t>>();
    // Room for more than the six indices to come, so the capacity check below can tell a kept
    // array from a reallocated one.
    indices->Reserve(16);
    VornaEngine::CanvasRenderer::SplitUIVertexStreams(vertices.Get(), positions.Get(), colors.Get(), uv0s.Get(), uv1s.Get(),
                                                      normals.Get(), tangents.Get(), indices.Get());
    // A larger array stays, holding 0..5 at size 6.
    EXPECT_EQ(indices->GetCapacity(), 16);
    ASSERT_EQ(indices->GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ((*indices)[i], i);
    ASSERT_EQ(positions->GetCount(), 6);
    // Vertex 4 has y = 2 * 4 = 8. The checks that follow take a different vertex for each stream,
    // so a shifted or mixed-up stream would show.
    EXPECT_EQ((*positions)[4].y, 8.0f);
    EXPECT_EQ((*colors)[3].r, 3);
    EXPECT_EQ((*uv0s)[5].x, 5.0f);
    EXPECT_EQ((*tangents)[2].w, -1.0f);

    // Four stream entries, a quad's six indices: six vertices.
    Ref<List<int32_t>> quad = Managed::New<List<int32_t>>();
    // Two triangles, 0-1-2 and 2-3-0, that share corners 0 and 2. Joining writes one vertex per
    // index, so shared corners are repeated.
    for (int32_t index : {0, 1, 2, 2, 3, 0})
        quad->Add(index);
    Ref<List<VornaEngine::UIVertex>> built = Managed::New<List<VornaEngine::UIVertex>>();
    VornaEngine::CanvasRenderer::CreateUIVertexStreamForward(built.Get(), positions.Get(), colors.Get(), uv0s.Get(), uv1s.Get(),
                                                             normals.Get(), tangents.Get(), quad.Get());
    ASSERT_EQ(built->GetCount(), 6);
    // Output 3 follows the fourth index, which is 2, so its x is 2. Output 4 follows the fifth
    // index, 3, so its red is 3.
    EXPECT_EQ((*built)[3].position.x, 2.0f);
    EXPECT_EQ((*built)[4].color.r, 3);

    // A null list or an index past a stream: an argument exception, nothing written.
    EXPECT_TRUE(Raises<System::ArgumentException>([&] {
        VornaEngine::CanvasRenderer::SplitUIVertexStreams(vertices.Get(), nullptr, colors.Get(), uv0s.Get(), uv1s.Get(), normals.Get(),
                                                          tangents.Get(), indices.Get());
    }));
    // The streams hold entries 0 to 5, so 6 is the first index out of range. It comes last, after
    // six valid ones, which tests that the indices are checked before anything is written.
    quad->Add(6);
    EXPECT_TRUE(Raises<System::ArgumentException>([&] {
        VornaEngine::CanvasRenderer::CreateUIVertexStreamForward(built.Get(), positions.Get(), colors.Get(), uv0s.Get(), uv1s.Get(),
                                                                 normals.Get(), tangents.Get(), quad.Get());
    }));
    // Still the six vertices from the earlier join; seven indices would have produced seven.
    EXPECT_EQ(built->GetCount(), 6);
}

TEST_F(UIScriptingTest, RectanglesContainTheirEdgesAndSnapToTheRootScale)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr);
    auto& canvasRect = static_cast<UI::RectTransform&>(TransformOf(canvas));
    // One canvas unit now covers two pixels, so a size on whole pixels is a multiple of 0.5 units.
    canvas.SetScaleFactor(2.0f);
    auto& rect = static_cast<UI::RectTransform&>(*MakeGameObject("element", &canvasRect).GetTransform());
    // With both anchors at one point the parent's size adds nothing, and the size delta is the
    // size itself: 10.3 by 20.2 units. That is 20.6 by 40.4 pixels, so neither side is whole
    // before snapping.
    rect.SetAnchorMin(Vector2f(0.5f, 0.5f));
    rect.SetAnchorMax(Vector2f(0.5f, 0.5f));
    rect.SetSizeDelta(Vector2f(10.3f, 20.2f));
    rect.SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    auto* managedRect = static_cast<VornaEngine::RectTransform*>(GetOrCreateScriptingWrapper(&rect));

    // Free of the canvas (a world-space root would keep it): the corners in world x and y.
    const Rectf local = rect.GetRect();
    // The lowest and highest corners of the local rectangle, carried into world space. With no
    // camera given, their x and y serve directly as screen points.
    const Vector3f corner = rect.GetLocalToWorldMatrix().MultiplyPoint3(Vector3f(local.x, local.y, 0.0f));
    const Vector3f far = rect.GetLocalToWorldMatrix().MultiplyPoint3(Vector3f(local.x + local.width, local.y + local.height, 0.0f));
    // In turn: the lowest corner, the middle of the left edge, the centre, and a point 0.01 to the
    // left of the corner. The first two lie exactly on the boundary and must count as inside.
    for (const auto& [point, inside] : {std::pair{VornaEngine::Vector2{corner.x, corner.y}, true},
                                        std::pair{VornaEngine::Vector2{corner.x, (corner.y + far.y) * 0.5f}, true},
                                        std::pair{VornaEngine::Vector2{(corner.x + far.x) * 0.5f, (corner.y + far.y) * 0.5f}, true},
                                        std::pair{VornaEngine::Vector2{corner.x - 0.01f, corner.y}, false}})
        EXPECT_EQ(VornaEngine::RectTransformUtility::RectangleContainsScreenPoint(managedRect, point, nullptr), inside)
            << point.x << ", " << point.y;
    // A null rectangle contains no point; the call answers false instead of raising.
    EXPECT_FALSE(VornaEngine::RectTransformUtility::RectangleContainsScreenPoint(nullptr, VornaEngine::Vector2{0, 0}, nullptr));

    // At scale 2 the sizes become whole half units.
    auto* managedCanvas = static_cast<VornaEngine::Canvas*>(GetOrCreateScriptingWrapper(&canvas));
    const VornaEngine::Rect snapped = VornaEngine::RectTransformUtility::PixelAdjustRect(managedRect, managedCanvas);
    const Rectf original = rect.GetRect();
    // Makes sure that snapping changed the width, so the checks below are not met by an untouched
    // rectangle.
    EXPECT_NE(snapped.width, original.width);
    // Doubling turns units into pixels, and rounding must then change nothing. The unsnapped 10.3
    // would fail: it doubles to 20.6, which rounds to 21.
    EXPECT_FLOAT_EQ(snapped.width * 2.0f, std::floor(snapped.width * 2.0f + 0.5f));
    EXPECT_FLOAT_EQ(snapped.height * 2.0f, std::floor(snapped.height * 2.0f + 0.5f));
    // Without a canvas the rectangle stays.
    const VornaEngine::Rect kept = VornaEngine::RectTransformUtility::PixelAdjustRect(managedRect, nullptr);
    EXPECT_EQ(kept.width, original.width);
}

TEST_F(UIScriptingTest, RectTransformsGiveCornersAndPlaceThemselvesByEdgeAndAxis)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr);
    auto& parent = static_cast<UI::RectTransform&>(TransformOf(canvas));
    auto& native = static_cast<UI::RectTransform&>(*MakeGameObject("element", &parent).GetTransform());
    Ref<VornaEngine::RectTransform> rect = Wrap<VornaEngine::RectTransform>(native);
    // Wrap casts without a check, so the wrapper's real class is confirmed before its members are
    // used.
    ASSERT_EQ(&rect->GetClass(), &VornaEngine::RectTransform::StaticClass());
    rect->SetAnchorMin(VornaEngine::Vector2{0.5f, 0.5f});
    rect->SetAnchorMax(VornaEngine::Vector2{0.5f, 0.5f});
    rect->SetSizeDelta(VornaEngine::Vector2{100.0f, 50.0f});
    rect->SetPivot(VornaEngine::Vector2{0.5f, 0.5f});
    // One element longer than the four corners need; a longer array is accepted.
    Ref<System::Array> corners = System::Array::NewOf<VornaEngine::Vector3>(5);
    rect->GetLocalCornersInto(corners.Get());
    // Starts at the lower left and goes up, right and down. A pivot of 0.5 puts the origin in the
    // middle of the 100 by 50 rectangle, so the corners lie at 50 and 25 on either side.
    const float expected[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(corners->At<VornaEngine::Vector3>(i).x, expected[i][0]) << i;
        EXPECT_EQ(corners->At<VornaEngine::Vector3>(i).y, expected[i][1]) << i;
    }
    // A short array is refused without a throw and keeps what it had.
    Ref<System::Array> shortArray = System::Array::NewOf<VornaEngine::Vector3>(3);
    // A freshly made array holds zeros, so a zero in the first element shows that no corner was
    // written.
    rect->GetWorldCornersInto(shortArray.Get());
    EXPECT_EQ(shortArray->At<VornaEngine::Vector3>(0).x, 0.0f);

    // Placing by the right edge must replace the x of 3 and keep the y of 7.
    rect->SetAnchoredPosition(VornaEngine::Vector2{3.0f, 7.0f});
    // Both x anchors move to the parent's right edge, at 1. The pivot then lies the inset plus
    // half the width to the left of it: -(10 + 100 * 0.5) = -60. The y anchors, height and y
    // position belong to the other axis and stay.
    rect->PlaceAtParentEdge(VornaEngine::RectTransform::kEdgeRight, 10.0f, 100.0f);
    EXPECT_EQ(rect->GetAnchorMin().x, 1.0f);
    EXPECT_EQ(rect->GetAnchorMax().x, 1.0f);
    EXPECT_EQ(rect->GetAnchorMin().y, 0.5f);
    EXPECT_EQ(rect->GetSizeDelta().x, 100.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 50.0f);
    EXPECT_EQ(rect->GetAnchoredPosition().x, -60.0f);
    EXPECT_EQ(rect->GetAnchoredPosition().y, 7.0f);

    parent.SetSizeDelta(Vector2f(400.0f, 300.0f));
    // The size is read back from the rectangle instead of assumed, so the check below holds for
    // whatever width the parent ends up with.
    const Vector2f parentSize(parent.GetRect().width, parent.GetRect().height);
    // The anchors now span 0.75 - 0.25 = half of the parent's width.
    rect->SetAnchorMin(VornaEngine::Vector2{0.25f, 0.0f});
    rect->SetAnchorMax(VornaEngine::Vector2{0.75f, 1.0f});
    // The size delta is the wanted size less the anchor span. Half the parent's width is exactly
    // that span, so the delta is 0; for a parent 400 wide it would be 200 - 200.
    rect->SetAxisSizeWithAnchors(0, parentSize.x * 0.5f);
    EXPECT_EQ(rect->GetSizeDelta().x, 0.0f);
    // Axis 0 is x and 1 is y; 2 is the first value refused.
    EXPECT_TRUE(Raises<System::IndexOutOfRangeException>([&] { rect->SetAxisSizeWithAnchors(2, 1.0f); }));

    // Mirroring with the placement kept changes the pivot alone; children follow with theirs.
    rect->SetPivot(VornaEngine::Vector2{0.2f, 0.4f});
    // Taken before mirroring, to compare with the position afterwards.
    const VornaEngine::Vector2 position = rect->GetAnchoredPosition();
    VornaEngine::RectTransformUtility::MirrorLayoutAlongAxis(rect.Get(), 0, true, false);
    // The pivot is reflected along x: 1 - 0.2 = 0.8. This is compared with a float tolerance
    // because the subtraction may round, whereas y is not touched and must match exactly.
    EXPECT_FLOAT_EQ(rect->GetPivot().x, 0.8f);
    EXPECT_EQ(rect->GetPivot().y, 0.4f);
    EXPECT_EQ(rect->GetAnchoredPosition().x, position.x);
    // Swapping exchanges x and y, so the anchor minimum of (0.25, 0) set earlier becomes (0,
    // 0.25).
    VornaEngine::RectTransformUtility::SwapLayoutAxes(rect.Get(), false, false);
    EXPECT_EQ(rect->GetAnchorMin().x, 0.0f);
    EXPECT_EQ(rect->GetAnchorMin().y, 0.25f);

    // A parent that is no rect transform has no size.
    GameObject& plain = *CreateGameObject("plain");
    // Made without the fixture's helper, because that would give it a rect transform, so it has to
    // be listed for teardown by hand.
    m_GameObjects.push_back(plain.GetInstanceID());
    native.SetParent(plain.GetTransform(), false);
    const VornaEngine::Vector2 none = rect->GetParentRectSize();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST_F(UIScriptingTest, WithoutACameraTheScreenRayRunsAlongZAndMissesAPlaneBehindIt)
{
    // With a null camera the screen point itself becomes the ray's x and y. The ray starts at z =
    // -100 and points towards positive z.
    const VornaEngine::Ray ray = VornaEngine::RectTransformUtility::ScreenPointToRay(nullptr, VornaEngine::Vector2{10.0f, 20.0f});
    EXPECT_EQ(ray.origin.x, 10.0f);
    EXPECT_EQ(ray.origin.y, 20.0f);
    EXPECT_EQ(ray.origin.z, -100.0f);
    EXPECT_EQ(ray.direction.z, 1.0f);
    // Has no parent, so the positions set below are in world space directly.
    Ref<VornaEngine::RectTransform> rect = Wrap<VornaEngine::RectTransform>(*MakeGameObject("rect", nullptr).GetTransform());
    // Facing the ray: hit, the local point is the screen point less the rectangle's position.
    rect->SetPosition(VornaEngine::Vector3{4.0f, 5.0f, 3.0f});
    VornaEngine::Vector2 local{};
    // The plane at z = 3 lies 103 units ahead of the start. The hit at (10, 20) less the position
    // (4, 5) gives (6, 15).
    ASSERT_TRUE(VornaEngine::RectTransformUtility::ScreenPointToLocalPoint(rect.Get(), VornaEngine::Vector2{10.0f, 20.0f}, nullptr, local));
    EXPECT_FLOAT_EQ(local.x, 6.0f);
    EXPECT_FLOAT_EQ(local.y, 15.0f);
    // Behind the ray's start: no hit, zero.
    rect->SetPosition(VornaEngine::Vector3{4.0f, 5.0f, -200.0f});
    // From z = -100 a ray towards positive z can never reach -200. The output still holds 6 and 15
    // from the hit above, so reading 0 afterwards shows that a miss overwrites it.
    EXPECT_FALSE(VornaEngine::RectTransformUtility::ScreenPointToLocalPoint(rect.Get(), VornaEngine::Vector2{10.0f, 20.0f}, nullptr, local));
    EXPECT_EQ(local.x, 0.0f);
}
