// A widget's geometry in its panel: the refresh results (new vertices, unchanged, hidden by
// alpha, moved), movement of less than a thousandth of a unit ignored, static panels not followed.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"

using VornaEngine::Vector3;

namespace UIWidgetGeometryTests
{
// Uses the name of one of the assemblies the test environment starts its script host with.
VORNA_DECLARE_ASSEMBLY(UIToolkitUITestAssembly)
VORNA_ASSEMBLY(UIToolkitUITestAssembly, "UIToolkitUITests.dll")

// A widget that draws one quad over its rectangle; it answers itself as its shader.
class QuadWidget : public UIWidget
{
    VORNA_CLASS(QuadWidget, UIWidget)
public:
    Managed::Ref<VornaEngine::Object> GetShader() override { return this; }
    void FillGeometry(GrowList<Vector3>* v, GrowList<VornaEngine::Vector2>* u, GrowList<VornaEngine::Color32>* c) override
    {
        // The corners are relative to the widget. For the 20 by 10 quads made here, corner 2 lies
        // at x = 10, half the width, and the tests below count on that.
        System::Array& corners = *GetCornersLocal();
        for (int32_t i = 0; i < 4; ++i)
        {
            v->Add(corners.At<Vector3>(i));
            u->Add(VornaEngine::Vector2{0.0f, 0.0f});
            c->Add(VornaEngine::Color32{255, 255, 255, 255});
        }
        // Lets a test tell a real refill from vertices that were merely transformed again.
        ++fills;
    }
    int32_t fills = 0;
};
}

VORNA_CLASS_BEGIN(UIWidgetGeometryTests::QuadWidget, "UIWidgetGeometryTests", "QuadWidget", UIWidgetGeometryTests::UIToolkitUITestAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using UIWidgetGeometryTest = UIToolkitScene;
using UIWidgetGeometryTests::QuadWidget;

// Does not list the object in m_Objects. A caller either adds it or leaves it to be destroyed
// together with its parent.
Managed::Ref<QuadWidget> MakeQuad(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("quad").Get());
    object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    Managed::Ref<QuadWidget> quad = object->AddComponentOfType<QuadWidget>();
    quad->SetDimensions(20, 10);
    quad->Start();
    return quad;
}
}

TEST_F(UIWidgetGeometryTest, RefreshingGivesNewVerticesOnceAndDropsThemWhenAlphaHidesTheWidget)
{
    UIPanel& panel = ScenePanel();
    Managed::Ref<QuadWidget> quad = MakeQuad(panel.GetGameObject().Get());
    // Listed after the scene panel, so the tear-down destroys the quad first.
    m_Objects.push_back(quad->GetGameObject());
    int32_t frame = UIToolkitUITest::GetFrame();
    EXPECT_TRUE(quad->TrackTransform(frame));
    EXPECT_TRUE(quad->RefreshGeometry(frame));
    EXPECT_EQ(quad->fills, 1);
    EXPECT_EQ(quad->geometryBuffer->transformedVerts->size, 4);
    EXPECT_EQ((*quad->geometryBuffer->transformedVerts)[2].x, 10.0f);
    // Asking again in the same frame with nothing changed reports no move and no new vertices.
    EXPECT_FALSE(quad->TrackTransform(frame));
    EXPECT_FALSE(quad->RefreshGeometry(frame));

    // Moved by the panel's transform: re-transformed without a refill.
    quad->GetCachedTransform()->SetLocalPosition(Vector3{5.0f, 0.0f, 0.0f});
    UIToolkitUITest::NextFrame();
    frame = UIToolkitUITest::GetFrame();
    EXPECT_TRUE(quad->TrackTransform(frame));
    EXPECT_TRUE(quad->RefreshGeometry(frame));
    EXPECT_EQ(quad->fills, 1);
    // The offset of 5 plus the half width of 10. The fill count is still 1, so the stored corners
    // were reused.
    EXPECT_EQ((*quad->geometryBuffer->transformedVerts)[2].x, 15.0f);

    // A thousandth of a unit or less is no move.
    quad->GetCachedTransform()->SetLocalPosition(Vector3{5.0005f, 0.0f, 0.0f});
    UIToolkitUITest::NextFrame();
    frame = UIToolkitUITest::GetFrame();
    EXPECT_FALSE(quad->TrackTransform(frame));
    EXPECT_FALSE(quad->RefreshGeometry(frame));

    // Far below one step of an 8-bit alpha, so the widget counts as hidden although the value is
    // not zero.
    quad->SetAlpha(0.0005f);
    EXPECT_FALSE(quad->alphaVisible);
    EXPECT_FALSE(quad->GetIsDrawn());
    UIToolkitUITest::NextFrame();
    frame = UIToolkitUITest::GetFrame();
    // Dropping the vertices is itself a change, so the first refresh after hiding answers true.
    // The second finds nothing left to drop and answers false.
    EXPECT_TRUE(quad->RefreshGeometry(frame));
    EXPECT_FALSE(quad->GetHasGeometry());
    EXPECT_FALSE(quad->RefreshGeometry(frame));
}

