/*
 * Recolours a widget every update from a progress value. Start looks up the bar and sprite on the
 * same object and tints once; Update then reads the bar, or the sprite's fill when there is no
 * bar, and blends the two neighbouring colour stops.
 */
#include "UIToolkit/Interaction/UISliderColors.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UISpriteBase.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Color;
using VornaEngine::Object;

void UISliderColors::Construct()
{
    // The default stops run from red through yellow to green.
    colors = System::Array::NewOf<Color>(3);
    colors->At<Color>(0) = Color{1.0f, 0.0f, 0.0f, 1.0f};
    colors->At<Color>(1) = Color{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    colors->At<Color>(2) = Color{0.0f, 1.0f, 0.0f, 1.0f};
}

void UISliderColors::Start()
{
    bar = GetComponent<UIProgressBar>();
    sprite = GetComponent<UISpriteBase>();
    Update();
}

void UISliderColors::Update()
{
    // An empty array must stop here, since the code below reads the element at count - 1.
    if (!Object::OperatorBool(tintTarget.Get()) || !colors || colors->GetLength() == 0)
        return;
    float value = 0.0f;
    if (Object::OperatorBool(bar.Get()))
        value = bar->GetValue();
    else if (Object::OperatorBool(sprite.Get()))
        value = sprite->GetFillFraction();
    const int32_t count = static_cast<int32_t>(colors->GetLength());
    // With three stops, a value of 0.75 gives f = 1.5 and i = 1, halfway between the second and
    // third. A value of 1 gives i = 2, which has no next stop, so the last colour stands.
    const float f = value * static_cast<float>(count - 1);
    const int32_t i = VornaEngine::Mathf::FloorToInteger(f);
    Color c = colors->At<Color>(count - 1);
    if (i < 0)
        c = colors->At<Color>(0);
    else if (i + 1 < count)
        c = Color::LerpClamped(colors->At<Color>(i), colors->At<Color>(i + 1), f - static_cast<float>(i));
    c.a = tintTarget->GetColor().a;
    tintTarget->SetColor(c);
}

VORNA_CLASS_BEGIN(UISliderColors, "", "UISliderColors", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Slider Colors");
    VORNA_FIELD(tintTarget).Public();
    VORNA_FIELD(colors).Public();
    VORNA_FIELD(bar).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(sprite).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
