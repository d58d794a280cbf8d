// The graphic raycaster: an overlay canvas's hits (no camera, distance 0, the canvas's
// priorities, never blocked), deepest first without culled, undrawn or untestable graphics; a
// camera canvas without its camera measures against the screen (its right edge still inside);
// graphics facing away or edge-on are dropped; and in front of a world canvas 3D and 2D colliders
// block, a 2D hit replacing a nearer 3D one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Quaternion;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::BlockingMode;
using VornaEngine::UI::GraphicRaycaster;
using VornaEngine::UI::RaycastResult;
using VornaEngine::UI::RaycastResultList;
using UIFrameworkTests::TestGraphic;

namespace
{
// One pointer record and one result list serve all the casts of a test. Cast empties the list
// before it fills it again, so a reference or index into m_Results is good only until the next
// Cast.
class GraphicRaycasterTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
        m_Results = Managed::New<RaycastResultList>();
    }
    // Adds a graphic of the given size under the parent. The name matters: it is what Cast
    // reports, so the tests' expected lists are written in these names. With the default position
    // the graphic lies under the screen centre, where most casts go.
    Managed::Ref<TestGraphic> Graphic(const char* name, VornaEngine::GameObject* parent, Vector2 size, Vector2 position = {0, 0})
    {
        Managed::Ref<TestGraphic> graphic = MakeWith<TestGraphic>(name, parent);
        graphic->GetOwnRectTransform()->SetSizeDelta(size);
        graphic->GetOwnRectTransform()->SetAnchoredPosition(position);
        return graphic;
    }
    // The names of the hits at the screen point, in the order the raycaster appended them.
    std::vector<std::string> Cast(GraphicRaycaster* raycaster, Vector2 point)
    {
        m_Pointer->SetScreenPosition(point);
        // The raycaster appends to the list it is given, so hits of an earlier cast would show up
        // in the names without this.
        m_Results->Clear();
        // Called on the raycaster itself, not through an event system, so the order seen is the
        // raycaster's own.
        raycaster->Cast(m_Pointer.Get(), m_Results.Get());
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_Results->GetCount(); ++i)
            names.push_back(System::String::ToUTF8((*m_Results)[i].m_GameObject->GetName().Get()));
        return names;
    }
    Managed::Ref<VornaEngine::Camera> LiveCamera(const char* name)
    {
        Managed::Ref<VornaEngine::Camera> camera = MakeObject(name)->AddComponentOfType<VornaEngine::Camera>();
        // Drawn by nobody: only its rays count.
        camera->SetEnabled(false);
        return camera;
    }

    Managed::Ref<VornaEngine::UI::PointerEventRecord> m_Pointer;
    Managed::Ref<RaycastResultList> m_Results;
};

using Names = std::vector<std::string>;
}

