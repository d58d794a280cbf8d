// The controls as scene data stores them: a slider's fields with its nested value sets read back
// from their bytes, a toggle's state stored under its older key loading into its field, and the
// older keys and tooltips in the metadata.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Controls/Slider.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::UI::Slider;
using VornaEngine::UI::SliderFillDirection;
using VornaEngine::UI::Toggle;
using Strings = std::vector<std::string>;

namespace UIFrameworkTests
{
// A toggle's data as it was stored before its state field had its present key.
class OlderToggleData : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OlderToggleData, VornaEngine::GameBehaviour)
public:
    // The member's name is the key its value is stored under, so it has to stay equal to the older
    // key listed on the toggle's m_Ticked.
    bool m_IsActive = false;
};
}

VORNA_CLASS_BEGIN(UIFrameworkTests::OlderToggleData, "UIFrameworkTests", "OlderToggleData", UIFrameworkTests::UIFrameworkTestAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(m_IsActive).Attribute<VornaEngine::SerializeField>();
VORNA_CLASS_END

namespace
{
// The text arguments of every attribute of that class on the field, in order.
Strings TextsOf(const Managed::Class& klass, const char* field, const Managed::Class& attributeClass)
{
    Strings texts;
    const Managed::Field* found = klass.GetFieldByName(field);
    // EXPECT_NE records the failure but does not stop, so the check below keeps a missing field
    // from being dereferenced and returns no texts.
    EXPECT_NE(found, nullptr) << field;
    if (found == nullptr)
        return texts;
    // A field can carry the same attribute several times, one per older key, so all its attributes
    // are walked. Types are compared by identity: an attribute of a derived class does not count.
    for (const Managed::AttributeData& attribute : found->GetAttributes())
        if (attribute.type == &attributeClass)
            for (const Managed::AttributeArgument& argument : attribute.arguments)
                if (argument.kind == Managed::AttributeArgument::kText)
                    texts.push_back(argument.text);
    return texts;
}

// The fixture adds nothing to the plain scene, as these tests read and write fields without
// needing a canvas.
class ControlsSerializationTest : public UIFrameworkScene
{
};
}

TEST_F(ControlsSerializationTest, ASlidersFieldsAndItsValueSetsReadBackFromTheirBytes)
{
    using UIFrameworkTests::NewFieldsOf;
    Managed::Ref<Slider> slider = NewFieldsOf<Slider>();
    slider->m_FillDirection = SliderFillDirection::Downward;
    // The fields are written directly, past the setters, so no clamping or rounding takes part.
    // The value 3 is whole and lies between 1 and 5, which also agrees with the slider's own
    // bounds and integer steps.
    slider->m_LowerBound = 1.0f;
    slider->m_UpperBound = 5.0f;
    slider->m_IntegerSteps = true;
    slider->m_CurrentValue = 3.0f;
    slider->m_Navigation.m_Mode = VornaEngine::UI::NavigationMode::UpDown;
    // Four different channel values make a swapped or skipped channel show up in the comparison.
    slider->m_Colors.m_PressedColor = VornaEngine::Color{0.1f, 0.2f, 0.3f, 0.4f};
    slider->m_Colors.m_FadeDuration = 0.25f;
    slider->m_Transition = VornaEngine::UI::TransitionKind::SpriteSwitch;
    slider->m_InteractionEnabled = false;
    // The second slider gets its values from nowhere but the round trip, so a field that is not
    // stored keeps what it had at creation.
    Managed::Ref<Slider> read = NewFieldsOf<Slider>();
    UIFrameworkTests::RoundTrip(*slider, *read);
    EXPECT_EQ(read->m_FillDirection, SliderFillDirection::Downward);
    // Floats are compared exactly, without a tolerance, because storing and reading must not
    // change them.
    EXPECT_EQ(read->m_LowerBound, 1.0f);
    EXPECT_EQ(read->m_UpperBound, 5.0f);
    EXPECT_TRUE(read->m_IntegerSteps);
    EXPECT_EQ(read->m_CurrentValue, 3.0f);
    EXPECT_EQ(read->m_Navigation.m_Mode, VornaEngine::UI::NavigationMode::UpDown);
    EXPECT_EQ(read->m_Colors.m_PressedColor, (VornaEngine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(read->m_Colors.m_FadeDuration, 0.25f);
    EXPECT_EQ(read->m_Transition, VornaEngine::UI::TransitionKind::SpriteSwitch);
    EXPECT_FALSE(read->m_InteractionEnabled);
}

TEST_F(ControlsSerializationTest, AToggleStateStoredUnderItsOlderKeyLoadsIntoItsField)
{
    using UIFrameworkTests::NewFieldsOf;
    // The two objects have different classes on purpose: the toggle has to find the value by its
    // key. The bytes carry m_IsActive, which the toggle's m_Ticked names as a former key, so true
    // arrives there.
    Managed::Ref<UIFrameworkTests::OlderToggleData> older = NewFieldsOf<UIFrameworkTests::OlderToggleData>();
    older->m_IsActive = true;
    Managed::Ref<Toggle> toggle = NewFieldsOf<Toggle>();
    UIFrameworkTests::RoundTrip(*older, *toggle);
    EXPECT_TRUE(toggle->m_Ticked);
}

TEST_F(ControlsSerializationTest, TheOlderKeysAndTooltipsAreInTheMetadata)
{
    const Managed::Class& former = VornaEngine::Serialization::FormerlySerializedAsAttribute::StaticClass();
    const Managed::Class& tooltip = VornaEngine::TooltipAttribute::StaticClass();
    // Dropping a former key from the metadata would leave scenes stored under it without their
    // value, so the exact texts are pinned here.
    EXPECT_EQ(TextsOf(Toggle::StaticClass(), "m_Ticked", former), Strings{"m_IsActive"});
    EXPECT_EQ(TextsOf(Toggle::StaticClass(), "m_Ticked", tooltip), Strings{"Is the toggle currently on or off?"});
    // The order counts too, since the lists are compared element by element: highlightGraphic
    // comes before m_HighlightGraphic.
    EXPECT_EQ(TextsOf(VornaEngine::UI::Selectable::StaticClass(), "m_GraphicTarget", former), (Strings{"highlightGraphic", "m_HighlightGraphic"}));
    EXPECT_EQ(TextsOf(VornaEngine::UI::Selectable::StaticClass(), "m_InteractionEnabled", tooltip), Strings{"Can the Selectable be interacted with?"});
    EXPECT_EQ(TextsOf(VornaEngine::UI::Button::StaticClass(), "m_OnClick", former), Strings{"onClick"});
    // The highlighted colour is a field of the colour block, not of Selectable, so its older keys
    // are looked up on the block's own class.
    const Managed::Class& colors = Managed::ClassOf<VornaEngine::UI::ColorTransitionBlock>::Get();
    EXPECT_EQ(TextsOf(colors, "m_HighlightedColor", former), (Strings{"highlightedColor", "m_SelectedColor"}));
}
