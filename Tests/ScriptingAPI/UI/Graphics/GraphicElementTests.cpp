// Graphic elements: what marks them dirty (real changes only, and only while operating), the
// render stage handing the default quad to the renderer (a zero size still draws, a negative
// one empties; culled elements keep their flags), both geometry routes through the mesh
// modifiers, materials through the adjusters in component order, the per-canvas sets, the hit
// test's filters and canvas groups up to an override-sorting canvas, and the renderer-colour
// fades.
#include <gtest/gtest.h>

#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicCanvasRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Canvas;
using VornaEngine::CanvasGroup;
using VornaEngine::Color;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::GraphicElement;
using VornaEngine::UI::CanvasRebuildRegistry;
using VornaEngine::UI::GraphicCanvasRegistry;
using UIFrameworkTests::TestGraphic;

namespace
{
// Each test starts from a canvas holding one 10 by 10 graphic that has been through one frame. Its
// populated count is therefore already 1, and the log is empty.
class GraphicElementTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Canvas = MakeCanvas("canvas");
        m_Graphic = Element("graphic", m_Canvas->GetGameObject().Get());
        Frame();
        TakeLog();
    }
    Managed::Ref<TestGraphic> Element(const char* name, VornaEngine::GameObject* parent, Vector2 size = Vector2{10, 10})
    {
        Managed::Ref<TestGraphic> graphic = MakeWith<TestGraphic>(name, parent);
        graphic->GetOwnRectTransform()->SetSizeDelta(size);
        return graphic;
    }
    // The number of graphics waiting for the next rebuild. A Frame works the queue off, so tests
    // read it between a change and the Frame that follows.
    static int32_t QueuedGraphics() { return CanvasRebuildRegistry::GetShared().GraphicQueue().GetCount(); }
    // Goes from the scripting wrapper to the engine object behind it, so that the tests see what
    // really reached the renderer.
    static ::UI::CanvasRenderer& Native(VornaEngine::CanvasRenderer* renderer)
    {
        return *static_cast<::UI::CanvasRenderer*>(renderer->GetCachedPtr());
    }
    // Makes a separate copy of the default canvas material, so identity alone tells the copies
    // apart. The test that asks for one destroys it.
    static Managed::Ref<VornaEngine::Material> NewMaterial(const char* name)
    {
        Managed::Ref<VornaEngine::Material> material = Managed::New<VornaEngine::Material>();
        material->ConstructCopy(Canvas::GetDefaultCanvasMaterial().Get());
        material->SetName(System::String::New(name).Get());
        return material;
    }

    Managed::Ref<Canvas> m_Canvas;
    Managed::Ref<TestGraphic> m_Graphic;
};
}

TEST_F(GraphicElementTest, TheRenderStageHandsTheDefaultQuadOverTheRectToTheRenderer)
{
    EXPECT_EQ(m_Graphic->populated, 1);
    EXPECT_FALSE(m_Graphic->IsGeometryStale());
    EXPECT_FALSE(m_Graphic->IsMaterialStale());
    EXPECT_EQ(Native(m_Graphic->GetOwnCanvasRenderer()).GetVertexContribution(), 4);
    // The scratch mesh is shared by the graphics and holds what was generated last, which here is
    // this graphic. Its 10 by 10 rect is centred on the origin, so opposite corners are (-5, -5)
    // and (5, 5).
    Managed::Ref<System::Array> positions = GraphicElement::GetScratchMesh()->GetVertices();
    ASSERT_EQ(positions->GetLength(), 4);
    EXPECT_EQ(positions->At<Vector3>(0), (Vector3{-5, -5, 0}));
    EXPECT_EQ(positions->At<Vector3>(2), (Vector3{5, 5, 0}));
    EXPECT_EQ(Native(m_Graphic->GetOwnCanvasRenderer()).GetMaterialCount(), 1);

    // populated is the running total including the one from SetUp, not the number for the single
    // step.
    struct Case
    {
        Vector2 size;
        int32_t populated;
        int32_t vertices;
    };
    // Width 0 populates again, from 1 to 2, and still gives 4 vertices. Width -1 skips populating,
    // so the total stays 2 while the renderer is emptied. Height 0 populates once more and brings
    // the 4 vertices back.
    for (const Case& c : {Case{{0, 10}, 2, 4}, Case{{-1, 10}, 2, 0}, Case{{10, 0}, 3, 4}})
    {
        m_Graphic->GetOwnRectTransform()->SetSizeDelta(c.size);
        Frame();
        EXPECT_EQ(m_Graphic->populated, c.populated) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(Native(m_Graphic->GetOwnCanvasRenderer()).GetVertexContribution(), c.vertices) << c.size.x << " x " << c.size.y;
    }
}