TEST_F(UIWidgetGeometryTest, WidgetsOfAStaticPanelAreNotFollowedUntilMarkedMoved)
{
    UIPanel& panel = ScenePanel();
    // Set before the quad is made, so the quad is on a static panel from its start.
    panel.staticWidgets = true;
    Managed::Ref<QuadWidget> quad = MakeQuad(panel.GetGameObject().Get());
    m_Objects.push_back(quad->GetGameObject());
    int32_t frame = UIToolkitUITest::GetFrame();
    // A first pass at the original position gives the quad geometry that the later move could make
    // out of date.
    quad->TrackTransform(frame);
    quad->RefreshGeometry(frame);
    quad->GetCachedTransform()->SetLocalPosition(Vector3{50.0f, 0.0f, 0.0f});
    UIToolkitUITest::NextFrame();
    frame = UIToolkitUITest::GetFrame();
    EXPECT_FALSE(quad->TrackTransform(frame));
    // Setting the mark by hand makes the panel's widget be followed once more, without a further
    // move.
    quad->movedInPanel = true;
    EXPECT_TRUE(quad->TrackTransform(frame));
    EXPECT_TRUE(quad->RefreshGeometry(frame));
    // 50 plus the half width of 10: the move that was passed over earlier is picked up in full,
    // not lost.
    EXPECT_EQ((*quad->geometryBuffer->transformedVerts)[2].x, 60.0f);
}

TEST_F(UIWidgetGeometryTest, ThePauseHandlerMarksTheWidgetOnlyOnResuming)
{
    Managed::Ref<UIWidget> widget = MakeWidget("w", 10, 10);
    // Cleared first, as a fresh widget may already carry the mark and the check after pausing
    // would then prove nothing.
    widget->geometryStale = false;
    widget->OnApplicationPause(true);
    EXPECT_FALSE(widget->geometryStale);
    widget->OnApplicationPause(false);
    EXPECT_TRUE(widget->geometryStale);
}

// A widget's corners are tracked in its panel as the panel is when they are taken: the panel's
// clip matrix of the frame serves only while the panel has not moved since it was taken.
TEST_F(UIWidgetGeometryTest, TrackedCornersFollowAPanelMovedAfterItsClipMatrixWasTaken)
{
    struct Case
    {
        const char* name;
        // Puts the quad on the panel's own object instead of a child, so both share one transform.
        bool onPanelObject;
        // Moves the panel between taking its clip matrix and tracking the quad.
        bool movePanel;
    };
    // In all three cases the quad keeps its place relative to the panel, so its first corner
    // should stay at x = -10. If the matrix from before the move to x = 30 were used, it would
    // come out at 20.
    for (const Case& c : {Case{"panel in place", false, false}, Case{"panel moved", false, true},
                          Case{"widget on the panel's own object, moved", true, true}})
    {
        SCOPED_TRACE(c.name);
        Managed::Ref<VornaEngine::GameObject> panelObject = MakeObject("moving panel");
        Managed::Ref<UIPanel> panel = AddPanel(panelObject.Get());
        Managed::Ref<QuadWidget> quad;
        if (c.onPanelObject)
        {
            quad = panelObject->AddComponentOfType<QuadWidget>();
            quad->SetDimensions(20, 10);
            quad->Start();
        }
        else
            quad = MakeQuad(panelObject.Get());
        // The rest compares against this panel, so the case stops here if the quad belongs to
        // another one.
        ASSERT_EQ(quad->panel.Get(), panel.Get());
        UIToolkitUITest::NextFrame();
        int32_t frame = UIToolkitUITest::GetFrame();
        // The first frame records the corners with the panel at rest, and the mark is cleared so
        // that the second frame starts from a settled state.
        panel->UpdateClipMatrix();
        quad->TrackTransform(frame);
        quad->movedInPanel = false;

        UIToolkitUITest::NextFrame();
        frame = UIToolkitUITest::GetFrame();
        // Taken before the panel moves below, which is what makes the matrix out of date within
        // its own frame.
        panel->UpdateClipMatrix();
        // With the panel in place nothing has moved, so the mark is set by hand to have the
        // corners tracked again.
        if (c.movePanel)
            panelObject->GetTransform()->SetLocalPosition(Vector3{30.0f, 7.0f, 0.0f});
        else
            quad->movedInPanel = true;
        quad->TrackTransform(frame);
        // Worked out from the panel's transform as it is now, not from its stored clip matrix, so
        // the expected value does not depend on what is being tested.
        const Vector3 expected = VornaEngine::Matrix4x4::TransformPointAffine(panel->GetCachedTransform()->GetWorldToLocalMatrix(),
                                                                              quad->GetCornersWorld()->At<Vector3>(0));
        EXPECT_EQ(quad->lastCornerMin.x, expected.x);
        EXPECT_EQ(quad->lastCornerMin.y, expected.y);
        EXPECT_EQ(quad->lastCornerMin.z, expected.z);
    }
}
