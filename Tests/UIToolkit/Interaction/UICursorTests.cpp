// The cursor: its sprite raised above ordinary widgets, the mouse followed through the view
// camera's viewport (clamped to the screen) or in screen pixels around the centre, and the image
// swapped by Set and restored by Clear on the cursor awoken last.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UICursor.h"

using VornaEngine::Vector3;

namespace
{
// No engine loop runs here: MakeCursor calls Awake and Start, and the tests call Update and
// OnDestroy by hand.
class UICursorTest : public InteractionScene
{
protected:
    void TearDown() override
    {
        // The static instance outlives a test, and most tests end without OnDestroy, so it is
        // cleared here before the scene its cursor belongs to goes away.
        UICursor::instance = nullptr;
        InteractionScene::TearDown();
    }
    Managed::Ref<UICursor> MakeCursor(int32_t depth)
    {
        m_Atlas = MakeAtlas({"arrow", "item"});
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("cursor");
        m_Sprite = MakeSprite("image", m_Atlas.Get(), "arrow", object.Get());
        // The depth is set before Awake and Start, so those two calls meet the sprite at the depth
        // under test.
        m_Sprite->SetDepth(depth);
        Managed::Ref<UICursor> cursor = object->AddComponentOfType<UICursor>();
        cursor->Awake();
        cursor->Start();
        return cursor;
    }

    Managed::Ref<UIAtlas> m_Atlas;
    Managed::Ref<UISprite> m_Sprite;
};
}

TEST_F(UICursorTest, TheSpriteIsRaisedToDepth100UnlessItIsAlreadyAbove)
{
    // Every round makes a new cursor and m_Sprite then means the newest sprite. 5 is lifted to
    // 100, 150 is kept, and 100 itself is the boundary.
    for (const auto& [depth, raised] : {std::pair{5, 100}, std::pair{150, 150}, std::pair{100, 100}})
    {
        MakeCursor(depth);
        EXPECT_EQ(raised, m_Sprite->GetDepth()) << depth;
    }
}

TEST_F(UICursorTest, WithACameraTheMouseIsFollowedInsideTheScreenAndWithoutOneInPixelsAroundTheCentre)
{
    // The camera has to exist before the cursor is started, which is when the cursor picks it up.
    MakeEventCamera("camera");
    Managed::Ref<UICursor> cursor = MakeCursor(0);
    ASSERT_TRUE(cursor->viewCamera);
    struct Case
    {
        float x, y;
        Vector3 expected;
    };
    // One world unit per pixel, the screen 800 × 600 around the origin.
    const Case withCamera[] = {{500.4f, 100.0f, {100.0f, -200.0f, 0}}, {1000.0f, 700.0f, {400.0f, 300.0f, 0}}, {-50.0f, -5.0f, {-400.0f, -300.0f, 0}}};
    // 500.4 lies 100.4 right of the centre at 400 and lands on the whole unit 100. 1000 is first
    // held to the screen's 800, which gives 400, and -50 is held to 0, which gives -400.
    for (const Case& c : withCamera)
    {
        MouseMove(c.x, c.y);
        cursor->Update();
        const Vector3 p = cursor->GetTransform()->GetLocalPosition();
        EXPECT_FLOAT_EQ(c.expected.x, p.x) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(c.expected.y, p.y) << c.x << ", " << c.y;
    }
    cursor->viewCamera = nullptr;
    // This form rounds as well (410.6 - 400 = 10.6 becomes 11) but does not clamp: 1000 gives 600
    // and -20 gives -320, both off the screen.
    const Case withoutCamera[] = {{410.6f, 300.2f, {11.0f, 0.0f, 0}}, {1000.0f, -20.0f, {600.0f, -320.0f, 0}}};
    for (const Case& c : withoutCamera)
    {
        MouseMove(c.x, c.y);
        cursor->Update();
        const Vector3 p = cursor->GetTransform()->GetLocalPosition();
        EXPECT_FLOAT_EQ(c.expected.x, p.x) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(c.expected.y, p.y) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(0.0f, p.z);
    }
}

TEST_F(UICursorTest, SetShowsTheImageAtThePointerAtOnceAndClearRestoresTheStartImagePixelPerfect)
{
    // No cursor is awake yet, so both calls must pass without effect or failure.
    UICursor::Set(m_Atlas.Get(), System::String::New("item").Get());
    UICursor::Clear();
    Managed::Ref<UICursor> cursor = MakeCursor(0);
    cursor->viewCamera = nullptr;
    // A stretched size that matches no image, so the widths 20 and 10 checked below can only come
    // from resizing the sprite to its image.
    m_Sprite->SetDimensions(64, 64);
    // This atlas also has an "item", so the name alone would not show which atlas is in use.
    Managed::Ref<UIAtlas> other = MakeAtlas({"icon", "item"});
    MouseMove(420.0f, 310.0f);
    UICursor::Set(other.Get(), System::String::New("item").Get());
    EXPECT_EQ(other.Get(), m_Sprite->GetAtlas().Get());
    EXPECT_EQ("item", NameOf(*m_Sprite));
    EXPECT_EQ(20, m_Sprite->GetWidth());
    // No Update has run since the mouse moved, so Set itself placed the cursor: 420 - 400 = 20.
    EXPECT_FLOAT_EQ(20.0f, cursor->GetTransform()->GetLocalPosition().x);

    UICursor::Clear();
    EXPECT_EQ(m_Atlas.Get(), m_Sprite->GetAtlas().Get());
    EXPECT_EQ("arrow", NameOf(*m_Sprite));
    EXPECT_EQ(10, m_Sprite->GetWidth());

    // A destroyed cursor leaves none to address.
    cursor->OnDestroy();
    // The sprite is still alive and would show a change, so "arrow" proves that Set no longer
    // reaches it.
    UICursor::Set(other.Get(), System::String::New("item").Get());
    EXPECT_EQ("arrow", NameOf(*m_Sprite));
}
