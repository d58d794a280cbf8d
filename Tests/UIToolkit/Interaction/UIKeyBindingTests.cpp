// Key bindings over the event camera's replaceable key tests: press, release and click through
// Notify under each modifier rule, the select action's hover, a release whose press was not
// seen, a tap within one frame, the release after an input field submitted with the key; and
// the control-scheme filter following scheme changes.
#include <gtest/gtest.h>

#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "UIToolkit/Interaction/UIControlSchemeFilter.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIKeyBinding.h"

using Managed::Ref;
using Strings = std::vector<std::string>;

namespace
{
constexpr int32_t kKeyK = 107;

class UIKeyBindingTest : public PointerScene
{
protected:
    void SetUp() override
    {
        PointerScene::SetUp();
        ScriptKeysAndAxes();
        m_Binding = m_A->GetGameObject()->AddComponentOfType<UIKeyBinding>();
        m_Binding->keyCode = kKeyK;
    }
    // One binding update with these keys going down and up.
    Strings Step(bool down, bool up)
    {
        m_KeysDown = down ? std::vector<int32_t>{kKeyK} : std::vector<int32_t>{};
        m_KeysUp = up ? std::vector<int32_t>{kKeyK} : std::vector<int32_t>{};
        TakeTrace();
        m_Binding->Update();
        m_KeysDown.clear();
        m_KeysUp.clear();
        return TakeTrace();
    }
    Ref<UIKeyBinding> m_Binding;
};
}

TEST_F(UIKeyBindingTest, TheKeyPressesAndClicksOnlyWhileItsModifierRuleHolds)
{
    struct Case
    {
        int32_t modifier;
        std::vector<int32_t> held;
        bool acts;
    };
    const Case cases[] = {
        {UIKeyBinding::Any, {}, true},           {UIKeyBinding::Any, {306}, true},
        {UIKeyBinding::Shift, {}, false},        {UIKeyBinding::Shift, {304}, true},
        {UIKeyBinding::Shift, {303}, true},      {UIKeyBinding::Shift, {306}, false},
        {UIKeyBinding::Control, {305}, true},    {UIKeyBinding::Control, {308}, false},
        {UIKeyBinding::Alt, {307}, true},        {UIKeyBinding::Alt, {}, false},
        {UIKeyBinding::NoModifier, {}, true},    {UIKeyBinding::NoModifier, {308}, false},
        {UIKeyBinding::NoModifier, {303}, false}, {5, {}, false},
    };
    for (const Case& c : cases)
    {
        m_Binding->modifier = c.modifier;
        m_KeysHeld = c.held;
        UICamera::SetCurrentKey(UICamera::kKeyAlpha0);
        const Strings pressed = Step(true, false);
        const Strings released = Step(false, true);
        if (c.acts)
        {
            EXPECT_EQ(pressed, Strings{"OnPress(a,true)"}) << c.modifier;
            EXPECT_EQ(released, (Strings{"OnPress(a,false)", "OnClick(a)"})) << c.modifier;
            EXPECT_EQ(UICamera::GetCurrentKey(), kKeyK);
        }
        else
            EXPECT_EQ(pressed.size() + released.size(), 0u) << c.modifier;
    }
}

TEST_F(UIKeyBindingTest, SelectHoversOnReleaseAndAReleaseWithoutItsPressDoesNothing)
{
    EXPECT_TRUE(UIKeyBinding::IsBound(kKeyK));
    EXPECT_FALSE(UIKeyBinding::IsBound(kKeyK + 1));
    // A press and release in one frame.
    EXPECT_EQ(Step(true, true), (Strings{"OnPress(a,true)", "OnPress(a,false)", "OnClick(a)"}));
    // The press went down while another rule held: its release is not this binding's.
    m_Binding->modifier = UIKeyBinding::Shift;
    Step(true, false);
    m_KeysHeld = {304};
    EXPECT_EQ(Step(false, true), Strings{});

    m_Binding->modifier = UIKeyBinding::Any;
    m_Binding->action = UIKeyBinding::Select;
    UICamera::SetHoveredObject(nullptr);
    EXPECT_EQ(Step(true, false), Strings{});
    EXPECT_FALSE(UICamera::GetHoveredObject());
    Step(false, true);
    EXPECT_EQ(UICamera::GetHoveredObject().Get(), m_A->GetGameObject().Get());
    m_Binding->keyCode = 0;
    m_Binding->action = UIKeyBinding::All;
    EXPECT_EQ(Step(true, true), Strings{});
    m_Binding->SetEnabled(false);
    EXPECT_FALSE(UIKeyBinding::IsBound(0));
}

TEST_F(UIKeyBindingTest, TheSchemeFilterShowsItsTargetOnlyUnderItsSchemesAndFollowsChanges)
{
    Ref<VornaEngine::GameObject> hint = MakeObject("hint");
    Ref<UIControlSchemeFilter> filter = MakeObject("filter")->AddComponentOfType<UIControlSchemeFilter>();
    filter->SetEnabled(false);
    filter->target = hint;
    filter->SetEnabled(true);
    EXPECT_FALSE(hint->GetActiveSelf());
    UICamera::SetCurrentScheme(UICamera::Controller);
    EXPECT_TRUE(hint->GetActiveSelf());
    // The mouse moving takes the scheme back.
    Point(300.0f, 200.0f);
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Mouse);
    EXPECT_FALSE(hint->GetActiveSelf());
    filter->showForTouch = true;
    UICamera::SetCurrentScheme(UICamera::Touch);
    EXPECT_TRUE(hint->GetActiveSelf());
    // Disabled, it no longer follows.
    filter->SetEnabled(false);
    UICamera::SetCurrentScheme(UICamera::Controller);
    UICamera::SetCurrentScheme(UICamera::Mouse);
    EXPECT_TRUE(hint->GetActiveSelf());
}

TEST_F(UIKeyBindingTest, OnAnInputFieldTheReleaseAfterASubmitWithTheKeyDoesNotSelectTheFieldAgain)
{
    Ref<UIInput> input = m_A->GetGameObject()->AddComponentOfType<UIInput>();
    m_Binding->action = UIKeyBinding::Select;
    m_Binding->Start();
    ASSERT_TRUE(m_Binding->isInput);
    UICamera::SetSelectedObject(nullptr);
    Step(true, false);
    // The field submits its text with the bound key: the binding hears it through the field.
    UICamera::SetCurrentKey(kKeyK);
    EventDelegate::InvokeAll(input->onSubmit.Get());
    EXPECT_TRUE(m_Binding->ignoreKeyUp);
    Step(false, true);
    EXPECT_EQ(UICamera::GetSelectedObject().Get(), nullptr);
    EXPECT_FALSE(m_Binding->ignoreKeyUp);
    // The next press and release select it.
    Step(true, false);
    Step(false, true);
    EXPECT_EQ(UICamera::GetSelectedObject().Get(), m_A->GetGameObject().Get());
    // The selected field has the keyboard: no binding acts, not even on a release.
    ASSERT_TRUE(UICamera::GetTextInputFocused());
    m_Binding->action = UIKeyBinding::All;
    EXPECT_EQ(Step(true, false), Strings{});
    EXPECT_EQ(Step(false, true), Strings{});
    UICamera::SetSelectedObject(nullptr);
}
