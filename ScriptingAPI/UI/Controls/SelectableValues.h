// The value sets a selectable carries: how moves leave it (Navigation), the colours of its four
// looks and their fade (ColorTransitionBlock), the sprites of its looks (SpriteState) and the
// animator triggers of its looks (AnimationTriggers), with the enumerations they use.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace VornaEngine::UI
{
class Selectable;

enum class SelectionVisualState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};

enum class TransitionKind : int32_t
{
    NoTransition = 0,
    Tint = 1,
    SpriteSwitch = 2,
    AnimatorTriggers = 3,
};

// Read as bits by the automatic search: 1 left and right, 2 up and down.
enum class NavigationMode : int32_t
{
    Off = 0,
    LeftRight = 1,
    UpDown = 2,
    AllDirections = 3,
    ExplicitTargets = 4,
};

struct Navigation
{
    NavigationMode m_Mode = NavigationMode::AllDirections;
    Managed::Ref<Selectable> m_SelectOnUp;
    Managed::Ref<Selectable> m_SelectOnDown;
    Managed::Ref<Selectable> m_SelectOnLeft;
    Managed::Ref<Selectable> m_SelectOnRight;

    static Navigation NavigationDefaults() { return Navigation{}; }
    // The modes equal and each target equal (a destroyed one equals null).
    bool operator==(const Navigation& other) const;
    static bool EqualsOther(const Navigation& a, const Navigation& b) { return a == b; }
};

struct ColorTransitionBlock
{
    Color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_HighlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color m_PressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color m_DisabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float m_TintMultiplier = 1.0f;
    float m_FadeDuration = 0.1f;

    static ColorTransitionBlock DefaultBlock() { return ColorTransitionBlock{}; }
    // The colours equal within the colour tolerance, the multiplier and duration exactly.
    bool operator==(const ColorTransitionBlock& other) const;
    static bool EqualsOther(const ColorTransitionBlock& a, const ColorTransitionBlock& b) { return a == b; }
};

struct SpriteState
{
    Managed::Ref<Sprite> m_HighlightedSprite;
    Managed::Ref<Sprite> m_PressedSprite;
    Managed::Ref<Sprite> m_DisabledSprite;

    bool operator==(const SpriteState& other) const;
    static bool EqualsOther(const SpriteState& a, const SpriteState& b) { return a == b; }
};

class AnimationTriggers : public System::Object
{
    VORNA_CLASS(AnimationTriggers, System::Object)
public:
    static constexpr const char* kNormalTrigger = "Normal";
    static constexpr const char* kHighlightedTrigger = "Highlighted";
    static constexpr const char* kPressedTrigger = "Pressed";
    static constexpr const char* kDisabledTrigger = "Disabled";

    void Construct();
    System::String* GetNormalTrigger() const { return m_NormalTrigger.Get(); }
    System::String* GetHighlightedTrigger() const { return m_HighlightedTrigger.Get(); }
    System::String* GetPressedTrigger() const { return m_PressedTrigger.Get(); }
    System::String* GetDisabledTrigger() const { return m_DisabledTrigger.Get(); }

    Managed::Ref<System::String> m_NormalTrigger;
    Managed::Ref<System::String> m_HighlightedTrigger;
    Managed::Ref<System::String> m_PressedTrigger;
    Managed::Ref<System::String> m_DisabledTrigger;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::SelectionVisualState)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::TransitionKind)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::NavigationMode)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::Navigation)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ColorTransitionBlock)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::SpriteState)
