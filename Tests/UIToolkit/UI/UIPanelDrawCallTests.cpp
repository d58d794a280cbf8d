// The panels' once-per-frame pass: one pass per frame for all panels, widgets batched into draw
// calls in sort order, render queues stacked from 3000 across the panels, and a changed widget
// refilling only its own draw call, widgets joining and leaving, and the panel's layer change.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"

namespace
{
// Builds panels with real sprites, runs the panel pass by hand and reads the resulting draw call
// lists, render queues and dirty flags. Sprites join their panel through SpriteUnder, and a pass
// started by UpdatePanel, LateUpdate or ForceRebuild then sorts them into draw calls. Wherever a
// test runs a second pass that has to do work, it calls NextFrame first, because LateUpdate works
// only once per frame. Atlases made by separate Atlas calls never batch together, which is how the
// tests force a split.
class UIPanelDrawCallTest : public UISpriteScene
{
protected:
    void TearDown() override
    {
        // The draw calls are destroyed first, while the scene that the base class takes down still
        // stands.
        UIDrawCall::DestroyAll();
        UISpriteScene::TearDown();
    }
    Managed::Ref<UIAtlas> Atlas()
    {
        Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
        AddSprite(*atlas, "s", 0, 0, 8, 8);
        return atlas;
    }
    // Atlas, sprite name, size and depth are set before Start, so the widget joins the panel
    // already at its final place in the order. A panel that has run its pass may take the sprite
    // into an existing draw call right here, with no further pass.
    Managed::Ref<UISprite> SpriteUnder(UIPanel& panel, UIAtlas* atlas, int32_t depth)
    {
        Managed::Ref<UISprite> sprite = MakeObject("sprite", panel.GetGameObject().Get())->AddComponentOfType<UISprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(System::String::New("s").Get());
        sprite->SetDimensions(20, 20);
        sprite->SetDepth(depth);
        sprite->Start();
        return sprite;
    }
    Managed::Ref<UIPanel> PanelAt(int32_t depth)
    {
        Managed::Ref<UIPanel> panel = AddPanel(MakeObject("panel").Get());
        panel->SetDepth(depth);
        return panel;
    }
};
}

TEST_F(UIPanelDrawCallTest, WidgetsShareADrawCallOnlyWhileTheyAreAdjacentInSortOrder)
{
    Managed::Ref<UIAtlas> x = Atlas(), y = Atlas();
    Managed::Ref<UIPanel> panel = PanelAt(0);
    SpriteUnder(*panel, x.Get(), 1);
    SpriteUnder(*panel, y.Get(), 2);
    // The order is now x, y, x. The y sprite at depth 2 separates the two x sprites, so they
    // cannot merge and three draw calls result.
    Managed::Ref<UISprite> c = SpriteUnder(*panel, x.Get(), 3);
    panel->UpdatePanel();
    ASSERT_EQ(3, panel->drawCallList->size);
    EXPECT_EQ(1, (*panel->drawCallList)[0]->firstDepth);
    // A plain sprite is one quad, hence 4 vertices.
    EXPECT_EQ(4, (*panel->drawCallList)[2]->mesh->GetVertexCount());

    // Moving c from 3 to 0 gives the order x 0, x 1, y 2. The x sprites are now neighbours and
    // share one draw call with depths 0 to 1 and 2 × 4 = 8 vertices.
    c->SetDepth(0);
    panel->RequestRebuild();
    UIToolkitUITest::NextFrame();
    panel->UpdatePanel();
    ASSERT_EQ(2, panel->drawCallList->size);
    UIDrawCall& shared = *(*panel->drawCallList)[0];
    EXPECT_EQ(0, shared.firstDepth);
    EXPECT_EQ(1, shared.lastDepth);
    EXPECT_EQ(2, shared.widgetCount);
    EXPECT_EQ(8, shared.mesh->GetVertexCount());
    EXPECT_EQ(x->GetDrawMaterial().Get(), shared.GetSourceMaterial().Get());
}

