// A heads-up display's steady frames: two panels, 300 sprites, one soft-clipped list of 50 of
// them; idle frames, a colour changed every frame and the list scrolled every frame leave the
// heap's live allocations and bytes and the managed object count as they were.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"

namespace
{
constexpr int32_t kHeadsUpSprites = 300;
constexpr int32_t kListItems = 50;

class UIHeadsUpFrameTest : public UISpriteScene
{
protected:
    void TearDown() override
    {
        UIDrawCall::DestroyAll();
        UISpriteScene::TearDown();
    }
    Managed::Ref<UISprite> SpriteUnder(UIPanel& panel, UIAtlas* atlas, int32_t index)
    {
        Managed::Ref<UISprite> sprite = MakeObject("sprite", panel.GetGameObject().Get())->AddComponentOfType<UISprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(System::String::New("s").Get());
        sprite->SetDimensions(20, 20);
        sprite->SetDepth(index % 3);
        sprite->GetTransform()->SetLocalPosition(VornaEngine::Vector3{float(index % 20) * 24.0f - 240.0f, float(index / 20) * 24.0f, 0.0f});
        sprite->Start();
        return sprite;
    }
    // One frame's pass for every panel.
    void Frame()
    {
        UIToolkitUITest::NextFrame();
        ScenePanel().LateUpdate();
    }
};
}

TEST_F(UIHeadsUpFrameTest, SteadyFramesWithAColourChangeAndAScrolledListAllocateNothing)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    Managed::Ref<UIPanel> list = AddPanel(MakeObject("list").Get());
    list->SetDepth(1);
    list->SetClipping(UIPanel::Soft);
    list->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 300.0f, 100.0f});
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < kHeadsUpSprites - kListItems; ++i)
        sprites.push_back(SpriteUnder(hud, atlas.Get(), i));
    for (int32_t i = 0; i < kListItems; ++i)
        sprites.push_back(SpriteUnder(*list, atlas.Get(), i));
    for (int32_t frame = 0; frame < 5; ++frame)
        Frame();
    ASSERT_GT(hud.drawCallList->size, 0);
    ASSERT_GT(list->drawCallList->size, 0);

    const VornaEngine::Color colors[2] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    auto steady = [&](int32_t frame) {
        sprites[size_t(frame % 7)]->SetColor(colors[frame % 2]);
        list->SetClipOffset(VornaEngine::Vector2{0.0f, float(frame % 2) * 12.0f});
        Frame();
    };
    // A first round so that every buffer has grown to what the frames need.
    for (int32_t frame = 0; frame < 4; ++frame)
        steady(frame);
    const LiveHeap before = ReadSettledLiveHeap();
    const size_t managedBefore = Managed::GetObjectCount();
    for (int32_t frame = 0; frame < 30; ++frame)
        Frame();
    for (int32_t frame = 0; frame < 30; ++frame)
        steady(frame);
    const LiveHeap after = ReadLiveHeap();
    EXPECT_EQ(before.allocations, after.allocations);
    EXPECT_EQ(before.bytes, after.bytes);
    EXPECT_EQ(managedBefore, Managed::GetObjectCount());
}
