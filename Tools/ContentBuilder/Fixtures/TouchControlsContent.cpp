/*
 * Builds one object tree for the on-screen controls and adds it to the scene. The objects come
 * first, then the button's two coloured squares, then the four scripts. Only when all of those
 * exist are the scripts' fields filled in, and the root is handed to the scene last. A failure is
 * logged and leaves the root out of the scene.
 */
#include "Tools/ContentBuilder/Fixtures/TouchControlsContent.h"

#include "Game/Controls/TouchButtonVariants.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchInputManager.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/HaloAndScreenImageContent.h"
#include "Tools/ContentBuilder/SampleScripts/StickTaps.h"

namespace
{
constexpr char kTouchControlsRoot[] = "Touch Controls";
// Doubles as the stick object's name and the script's ControlName, so a change here changes both;
// kJumpButton serves the button the same way.
constexpr char kSteerStick[] = "Steer Stick";
constexpr char kSteerKnob[] = "Steer Knob";
constexpr char kJumpButton[] = "Jump Button";

// A screen square of one colour under the button, at its point.
GameObject* AddJumpPart(SceneContent& scene, GameObject& button, const char* name, const ColorRGBA32& color)
{
    GameObject& part = scene.CreateGameObject(name, &button, Vector3f(0.0f, 0.0f, 0.0f));
    // The square gets its single colour as a one-element array. The part comes back only if its
    // square was made, so the caller's null check covers both.
    return AddScreenSquare(scene, part, (core::string(name) + " Texel").c_str(), &color, 1, kJumpButtonPixels) ? &part : nullptr;
}
}

bool AddTouchControls(SceneContent& scene)
{
    GameObject& root = scene.CreateGameObject(kTouchControlsRoot, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& stickObject = scene.CreateGameObject(kSteerStick, &root, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& knob = scene.CreateGameObject(kSteerKnob, &stickObject, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& buttonObject = scene.CreateGameObject(kJumpButton, &root, kJumpButtonPosition);
    GameObject* released = AddJumpPart(scene, buttonObject, "Jump Released", kJumpReleasedColor);
    GameObject* pressed = AddJumpPart(scene, buttonObject, "Jump Pressed", kJumpPressedColor);
    TouchInputManager* manager = AddContentScriptOf<TouchInputManager>(scene.GetBuild(), root);
    TouchControl* stick = AddContentScriptOf<TouchControl>(scene.GetBuild(), stickObject);
    GuiTouchButton* button = AddContentScriptOf<GuiTouchButton>(scene.GetBuild(), buttonObject);
    BmxSamples::StickTaps* taps = AddContentScriptOf<BmxSamples::StickTaps>(scene.GetBuild(), root);
    if (released == nullptr || pressed == nullptr || manager == nullptr || stick == nullptr || button == nullptr || taps == nullptr)
    {
        ErrorString("The on-screen controls could not be added.");
        return false;
    }
    stick->ControlName = System::String::New(kSteerStick);
    // The script fields hold managed objects, so each native GameObject goes in through its
    // scripting wrapper.
    stick->Target = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&knob));
    stick->UseScreenRegion = true;
    // Half the width and the full height: on a screen 1920 pixels wide the region ends at x = 960.
    // Only the upper corner is set here; the lower one keeps the script's own default.
    stick->RegionMax = VornaEngine::Vector2{0.5f, 1.0f};
    button->ButtonName = System::String::New(kJumpButton);
    button->ReleasedPart = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(released));
    button->PressedPart = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(pressed));
    taps->m_Stick = stick;
    taps->m_Button = button;
    // One call for the root is enough, as the other objects here are its descendants.
    return scene.AddHierarchy(root);
}
