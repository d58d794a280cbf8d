// The image button: its 3D collider as the enabled switch, the sprite of each state, names the
// atlas lacks, the pixel-perfect size after a swap and the names taken from the target.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UIImageButton.h"

namespace
{
// Builds a button over a sprite child, calls the button's handlers directly instead of sending
// pointer events, and reads the sprite's name and width to see which state is shown. The collider
// is the switch under test, so MakeButton takes its kind and the tests compare the state with and
// without a 3D one. OnEnable is called by hand once the four names are set, before a test checks
// what the sprite shows. A second MakeButton in one test replaces m_Atlas and m_Sprite, so the
// checks read the newest button's sprite.
class UIImageButtonTest : public InteractionScene
{
protected:
    // A button over a sprite child showing "normal", with a collider of the kind asked for.
    Managed::Ref<UIImageButton> MakeButton(int32_t collider)
    {
        // The size checks expect widths of 10, 20 and 30 for the first three names, so a swap
        // shows in the width as well as in the name.
        m_Atlas = MakeAtlas({"normal", "hover", "pressed", "disabled"});
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("button");
        // 3 gives a 3D collider, 2 a 2D one, and another value, such as 0, none.
        if (collider == 3)
            object->AddComponentOfType<VornaEngine::BoxCollider>();
        else if (collider == 2)
            object->AddComponentOfType<VornaEngine::BoxCollider2D>();
        // The sprite is parented to the button's object and nothing here assigns button->target;
        // the button has to find it by itself.
        m_Sprite = MakeSprite("image", m_Atlas.Get(), "normal", object.Get());
        Managed::Ref<UIImageButton> button = object->AddComponentOfType<UIImageButton>();
        button->normalSprite = System::String::New("normal");
        button->hoverSprite = System::String::New("hover");
        button->pressedSprite = System::String::New("pressed");
        button->disabledSprite = System::String::New("disabled");
        return button;
    }

    Managed::Ref<UIAtlas> m_Atlas;
    Managed::Ref<UISprite> m_Sprite;
};
}

TEST_F(UIImageButtonTest, EachStateShowsItsSpriteMadePixelPerfect)
{
    Managed::Ref<UIImageButton> button = MakeButton(3);
    button->OnEnable();
    EXPECT_EQ(m_Sprite.Get(), button->target.Get()) << "the sprite child becomes the target";
    struct Step
    {
        const char* message;
        bool value;
        const char* shown;
        int32_t width;
    };
    // The release after the hover expects "normal", not "hover": the handlers are called directly
    // and this test sets no hovered object on UICamera.
    const Step steps[] = {
        {"OnHover", true, "hover", 20}, {"OnPress", true, "pressed", 30}, {"OnPress", false, "normal", 10},
        {"OnHover", true, "hover", 20}, {"OnHover", false, "normal", 10},
    };
    for (const Step& s : steps)
    {
        // Wrapped in std::string to compare the characters; two const char pointers would compare
        // addresses.
        if (std::string(s.message) == "OnHover")
            button->OnHover(s.value);
        else
            button->OnPress(s.value);
        EXPECT_EQ(s.shown, NameOf(*m_Sprite)) << s.message << " " << s.value;
        EXPECT_EQ(s.width, m_Sprite->GetWidth()) << s.message << " " << s.value;
    }
    // Without pixel snapping the size stays.
    button->pixelSnap = false;
    // The name still changes to "pressed", but the width stays at the 10 of "normal" instead of
    // growing to 30.
    button->OnPress(true);
    EXPECT_EQ("pressed", NameOf(*m_Sprite));
    EXPECT_EQ(10, m_Sprite->GetWidth());
}

TEST_F(UIImageButtonTest, TheColliderSwitchShowsDisabledAtOnceAndEnablingShowsHoverOnlyUnderThePointer)
{
    Managed::Ref<UIImageButton> button = MakeButton(3);
    button->OnEnable();
    button->SetIsEnabled(false);
    EXPECT_FALSE(button->GetComponent<VornaEngine::Collider>()->GetEnabled());
    EXPECT_FALSE(button->GetIsEnabled());
    EXPECT_EQ("disabled", NameOf(*m_Sprite));
    // A disabled button ignores hovering.
    button->OnHover(true);
    EXPECT_EQ("disabled", NameOf(*m_Sprite));

    // The earlier OnHover(true) leaves no trace: with no hovered object set on UICamera, enabling
    // goes back to "normal".
    button->SetIsEnabled(true);
    EXPECT_EQ("normal", NameOf(*m_Sprite));
    button->SetIsEnabled(false);
    // Set while the button is disabled, so the next enabling has to look up the hovered object
    // itself.
    UICamera::SetHoveredObject(button->GetGameObject().Get());
    button->SetIsEnabled(true);
    EXPECT_EQ("hover", NameOf(*m_Sprite));
    // The hovered object is static state of UICamera and would outlast the button if left set.
    UICamera::SetHoveredObject(nullptr);
}

TEST_F(UIImageButtonTest, WithoutA3DColliderTheButtonIsDisabledAndItsSwitchDoesNothing)
{
    for (int32_t collider : {0, 2})
    {
        Managed::Ref<UIImageButton> button = MakeButton(collider);
        // Asked before OnEnable as well, so the answer comes from the collider and not from a
        // state shown earlier.
        EXPECT_FALSE(button->GetIsEnabled()) << collider;
        button->OnEnable();
        EXPECT_EQ("disabled", NameOf(*m_Sprite)) << collider;
        button->SetIsEnabled(true);
        EXPECT_FALSE(button->GetIsEnabled()) << collider;
    }
}

TEST_F(UIImageButtonTest, ANameTheAtlasLacksKeepsTheImageAndValidationFillsOnlyEmptyNames)
{
    Managed::Ref<UIImageButton> button = MakeButton(3);
    button->OnEnable();
    button->hoverSprite = System::String::New("absent");
    button->OnHover(true);
    EXPECT_EQ("normal", NameOf(*m_Sprite));
    EXPECT_TRUE(m_Sprite->GetAtlasSprite());

    // Null and the empty text both count as empty and are filled, while "disabled" is a name
    // already given and stays.
    button->hoverSprite = nullptr;
    button->pressedSprite = System::String::New("");
    button->OnValidate();
    EXPECT_EQ("normal", System::String::ToUTF8(button->hoverSprite.Get()));
    EXPECT_EQ("normal", System::String::ToUTF8(button->pressedSprite.Get()));
    EXPECT_EQ("disabled", System::String::ToUTF8(button->disabledSprite.Get()));
}