TEST_F(GraphicRaycasterTest, AnOverlayCanvasHitsItsDrawnGraphicsDeepestFirstAtDistanceZero)
{
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    // The 7 comes back twice below: as the raycaster's sort order priority and as the sorting rank
    // written into each hit.
    NativeCanvas(canvas.Get()).SetSortingOrder(7);
    Managed::Ref<GraphicRaycaster> raycaster = canvas->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    // Blocking is switched on so that the box collider has a chance to matter; with no blocking
    // set, the hits would say nothing about overlays ignoring colliders.
    raycaster->SetBlockingMode(BlockingMode::BlockingAll);
    Graphic("back", canvas->GetGameObject().Get(), {200, 200});
    Graphic("front", canvas->GetGameObject().Get(), {100, 100});
    // Same size and place as "front" and added later, so only its cull flag can keep it out of the
    // result. The same goes for "untestable" and its hit-test flag.
    Managed::Ref<TestGraphic> culled = Graphic("culled", canvas->GetGameObject().Get(), {100, 100});
    Managed::Ref<TestGraphic> untestable = Graphic("untestable", canvas->GetGameObject().Get(), {100, 100});
    untestable->SetHitTestable(false);
    // A collider in front of everything: overlays make no blocking casts.
    MakeObject("blocker")->AddComponentOfType<VornaEngine::BoxCollider>()->GetTransform()->SetLocalScale(Vector3{1000, 1000, 1000});
    Frame();
    // Set after the frame, when the graphic has already been through drawing, so that this case
    // differs from the undrawn one below.
    culled->GetOwnCanvasRenderer()->SetCull(true);
    // Created after the test's only frame, so its draw depth is still -1 when the cast runs.
    Managed::Ref<TestGraphic> undrawn = Graphic("undrawn", canvas->GetGameObject().Get(), {100, 100});

    EXPECT_EQ(raycaster->ViewCamera().Get(), nullptr);
    EXPECT_EQ(raycaster->SortOrderPriority(), 7);
    EXPECT_EQ(raycaster->RenderOrderPriority(), canvas->GetRenderOrder());
    const Vector2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    // "front" is 100 wide and reaches 50 from the centre, "back" is 200 wide and reaches 100, so
    // both lie under this point. "front" comes first as the later sibling with the greater depth.
    EXPECT_EQ(Cast(raycaster.Get(), centre), (Names{"front", "back"}));
    // A reference into the shared list, so all checks through it have to come before the next
    // Cast.
    const RaycastResult& first = (*m_Results)[0];
    EXPECT_EQ(first.m_Distance, 0.0f);
    EXPECT_EQ(first.m_HitOrder, 0.0f);
    // The hit order is the hit's place in the list as a float: 0 for "front", 1 for "back".
    EXPECT_EQ((*m_Results)[1].m_HitOrder, 1.0f);
    EXPECT_GT(first.m_Depth, (*m_Results)[1].m_Depth);
    EXPECT_EQ(first.m_SortingRank, 7);
    EXPECT_EQ(first.m_ScreenPoint, centre);
    EXPECT_EQ(first.m_Raycaster.Get(), raycaster.Get());
    // 80 to the right of the centre is past the 50 of "front" but within the 100 of "back".
    EXPECT_EQ(Cast(raycaster.Get(), centre + Vector2{80, 0}), (Names{"back"}));
    EXPECT_EQ(Cast(raycaster.Get(), Vector2{5, 5}), Names{});
    EXPECT_EQ(undrawn->GetDrawDepth(), -1);
}

TEST_F(GraphicRaycasterTest, HitOrderCountsOnAcrossRaycastersInOneCast)
{
    Managed::Ref<VornaEngine::UI::EventSystem> system = MakeWith<VornaEngine::UI::EventSystem>("events");
    Managed::Ref<VornaEngine::Canvas> low = MakeCanvas("low");
    Managed::Ref<VornaEngine::Canvas> high = MakeCanvas("high");
    // Both graphics have the same size and place, so it is the 3 on this canvas that should bring
    // "over" to the front.
    NativeCanvas(high.Get()).SetSortingOrder(3);
    low->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    high->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    Graphic("under", low->GetGameObject().Get(), {50, 50});
    Graphic("over", high->GetGameObject().Get(), {50, 50});
    Frame();
    m_Pointer->SetScreenPosition(Vector2{kScreenWidth / 2.0f, kScreenHeight / 2.0f});
    // CastAll is needed here because it runs both raycasters into one list; the fixture's Cast
    // would run one and clear the list first.
    system->CastAll(m_Pointer.Get(), m_Results.Get());
    ASSERT_EQ(m_Results->GetCount(), 2);
    EXPECT_EQ(System::String::ToUTF8((*m_Results)[0].m_GameObject->GetName().Get()), "over") << "the higher sorting order first";
    // The sum leaves open which raycaster ran first: 0 + 1 and 1 + 0 both give 1, while a count
    // restarted for each raycaster would give 0 + 0.
    EXPECT_EQ((*m_Results)[0].m_HitOrder + (*m_Results)[1].m_HitOrder, 1.0f) << "0 and 1: the second raycaster counted on";
}

