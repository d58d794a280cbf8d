/*
 * Gives the value sets of a selectable their content comparison, creates the default trigger names
 * and describes the types to the managed runtime. Object references are compared through the
 * engine's own equality, plain numbers directly. The registration blocks at the end attach to each
 * field the names under which saved data may hold it, and expose the static comparison helpers to
 * managed code as Equals. Selectable.h is included because the comparison converts Selectable
 * pointers to their base, which needs the complete class.
 */
#include "ScriptingAPI/UI/Controls/SelectableValues.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
namespace
{
// The downcast is unchecked, so both arguments must be null or point to a VornaEngine::Object.
// Parameters of the base type let selectables and sprites share this one helper.
bool SameObject(const System::Object* a, const System::Object* b)
{
    return VornaEngine::Object::OperatorEquals(static_cast<const VornaEngine::Object*>(a), static_cast<const VornaEngine::Object*>(b));
}
}

// The targets count whatever the mode is: two sets that both hold AllDirections but have different
// up targets are unequal. The mode is tested first, so differing modes end the comparison before
// an engine equality call.
bool Navigation::operator==(const Navigation& other) const
{
    return m_Mode == other.m_Mode && SameObject(m_SelectOnUp.Get(), other.m_SelectOnUp.Get()) &&
           SameObject(m_SelectOnDown.Get(), other.m_SelectOnDown.Get()) && SameObject(m_SelectOnLeft.Get(), other.m_SelectOnLeft.Get()) &&
           SameObject(m_SelectOnRight.Get(), other.m_SelectOnRight.Get());
}

// A fade of 0.1 and one of 0.1000001 are unequal, because the duration has no tolerance, while
// colours that close would pass.
bool ColorTransitionBlock::operator==(const ColorTransitionBlock& other) const
{
    return m_NormalColor == other.m_NormalColor && m_HighlightedColor == other.m_HighlightedColor && m_PressedColor == other.m_PressedColor &&
           m_DisabledColor == other.m_DisabledColor && m_TintMultiplier == other.m_TintMultiplier && m_FadeDuration == other.m_FadeDuration;
}

// The set has no sprite for the normal look, so three references decide the result. Two default
// sets, with no sprites, are equal.
bool SpriteState::operator==(const SpriteState& other) const
{
    return SameObject(m_HighlightedSprite.Get(), other.m_HighlightedSprite.Get()) && SameObject(m_PressedSprite.Get(), other.m_PressedSprite.Get()) &&
           SameObject(m_DisabledSprite.Get(), other.m_DisabledSprite.Get());
}

// The structs get their defaults from member initialisers, but these names are managed strings and
// have to be created at run time, so each new object gets its four names here.
void AnimationTriggers::Construct()
{
    m_NormalTrigger = System::String::New(kNormalTrigger);
    m_HighlightedTrigger = System::String::New(kHighlightedTrigger);
    m_PressedTrigger = System::String::New(kPressedTrigger);
    m_DisabledTrigger = System::String::New(kDisabledTrigger);
}
}

using namespace VornaEngine::UI;
using VornaEngine::SerializeField;
using VornaEngine::Serialization::FormerlySerializedAsAttribute;

// The enumerations are registered without fields and without the serializable flag that the
// structs below carry.
VORNA_VALUE_TYPE_BEGIN(SelectionVisualState, "VornaEngine.UI", "SelectionVisualState", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(TransitionKind, "VornaEngine.UI", "TransitionKind", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(NavigationMode, "VornaEngine.UI", "NavigationMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(Navigation, "VornaEngine.UI", "Navigation", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(m_Mode).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mode");
    // The extra name lets data saved under selectOnUp still load into this field. Renaming a field
    // here needs its present name added as a further attribute, or saved values under that name
    // are lost.
    VORNA_FIELD(m_SelectOnUp).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("selectOnUp");
    VORNA_FIELD(m_SelectOnDown).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("selectOnDown");
    VORNA_FIELD(m_SelectOnLeft).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("selectOnLeft");
    VORNA_FIELD(m_SelectOnRight).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("selectOnRight");
    VORNA_METHOD(NavigationDefaults);
    VORNA_NAMED_METHOD("Equals", EqualsOther);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ColorTransitionBlock, "VornaEngine.UI", "ColorTransitionBlock", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(m_NormalColor).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("normalColor");
    // Two other names lead to this field, so data holding either highlightedColor or
    // m_SelectedColor fills the highlighted colour.
    VORNA_FIELD(m_HighlightedColor)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedColor")
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedColor");
    VORNA_FIELD(m_PressedColor).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("pressedColor");
    VORNA_FIELD(m_DisabledColor).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("disabledColor");
    VORNA_FIELD(m_TintMultiplier).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("tintMultiplier");
    VORNA_FIELD(m_FadeDuration).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("fadeDuration");
    VORNA_METHOD(DefaultBlock);
    // EqualsOther is static and takes both operands; managed code finds it under the name Equals.
    VORNA_NAMED_METHOD("Equals", EqualsOther);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(SpriteState, "VornaEngine.UI", "SpriteState", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(m_HighlightedSprite)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedSprite")
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedSprite");
    VORNA_FIELD(m_PressedSprite).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("pressedSprite");
    VORNA_FIELD(m_DisabledSprite).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("disabledSprite");
    VORNA_NAMED_METHOD("Equals", EqualsOther);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AnimationTriggers, "VornaEngine.UI", "AnimationTriggers", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(m_NormalTrigger).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("normalTrigger");
    // As with the highlighted colour and sprite, a saved m_SelectedTrigger is read as the
    // highlighted trigger.
    VORNA_FIELD(m_HighlightedTrigger)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedTrigger")
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedTrigger");
    VORNA_FIELD(m_PressedTrigger).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("pressedTrigger");
    VORNA_FIELD(m_DisabledTrigger).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("disabledTrigger");
    VORNA_CONSTRUCTOR(Construct);
    // Getters alone are registered for the triggers; no setter is offered to managed code here.
    VORNA_NAMED_METHOD("get_normalTrigger", GetNormalTrigger);
    VORNA_NAMED_METHOD("get_highlightedTrigger", GetHighlightedTrigger);
    VORNA_NAMED_METHOD("get_pressedTrigger", GetPressedTrigger);
    VORNA_NAMED_METHOD("get_disabledTrigger", GetDisabledTrigger);
VORNA_CLASS_END