TEST_F(UIPanelDrawCallTest, TheFirstLateUpdateOfAFrameRunsThePassForEveryPanelAndTheSecondReturns)
{
    Managed::Ref<UIAtlas> x = Atlas();
    Managed::Ref<UIPanel> first = PanelAt(0), second = PanelAt(1);
    // Only the second panel holds a widget, so its draw call proves that the first panel's
    // LateUpdate served it too.
    SpriteUnder(*second, x.Get(), 0);
    UIToolkitUITest::NextFrame();
    first->LateUpdate();
    EXPECT_EQ(UIToolkitUITest::GetFrame(), UIPanel::GetLastUpdateFrame());
    EXPECT_EQ(1, second->drawCallList->size);
    // The frame is already recorded as done, so this request has to stay pending through the next
    // LateUpdate.
    second->RequestRebuild();
    second->LateUpdate();
    EXPECT_TRUE(second->rebuildAll);
    // ForceRebuild works within the same frame. It clears the pending flag and replaces the draw
    // call rather than adding a second one.
    UIPanel::ForceRebuild();
    EXPECT_FALSE(second->rebuildAll);
    EXPECT_EQ(1, second->drawCallList->size);
}

TEST_F(UIPanelDrawCallTest, RenderQueuesStackAcrossAutomaticPanelsAndStartFromPushesLaterOnes)
{
    std::vector<Managed::Ref<UIAtlas>> atlases;
    for (int32_t i = 0; i < 3; ++i)
        atlases.push_back(Atlas());
    // The empty panel in the middle takes no queue: the panels start at 3000, 3000 + 2 = 3002 and
    // 3002 + 0 = 3002.
    const int32_t counts[3] = {2, 0, 3};
    std::vector<Managed::Ref<UIPanel>> panels;
    for (int32_t p = 0; p < 3; ++p)
    {
        panels.push_back(PanelAt(p));
        for (int32_t i = 0; i < counts[p]; ++i)
            SpriteUnder(*panels.back(), atlases[size_t(i)].Get(), i);
    }
    UIToolkitUITest::NextFrame();
    panels[0]->LateUpdate();
    EXPECT_EQ(3000, panels[0]->firstRenderQueue);
    EXPECT_EQ(3002, panels[1]->firstRenderQueue);
    EXPECT_EQ(3002, panels[2]->firstRenderQueue);
    // The third panel starts at 3002 and each of its draw calls takes the next queue. The value is
    // read from the material, where it takes effect.
    const int32_t expected[3] = {3002, 3003, 3004};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], (*panels[2]->drawCallList)[i]->GetDynamicMaterial()->GetRenderQueue());

    // A panel starting from 4000 with two draw calls between automatic ones.
    panels[1]->renderQueueMode = UIPanel::StartFrom;
    panels[1]->firstRenderQueue = 4000;
    SpriteUnder(*panels[1], atlases[0].Get(), 0);
    SpriteUnder(*panels[1], atlases[1].Get(), 1);
    UIToolkitUITest::NextFrame();
    panels[0]->LateUpdate();
    // Two atlases keep the sprites in separate draw calls, at 4000 and 4001, so the next automatic
    // panel starts at 4002.
    ASSERT_EQ(2, panels[1]->drawCallList->size);
    EXPECT_EQ(4001, (*panels[1]->drawCallList)[1]->GetRenderQueue());
    EXPECT_EQ(4002, panels[2]->firstRenderQueue);

    // In Fixed mode both draw calls share queue 4000, so the panel uses up one queue however many
    // it draws, and the next one starts at 4001.
    panels[1]->renderQueueMode = UIPanel::Fixed;
    UIToolkitUITest::NextFrame();
    panels[0]->LateUpdate();
    EXPECT_EQ(4000, (*panels[1]->drawCallList)[1]->GetRenderQueue());
    EXPECT_EQ(4001, panels[2]->firstRenderQueue);
}