TEST_F(GraphicRaycasterTest, ACameraCanvasWithoutItsCameraMeasuresTheScreenAndKeepsItsRightEdge)
{
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    // The mode asks for a camera but none is set, which is why ViewCamera is expected to be null
    // below.
    NativeCanvas(canvas.Get()).SetRenderMode(kCanvasRenderCamera);
    Managed::Ref<GraphicRaycaster> raycaster = canvas->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    // As large as the screen, so that points at the screen's edge still lie on the graphic and the
    // screen bounds decide the result.
    Graphic("wide", canvas->GetGameObject().Get(), {float(kScreenWidth), float(kScreenHeight)});
    Frame();
    EXPECT_EQ(raycaster->ViewCamera().Get(), nullptr);
    EXPECT_EQ(Cast(raycaster.Get(), Vector2{float(kScreenWidth), 300}), (Names{"wide"})) << "v.x = 1 is inside";
    // One pixel further, x divided by the screen width is just above 1 and falls outside; -1 in
    // the next check gives a value below 0.
    EXPECT_EQ(Cast(raycaster.Get(), Vector2{float(kScreenWidth) + 1, 300}), Names{});
    EXPECT_EQ(Cast(raycaster.Get(), Vector2{-1, 300}), Names{});
}

TEST_F(GraphicRaycasterTest, GraphicsFacingAwayOrEdgeOnAreDroppedUnlessBackFacesCount)
{
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    Managed::Ref<GraphicRaycaster> raycaster = canvas->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    Managed::Ref<TestGraphic> graphic = Graphic("turned", canvas->GetGameObject().Get(), {100, 100});
    Frame();
    const Vector2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    // Forward turned onto x: a dot of exactly 0 with the view.
    graphic->GetTransform()->SetRotation(Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
    // With all four components 0.5, the forward axis has z = 1 - 2 * (0.25 + 0.25) = 0 without
    // rounding. A rotation built from an angle could leave a tiny remainder of either sign and
    // miss the edge-on case.
    EXPECT_EQ(Vector3::Dot(Vector3{0, 0, 1}, graphic->GetTransform()->GetForwardAxis()), 0.0f);
    // A dot of 0 counts as not facing the viewer, so the graphic needs a dot above 0 to be kept.
    EXPECT_EQ(Cast(raycaster.Get(), centre), Names{});
    raycaster->SetSkipBackFacing(false);
    // Still hit while edge-on, which shows that the facing rule dropped it above and not the test
    // of the point against its rectangle.
    EXPECT_EQ(Cast(raycaster.Get(), centre), (Names{"turned"}));
    // A half turn about y: forward becomes (0, 0, -1), a dot of -1 with the view.
    graphic->GetTransform()->SetRotation(Quaternion{0.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Cast(raycaster.Get(), centre), (Names{"turned"}));
    raycaster->SetSkipBackFacing(true);
    EXPECT_EQ(Cast(raycaster.Get(), centre), Names{}) << "facing away";
}

TEST_F(GraphicRaycasterTest, CollidersInFrontOfAWorldCanvasBlockAndA2DHitReplacesANearer3DOne)
{
    // The camera looks along +x, so the 2D cast runs along x too; its range is far − near = 100.
    Managed::Ref<VornaEngine::Camera> camera = LiveCamera("camera");
    // A quarter turn about y takes forward from +z to +x. 2D colliders live in the xy plane, so a
    // ray along z would have no direction there to cast in.
    const Quaternion alongX = Quaternion::AngleAxis(90.0f, Vector3{0, 1, 0});
    camera->GetTransform()->SetRotation(alongX);
    // The near plane moves the start of the ray to x = 0.5, and 100.5 - 0.5 gives a range of
    // exactly 100, so a 2D hit's fraction of 0.9 is a distance of 90.
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(100.5f);
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    NativeCanvas(canvas.Get()).SetRenderMode(kCanvasRenderWorld);
    NativeCanvas(canvas.Get()).SetCamera(static_cast<::Camera*>(camera->GetCachedPtr()));
    // The canvas turns with the camera so that its graphics face along the view; left unturned,
    // they would be edge-on to it and dropped before blocking is looked at.
    canvas->GetTransform()->SetRotation(alongX);
    Managed::Ref<GraphicRaycaster> raycaster = canvas->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    Managed::Ref<TestGraphic> graphic = Graphic("graphic", canvas->GetGameObject().Get(), {20, 20});
    graphic->GetTransform()->SetPosition(Vector3{50, 0, 0});
    // The ray starts on the near plane (x 0.5): a 3D box whose near face is 5 along it, a 2D box
    // whose near edge is 90 along it (a fraction of 0.9).
    MakeObject("box")->AddComponentOfType<VornaEngine::BoxCollider>()->GetTransform()->SetPosition(Vector3{6.0f, 0, 0});
    // The boxes reach half a unit from their centres. The flat one starts at 91 - 0.5 = 90.5,
    // which is 90 from the ray's start at 0.5; the 3D one starts at 6 - 0.5 = 5.5, which is 5 from
    // it.
    MakeObject("flat")->AddComponentOfType<VornaEngine::BoxCollider2D>()->GetTransform()->SetPosition(Vector3{91.0f, 0, 0});
    Frame();
    const Vector2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    // A graphic is hit when it is nearer than the blocking distance: 5 for 3D alone, 90 for 2D
    // alone. With both on, the graphic at 50 is still hit although the 3D box at 5 would block it,
    // so the distance in force is 90; 89.9 and 90.1 lie on either side of it.
    struct Case
    {
        BlockingMode mode;
        float graphicAt;
        bool hit;
    };
    // Distances along the ray.
    for (const Case& c : {Case{BlockingMode::NoBlocking, 50, true}, Case{BlockingMode::Blocking3D, 50, false},
                          Case{BlockingMode::Blocking3D, 4.9f, true}, Case{BlockingMode::Blocking2D, 50, true},
                          Case{BlockingMode::BlockingAll, 50, true}, Case{BlockingMode::BlockingAll, 89.9f, true},
                          Case{BlockingMode::BlockingAll, 90.1f, false}})
    {
        raycaster->SetBlockingMode(c.mode);
        // The distance counts from the near plane at x = 0.5, so that offset is added to make the
        // expected m_Distance equal graphicAt.
        graphic->GetTransform()->SetPosition(Vector3{0.5f + c.graphicAt, 0, 0});
        const Names names = Cast(raycaster.Get(), centre);
        EXPECT_EQ(names.size(), c.hit ? 1u : 0u) << int32_t(c.mode) << " with the graphic at " << c.graphicAt;
        // A failed EXPECT doesn't stop the loop, so the list may be empty here even when a hit was
        // expected.
        if (c.hit && !names.empty())
        {
            EXPECT_NEAR((*m_Results)[0].m_Distance, c.graphicAt, 0.0001f);
        }
    }
}

// More hits than a short sort handles by insertion: every one comes back, deepest first, each
// with the depth its renderer reports.
TEST_F(GraphicRaycasterTest, ManyOverlappingHitsComeBackDeepestFirst)
{
    Managed::Ref<VornaEngine::Canvas> canvas = MakeCanvas("canvas");
    Managed::Ref<GraphicRaycaster> raycaster = canvas->GetGameObject()->AddComponentOfType<GraphicRaycaster>();
    std::vector<Managed::Ref<TestGraphic>> graphics;
    // The widths run from 100 to 106, so all 40 graphics cover the centre and are expected in the
    // result.
    for (int32_t i = 0; i < 40; ++i)
        graphics.push_back(Graphic(("g" + std::to_string(i)).c_str(), canvas->GetGameObject().Get(), {100.0f + float(i % 7), 100}));
    Frame();
    const Names names = Cast(raycaster.Get(), Vector2{kScreenWidth / 2.0f, kScreenHeight / 2.0f});
    // Fatal on purpose of the checks below: with 40 hits and no name twice, each of the 40
    // graphics must be there once.
    ASSERT_EQ(names.size(), graphics.size());
    for (int32_t i = 0; i < m_Results->GetCount(); ++i)
    {
        EXPECT_EQ((*m_Results)[i].m_Depth, (*m_Results)[i].m_GameObject->GetComponent<TestGraphic>()->GetDrawDepth()) << i;
        if (i > 0)
            EXPECT_GE((*m_Results)[i - 1].m_Depth, (*m_Results)[i].m_Depth) << i;
    }
    // Sorting a copy brings equal names next to each other, where adjacent_find can see them; the
    // hits' own order has been checked by then.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}