TEST_F(GraphicElementTest, OnlyRealChangesOfAnOperatingElementMarkIt)
{
    // Counts only from here on, so the populate done in SetUp is not included.
    int32_t geometryNotices = 0;
    m_Graphic->onPopulate = [&] { ++geometryNotices; };
    // The tint is white already, so setting it again is no change, and the hit-test switch does
    // not affect what is drawn. Neither may queue a rebuild.
    m_Graphic->SetTintColor(Color::GetWhite());
    m_Graphic->SetHitTestable(false);
    EXPECT_EQ(QueuedGraphics(), 0);
    m_Graphic->SetTintColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(QueuedGraphics(), 1);
    Frame();
    EXPECT_EQ(geometryNotices, 1);
    // The grey goes into the vertices and the renderer's own colour stays at 1, which leaves that
    // colour free for the fades.
    EXPECT_EQ(Native(m_Graphic->GetOwnCanvasRenderer()).GetColor().r, 1.0f) << "the tint is a vertex colour";

    m_Graphic->SetEnabled(false);
    // Marks on a disabled element are dropped, not saved up: neither the queue nor the stale flag
    // changes.
    m_Graphic->MarkGeometryDirty();
    m_Graphic->SetTintColor(Color::GetBlack());
    EXPECT_EQ(QueuedGraphics(), 0);
    EXPECT_FALSE(m_Graphic->IsGeometryStale());
    m_Graphic->SetEnabled(true);
    EXPECT_EQ(QueuedGraphics(), 1) << "enabling marks everything again";
    Frame();
    // One populate for the grey tint and one for enabling; the changes made while disabled added
    // none.
    EXPECT_EQ(geometryNotices, 2);
}

TEST_F(GraphicElementTest, ACulledElementKeepsItsFlagsAndLeavesTheQueue)
{
    m_Graphic->GetOwnCanvasRenderer()->SetCull(true);
    m_Graphic->MarkAllDirty();
    Frame();
    EXPECT_EQ(m_Graphic->populated, 1);
    // The rebuild takes a culled element off the queue without doing its work, so the flags still
    // tell that the geometry and material are out of date.
    EXPECT_TRUE(m_Graphic->IsGeometryStale());
    EXPECT_TRUE(m_Graphic->IsMaterialStale());
    EXPECT_EQ(QueuedGraphics(), 0);
    // Lifting the cull queues nothing by itself, so the next Frame passes the element by although
    // its flags are still set.
    m_Graphic->GetOwnCanvasRenderer()->SetCull(false);
    Frame();
    EXPECT_EQ(m_Graphic->populated, 1) << "regenerated only when marked again";
    // The mark queues the element even though its geometry was flagged as stale before: the flag
    // does not stand for being queued.
    m_Graphic->MarkGeometryDirty();
    Frame();
    EXPECT_EQ(m_Graphic->populated, 2);
}

TEST_F(GraphicElementTest, BothGeometryRoutesRunTheModifiersInComponentOrder)
{
    Managed::Ref<UIFrameworkTests::TestMeshModifier> first = m_Graphic->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestMeshModifier>();
    Managed::Ref<UIFrameworkTests::TestMeshModifier> second = m_Graphic->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestMeshModifier>();
    first->label = "first";
    second->label = "second";
    first->shift = 100.0f;
    second->shift = 10.0f;
    for (const bool throughMesh : {true, false})
    {
        m_Graphic->SetPopulateThroughMesh(throughMesh);
        // Each route needs a rebuild of its own, so the geometry is marked after the switch and
        // before the Frame.
        m_Graphic->MarkGeometryDirty();
        Frame();
        // Through the mesh, a modifier's mesh call and vertex call both come before the next
        // modifier begins; the direct route makes the vertex calls alone. TakeLog also empties the
        // log, so the second pass is compared with its own entries only.
        const std::vector<std::string> expected =
            throughMesh ? std::vector<std::string>{"first:mesh", "first:vertices", "second:mesh", "second:vertices"}
                        : std::vector<std::string>{"first:vertices", "second:vertices"};
        EXPECT_EQ(TakeLog(), expected);
        // The left edge at -5 is moved by both shifts: -5 + 100 + 10 = 105. The sum would be the
        // same in either order, so it is the log that proves the order.
        EXPECT_EQ(GraphicElement::GetScratchMesh()->GetVertices()->At<Vector3>(0).x, 105.0f) << throughMesh;
    }
}

