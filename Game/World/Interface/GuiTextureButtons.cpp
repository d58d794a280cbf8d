/*
 * Two mouse-driven controls share the helpers here, which work out a screen rectangle, test the
 * pointer against it and send a message. Start stores the rectangle once and Update tests against
 * that copy, so the hit area does not follow a texture that moves later. The button writes its
 * tint straight from Update, while the toggle keeps its state in isOn and hovered and leaves the
 * drawing to Refresh.
 */
#include "Game/World/Interface/GuiTextureButtons.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Text/GUIElement.h"

namespace guitexturebuttons
{
constexpr float kGrey = 128.0f / 255.0f;
constexpr float kLabelBrightness = 1.75f;

// The object's screen texture as the main camera sees it; empty without one.
VornaEngine::Rect ScreenRectOf(VornaEngine::GameBehaviour& script)
{
    Managed::Ref<VornaEngine::GUITexture> texture = script.GetComponent<VornaEngine::GUITexture>();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
        return VornaEngine::Rect{};
    return texture->GetScreenRect(VornaEngine::Camera::GetMain().Get());
}

bool PointerInside(const VornaEngine::Rect& rect)
{
    return rect.ContainsPointOfVector3(VornaEngine::Input::GetMousePosition());
}

// A receiver is required: a target without one is told so by the engine.
void Send(VornaEngine::GameObject* target, System::String* message)
{
    // With no target set the message is skipped, and the control still tints itself.
    if (VornaEngine::Object::OperatorBool(target))
        target->SendMessageByName(message);
}
} // namespace guitexturebuttons

void GuiTextureButton::Construct()
{
    using guitexturebuttons::kGrey;
    // All four channels, alpha included, start at 128/255, about 0.5. The two colours are equal,
    // so hovering shows no change until one of them is set differently.
    normalColour = hoverColour = VornaEngine::Color{kGrey, kGrey, kGrey, kGrey};
}

void GuiTextureButton::Start()
{
    screenRect = guitexturebuttons::ScreenRectOf(*this);
}

void GuiTextureButton::Update()
{
    Managed::Ref<VornaEngine::GUITexture> texture = GetComponent<VornaEngine::GUITexture>();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
        return;
    if (!guitexturebuttons::PointerInside(screenRect))
    {
        texture->SetColor(normalColour);
        return;
    }
    texture->SetColor(hoverColour);
    // This is true just in the frame the left button goes down, so holding it sends one message,
    // and a press begun outside and dragged in sends none.
    if (VornaEngine::Input::GetMouseButtonDown(0))
        guitexturebuttons::Send(messageTarget.Get(), message.Get());
}

void GuiTextureToggle::Construct()
{
    using guitexturebuttons::kGrey;
    onColour = VornaEngine::Color{kGrey, kGrey, kGrey, kGrey};
    // The grey matches the on colour, but alpha is 48/255, about 0.19 against 0.5, so the off
    // state looks fainter.
    offColour = VornaEngine::Color{kGrey, kGrey, kGrey, 48.0f / 255.0f};
    isOn = true;
}

void GuiTextureToggle::Start()
{
    screenRect = guitexturebuttons::ScreenRectOf(*this);
    // The label has to be found before Refresh, or the first drawing would leave it untinted.
    label = GetComponentInChildrenDefault<VornaEngine::GUIText>();
    Refresh();
}

void GuiTextureToggle::Update()
{
    hovered = guitexturebuttons::PointerInside(screenRect);
    if (hovered && VornaEngine::Input::GetMouseButtonDown(0))
    {
        // The state flips before the message goes out, so a receiver that reads isOn sees the new
        // value.
        isOn = !isOn;
        guitexturebuttons::Send(messageTarget.Get(), message.Get());
    }
    // Refresh runs on frames without a press too, which is how hover changes and an isOn set from
    // elsewhere reach the screen.
    Refresh();
}

void GuiTextureToggle::Refresh()
{
    Managed::Ref<VornaEngine::GUITexture> texture = GetComponent<VornaEngine::GUITexture>();
    const VornaEngine::Color colour = isOn ? onColour : offColour;
    if (VornaEngine::Object::OperatorBool(texture.Get()))
    {
        texture->SetTexture(hovered ? hoverTexture.Get() : normalTexture.Get());
        texture->SetColor(colour);
    }
    // The label is tinted even when the object has no texture. A grey of 128/255 times 1.75 gives
    // about 0.88.
    if (VornaEngine::Object::OperatorBool(label.Get()))
        label->SetColor(colour * guitexturebuttons::kLabelBrightness);
}

VORNA_CLASS_BEGIN(GuiTextureButton, "", "GuiTextureButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(normalColour).Public();
    VORNA_FIELD(hoverColour).Public();
    VORNA_FIELD(message).Public();
    VORNA_FIELD(messageTarget).Public();
    VORNA_FIELD(screenRect);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GuiTextureToggle, "", "GuiTextureToggle", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(normalTexture).Public();
    VORNA_FIELD(hoverTexture).Public();
    VORNA_FIELD(onColour).Public();
    VORNA_FIELD(offColour).Public();
    VORNA_FIELD(isOn).Public();
    VORNA_FIELD(hovered);
    VORNA_FIELD(message).Public();
    VORNA_FIELD(messageTarget).Public();
    VORNA_FIELD(screenRect);
    VORNA_FIELD(label);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Refresh);
VORNA_CLASS_END