TEST_F(UIPanelDrawCallTest, AChangedWidgetRefillsItsOwnDrawCallWithoutARebuild)
{
    Managed::Ref<UIAtlas> x = Atlas(), y = Atlas();
    Managed::Ref<UIPanel> panel = PanelAt(0);
    Managed::Ref<UISprite> a = SpriteUnder(*panel, x.Get(), 0);
    SpriteUnder(*panel, y.Get(), 1);
    panel->UpdatePanel();
    ASSERT_EQ(2, panel->drawCallList->size);
    Managed::Ref<UIDrawCall> own = (*panel->drawCallList)[0];
    Managed::Ref<UIDrawCall> other = (*panel->drawCallList)[1];
    EXPECT_EQ(own.Get(), a->ownDrawCall.Get());

    a->SetColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    UIToolkitUITest::NextFrame();
    // This step only marks the draw call. Calling it apart from the whole pass leaves isDirty set
    // for the checks, until RefillDrawCall is called below.
    panel->UpdateWidgetGeometry();
    EXPECT_TRUE(own->isDirty);
    EXPECT_FALSE(other->isDirty);
    EXPECT_FALSE(panel->rebuildAll);
    EXPECT_TRUE(panel->RefillDrawCall(own.Get()));
    // The refill reuses the draw call object in its old slot, so references to it stay valid.
    EXPECT_EQ(own.Get(), (*panel->drawCallList)[0].Get());
    EXPECT_EQ(1, own->widgetCount);

    // Leaving from the edge of its draw call's depth range asks for a rebuild.
    a->RemoveFromPanel();
    // The sprite was alone in its draw call, whose range was 0 to 0, so it sat on both edges.
    EXPECT_TRUE(panel->rebuildAll);
    EXPECT_EQ(nullptr, a->ownDrawCall.Get());
}

TEST_F(UIPanelDrawCallTest, JoiningOrLeavingInsideAMatchingDrawCallRefillsItAndElsewhereRebuilds)
{
    Managed::Ref<UIAtlas> x = Atlas(), y = Atlas();
    Managed::Ref<UIPanel> panel = PanelAt(0);
    SpriteUnder(*panel, x.Get(), 0);
    SpriteUnder(*panel, x.Get(), 10);
    SpriteUnder(*panel, y.Get(), 20);
    // The pass leaves a draw call on x for depths 0 to 10 and one on y starting at 20.
    panel->UpdatePanel();
    ASSERT_EQ(2, panel->drawCallList->size);
    Managed::Ref<UIDrawCall> first = (*panel->drawCallList)[0];
    ASSERT_FALSE(panel->rebuildAll);

    // Inside the first draw call's depth window and on its atlas: it joins that draw call.
    Managed::Ref<UISprite> inside = SpriteUnder(*panel, x.Get(), 5);
    EXPECT_EQ(first.Get(), inside->ownDrawCall.Get());
    EXPECT_FALSE(panel->rebuildAll);
    // Leaving from inside the range refills the draw call only.
    first->isDirty = false;
    // The flag was cleared just above, so it can only be set again by this removal. Sprites at 0
    // and 10 remain, so the range does not shrink.
    inside->RemoveFromPanel();
    EXPECT_TRUE(first->isDirty);
    EXPECT_FALSE(panel->rebuildAll);
    // Between the two draw calls the first window reaches up to 19: another atlas there rebuilds.
    Managed::Ref<UISprite> between = SpriteUnder(*panel, y.Get(), 15);
    // Depth 15 lies in the first window, but the atlas differs, so the sprite has no draw call
    // until a rebuild.
    EXPECT_EQ(nullptr, between->ownDrawCall.Get());
    EXPECT_TRUE(panel->rebuildAll);
}

TEST_F(UIPanelDrawCallTest, ALayerChangeOfThePanelMovesItsWidgetsAndDrawCallsAlong)
{
    Managed::Ref<UIAtlas> x = Atlas();
    Managed::Ref<UIPanel> panel = PanelAt(0);
    Managed::Ref<UISprite> sprite = SpriteUnder(*panel, x.Get(), 0);
    panel->UpdatePanel();
    ASSERT_EQ(1, panel->drawCallList->size);
    // Only the panel's own object is changed. The sprite and the draw call object follow in the
    // next pass.
    panel->GetGameObject()->SetLayer(4);
    UIToolkitUITest::NextFrame();
    panel->UpdatePanel();
    EXPECT_EQ(4, sprite->GetGameObject()->GetLayer());
    EXPECT_EQ(4, (*panel->drawCallList)[0]->GetGameObject()->GetLayer());
}