TEST_F(GraphicElementTest, TheRenderMaterialPassesThroughEveryAdjusterInComponentOrder)
{
    Managed::Ref<VornaEngine::Material> own = NewMaterial("own");
    Managed::Ref<VornaEngine::Material> firstResult = NewMaterial("first result");
    Managed::Ref<VornaEngine::Material> secondResult = NewMaterial("second result");
    // Until a material is set, the element draws with the shared default one.
    EXPECT_EQ(m_Graphic->GetDrawMaterial().Get(), GraphicElement::GetSharedDefaultMaterial().Get());
    m_Graphic->SetDrawMaterial(own.Get());
    EXPECT_EQ(QueuedGraphics(), 1);
    Managed::Ref<UIFrameworkTests::TestAdjuster> first = m_Graphic->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestAdjuster>();
    Managed::Ref<UIFrameworkTests::TestAdjuster> second = m_Graphic->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestAdjuster>();
    first->result = firstResult;
    second->result = secondResult;
    // The adjusters form a chain: own goes into the first, its result goes into the second, and
    // the second's result is what gets drawn. The received fields check both links.
    EXPECT_EQ(m_Graphic->GetRenderMaterial().Get(), secondResult.Get());
    EXPECT_EQ(first->received.Get(), own.Get());
    EXPECT_EQ(second->received.Get(), firstResult.Get());
    Frame();
    // The renderer stores engine materials, so the comparison is by the instance ID of the object
    // behind the wrapper.
    EXPECT_EQ(Native(m_Graphic->GetOwnCanvasRenderer()).GetMaterialID(0), static_cast<::Object*>(secondResult->GetCachedPtr())->GetInstanceID());
    for (const Managed::Ref<VornaEngine::Material>& material : {own, firstResult, secondResult})
        VornaEngine::Object::DestroyImmediate(material.Get(), false);
}

TEST_F(GraphicElementTest, EachCanvasListsItsEnabledGraphicsAndDropsItsKeyWithTheLast)
{
    EXPECT_EQ(GraphicCanvasRegistry::GraphicsOf(m_Canvas.Get()).GetCount(), 1);
    Managed::Ref<Canvas> empty = MakeCanvas("empty");
    // The addresses are compared, not the contents: a canvas without graphics gets the very same
    // empty set as null does.
    EXPECT_EQ(&GraphicCanvasRegistry::GraphicsOf(empty.Get()), &GraphicCanvasRegistry::GraphicsOf(nullptr)) << "the shared empty set";
    EXPECT_EQ(GraphicCanvasRegistry::GraphicsOf(nullptr).GetCount(), 0);
    // The registry is shared and may list other canvases, so the test compares against this count
    // and not a fixed number.
    const int32_t canvases = GraphicCanvasRegistry::GetShared().GetCanvasCount();
    m_Graphic->SetEnabled(false);
    // The graphic was the only one on its canvas, so disabling it removes the canvas's key and not
    // just the entry.
    EXPECT_EQ(GraphicCanvasRegistry::GetShared().GetCanvasCount(), canvases - 1);
    m_Graphic->SetEnabled(true);
    EXPECT_EQ(GraphicCanvasRegistry::GraphicsOf(m_Canvas.Get()).GetCount(), 1);

    // Moving under another canvas moves the entry.
    m_Graphic->GetTransform()->SetParent(empty->GetTransform().Get(), false);
    EXPECT_EQ(GraphicCanvasRegistry::GraphicsOf(m_Canvas.Get()).GetCount(), 0);
    EXPECT_EQ(GraphicCanvasRegistry::GraphicsOf(empty.Get()).GetCount(), 1);
    EXPECT_EQ(m_Graphic->GetOwningCanvas(), empty.Get());

    // With every canvas above it disabled, the element keeps the canvas it had.
    empty->SetEnabled(false);
    // The cache is set by hand to a canvas that is no longer above the element. If the search
    // wrote anything, null or the disabled canvas, the value would change, so finding m_Canvas
    // still there proves it was left alone.
    m_Graphic->m_CanvasCache = m_Canvas;
    m_Graphic->FindOwningCanvas();
    EXPECT_EQ(m_Graphic->m_CanvasCache.Get(), m_Canvas.Get());
    empty->SetEnabled(true);
    m_Graphic->FindOwningCanvas();
    EXPECT_EQ(m_Graphic->m_CanvasCache.Get(), empty.Get());
    // An element that never had a canvas above it has nothing to keep and reports null.
    Managed::Ref<TestGraphic> orphan = Element("orphan", nullptr);
    EXPECT_EQ(orphan->GetOwningCanvas(), nullptr);
}

TEST_F(GraphicElementTest, TheHitTestAsksEveryFilterUpToACanvasThatOverridesSorting)
{
    Managed::Ref<UIFrameworkTests::TestHitFilter> outer = m_Canvas->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestHitFilter>();
    outer->label = "outer";
    // Only the outer filter refuses, so the answer shows whether the walk got as far as the outer
    // canvas.
    outer->accepts = false;
    Managed::Ref<Canvas> nested = MakeCanvas("nested", m_Canvas->GetGameObject().Get());
    Managed::Ref<UIFrameworkTests::TestHitFilter> inner = nested->GetGameObject()->AddComponentOfType<UIFrameworkTests::TestHitFilter>();
    inner->label = "inner";
    Managed::Ref<TestGraphic> graphic = Element("deep", nested->GetGameObject().Get());
    // The walk goes upwards from the graphic: the inner filter accepts, the outer one refuses, and
    // one refusal is enough to fail the test.
    EXPECT_FALSE(graphic->HitTest(Vector2{0, 0}, nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"inner:filter", "outer:filter"}));
    // A canvas that overrides sorting ends the walk, but only after its own filters have been
    // asked. The inner filter is therefore still in the log and the outer one is not.
    nested->SetOverrideSorting(true);
    EXPECT_TRUE(graphic->HitTest(Vector2{0, 0}, nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"inner:filter"}));
    graphic->SetEnabled(false);
    EXPECT_FALSE(graphic->HitTest(Vector2{0, 0}, nullptr));
}

TEST_F(GraphicElementTest, CanvasGroupsFilterHitsUnlessAGroupBelowIgnoresItsParents)
{
    Managed::Ref<VornaEngine::GameObject> blocking = MakeObject("blocking", m_Canvas->GetGameObject().Get());
    Managed::Ref<CanvasGroup> outer = blocking->AddComponentOfType<CanvasGroup>();
    Managed::Ref<VornaEngine::GameObject> middle = MakeObject("middle", blocking.Get());
    Managed::Ref<CanvasGroup> inner = middle->AddComponentOfType<CanvasGroup>();
    Managed::Ref<TestGraphic> graphic = Element("leaf", middle.Get());
    // The group flags are set directly on the engine objects behind the wrappers.
    auto& outerGroup = *static_cast<::UI::CanvasGroup*>(outer->GetCachedPtr());
    auto& innerGroup = *static_cast<::UI::CanvasGroup*>(inner->GetCachedPtr());
    // The leaf has no group of its own, and the inner group lets the hit through, so the refusal
    // comes from two levels up.
    outerGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->HitTest(Vector2{0, 0}, nullptr)) << "a grandparent group that does not block";
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_TRUE(graphic->HitTest(Vector2{0, 0}, nullptr)) << "the parent group ignores the groups above";
    // Ignoring the parents cuts off only the groups above. The inner group's own setting still
    // counts and now refuses the hit.
    innerGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->HitTest(Vector2{0, 0}, nullptr));
}

TEST_F(GraphicElementTest, FadesMoveTheRendererColourOnlyAndStopAtTheTarget)
{
    VornaEngine::CanvasRenderer* renderer = m_Graphic->GetOwnCanvasRenderer();
    renderer->SetColor(Color{1, 1, 1, 1});
    // No Frame follows: with a duration of 0 the target is reached inside the call itself.
    m_Graphic->FadeAlphaTo(0.25f, 0.0f, true);
    EXPECT_TRUE(UIFrameworkTests::SameColor(renderer->GetColor(), Color{1, 1, 1, 0.25f})) << "duration 0: the target at the first step, alpha only";

    // The target has alpha 0, but the last argument leaves alpha out of the fade, so the 0.25 from
    // the fade before must survive.
    m_Graphic->FadeColorTo(Color{0, 0, 0, 0}, 1.0f, true, false);
    // Half a second into a fade of one second, red must lie strictly between its start at 1 and
    // its target at 0. The exact value is not tested.
    Frame(0.5);
    const Color halfway = renderer->GetColor();
    EXPECT_GT(halfway.r, 0.0f);
    EXPECT_LT(halfway.r, 1.0f);
    EXPECT_EQ(halfway.a, 0.25f) << "without alpha the starting alpha stays";
    // At the target already: the running fade is cancelled and nothing starts.
    m_Graphic->FadeColorTo(halfway, 1.0f, true, true);
    Frame(0.5);
    EXPECT_TRUE(UIFrameworkTests::SameColor(renderer->GetColor(), halfway));
    EXPECT_TRUE(UIFrameworkTests::SameColor(m_Graphic->GetTintColor(), Color::GetWhite())) << "vertex colours untouched";
}
