/*
 * Adds mouse, panel and timed spawning on top of the effect browser. Update handles keys and
 * clicks, OnGUI draws the panel and acts on its buttons, and the AutoSpawn coroutine spawns,
 * places the copy and waits in a loop. Clicks and timed spawns both go through the overridden
 * Spawn, so every copy gets its children activated. The panel and the coroutine share
 * intervalText: OnGUI cleans it and each automatic spawn parses it again for the next wait.
 */
#include "Game/World/Interface/DebugOverlay.h"

#include <cstdlib>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace debugoverlay
{
namespace Names = GameNames::World;

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// One width option for a layout call.
Managed::Ref<System::Array> Width(float width)
{
    // Layout calls take their options as an array, so even a single width has to be wrapped in
    // one.
    Managed::Ref<System::Array> options = System::Array::New(VornaEngine::GUILayoutOption::StaticClass(), 1);
    options->SetRef(0, VornaEngine::GUILayout::MakeSizeOption(width).Get());
    return options;
}

bool Button(const char* caption, float width)
{
    return VornaEngine::GUILayout::ButtonWithText(Text(caption).Get(), Width(width).Get());
}
}

void DebugOverlay::Construct()
{
    // The base creates the list of spawned copies that Spawn adds to, so it has to be constructed
    // too.
    EffectBrowser::Construct();
    sweepMode = true;
    sweepStep = 1.0f;
    spawnRange = 5.0f;
    // Equals −spawnRange, so the first sweep spawn lands at the low end and the next one starts
    // again from the high end.
    sweepOffset = -5.0f;
    intervalText = debugoverlay::Text(debugoverlay::Names::kOverlayInterval);
}

void DebugOverlay::Update()
{
    HandleKeys();
    // The three tests are joined, so pressing several buttons in one frame still spawns a single
    // copy.
    if (VornaEngine::Input::GetMouseButtonDown(0) || VornaEngine::Input::GetMouseButtonDown(1) || VornaEngine::Input::GetMouseButtonDown(2))
        SpawnOnClick();
}

Managed::Ref<VornaEngine::GameObject> DebugOverlay::Spawn()
{
    // The base activates only the copy itself; the loop below does the same for its direct
    // children, and deeper descendants keep their own state.
    Managed::Ref<VornaEngine::GameObject> copy = EffectBrowser::Spawn();
    Managed::Ref<VornaEngine::Transform> transform = copy->GetTransform();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
        transform->GetChild(i)->GetGameObject()->SetActive(true);
    return copy;
}

float DebugOverlay::SpawnAutomatically()
{
    Managed::Ref<VornaEngine::GameObject> copy = Spawn();
    Managed::Ref<VornaEngine::Transform> transform = copy->GetTransform();
    const VornaEngine::Vector3 own = GetTransform()->GetPosition();
    // The base Spawn leaves the copy at x and z 0 with its own height, so this y is the height to
    // add to the browser's position.
    const float y = transform->GetPosition().y;
    if (sweepMode)
    {
        // The copy is placed before the offset moves on. With the constructed values the offsets
        // run −5, then 5, 4, 3 and so on down to −5, and then 5 again.
        transform->SetPosition(own + VornaEngine::Vector3{sweepOffset, y, 0.0f});
        sweepOffset -= sweepStep;
        if (sweepOffset < -spawnRange)
            sweepOffset = spawnRange;
    }
    else
    {
        const float x = VornaEngine::Random::Range(-spawnRange, spawnRange);
        const float z = VornaEngine::Random::Range(-spawnRange, spawnRange);
        transform->SetPosition(own + VornaEngine::Vector3{x, y, z});
    }
    // Parsed last, so a text without a number raises only after the copy has been placed and the
    // sweep has advanced.
    return ParseInterval(intervalText.Get());
}

// The first copy appears before the first wait. The interval is read on each turn, so an edited
// value counts from the next spawn on. The loop has no end of its own; ToggleAutoSpawn stops it.
Managed::Enumerator DebugOverlay::AutoSpawn()
{
    for (;;)
        co_yield VornaEngine::WaitForSeconds(SpawnAutomatically());
}

// Turns "1.2.3s" into "1.23" and "-2" into "2", so a cleaned interval is never negative. Null
// gives an empty text.
Managed::Ref<System::String> DebugOverlay::CleanInterval(System::String* text)
{
    const core::string source = text != nullptr ? System::String::ToUTF8(text) : core::string();
    core::string kept;
    bool point = false;
    for (const char c : source)
    {
        if ((c >= '0' && c <= '9') || (c == '.' && !point))
            kept += c;
        // Set after the test above, so the first point is kept and later ones are dropped.
        point = point || c == '.';
    }
    return System::String::New(kept.c_str());
}

float DebugOverlay::ParseInterval(System::String* text)
{
    const core::string cleaned = System::String::ToUTF8(CleanInterval(text).Get());
    char* end = nullptr;
    const float seconds = std::strtof(cleaned.c_str(), &end);
    // The empty test is needed because strtof then stops at the start, which is also the end. A
    // lone "." fails the second test, as nothing is converted, while "5." and ".5" pass as 5 and
    // 0.5.
    if (cleaned.empty() || end != cleaned.c_str() + cleaned.size())
        Managed::Raise<System::FormatException>("Input string was not in a correct format.");
    return seconds;
}

void DebugOverlay::ToggleAutoSpawn()
{
    // Flipped first, so the branch below acts on the new state. Starting and stopping use the same
    // routine name.
    autoSpawnRunning = !autoSpawnRunning;
    Managed::Ref<System::String> routine = debugoverlay::Text(debugoverlay::Names::kBrowserAutoSpawnRoutine);
    if (autoSpawnRunning)
        StartCoroutineByName(routine.Get());
    else
        StopCoroutine(routine.Get());
}

// Each button is drawn and tested in the same call, so its action runs in the middle of the
// layout. Every area and group begun here has to be ended in reverse order.
void DebugOverlay::OnGUI()
{
    namespace Names = debugoverlay::Names;
    // With the area starting at 5, taking off 10 leaves a margin of 5 on both sides: a screen 1280
    // wide gives an area from 5 to 1275.
    const float width = float(VornaEngine::Screen::GetWidth()) - 10.0f;
    VornaEngine::GUILayout::BeginAreaInRect(VornaEngine::Rect{5.0f, 20.0f, width, 60.0f});
    VornaEngine::GUILayout::BeginHorizontalGroup(nullptr);
    VornaEngine::GUILayout::LabelWithText(debugoverlay::Text(Names::kOverlayEffectCaption).Get(), debugoverlay::Width(50.0f).Get());
    if (debugoverlay::Button(Names::kOverlayPrevious, 25.0f))
        Previous();
    // Read after the previous button has been handled, so a click there already shows the new
    // name.
    VornaEngine::GUILayout::LabelWithText(Selected()->GetName().Get(), debugoverlay::Width(265.0f).Get());
    if (debugoverlay::Button(Names::kOverlayNext, 25.0f))
        Next();
    VornaEngine::GUILayout::AddSpace(80.0f);
    // The orbit switch is static, so the caption follows it even when something other than this
    // panel changes it.
    if (VornaEngine::GUILayout::ButtonWithText(debugoverlay::Text(OrbitAroundTarget::s_OrbitEnabled ? Names::kOverlayOrbitOn : Names::kOverlayOrbitOff).Get(), nullptr))
        ToggleOrbit();
    if (debugoverlay::Button(Names::kOverlayAutoSpawn, 140.0f))
        ToggleAutoSpawn();
    // Cleaned on every pass because the field is public and may be set to any text; cleaning an
    // already clean text changes nothing.
    intervalText = CleanInterval(intervalText.Get());
    if (debugoverlay::Button(Names::kOverlayGround, 90.0f))
        ToggleGround();
    if (debugoverlay::Button(Names::kOverlaySlowMotion, 100.0f))
        ToggleSlowMotion();
    VornaEngine::GUILayout::EndHorizontalGroup();
    VornaEngine::GUILayout::EndArea();
    VornaEngine::GUILayout::BeginAreaInRect(VornaEngine::Rect{5.0f, 50.0f, width, 60.0f});
    VornaEngine::GUILayout::BeginHorizontalGroup(nullptr);
    VornaEngine::GUILayout::LabelWithText(debugoverlay::Text(Names::kOverlayHint).Get(), nullptr);
    VornaEngine::GUILayout::AddFlexibleSpace();
    VornaEngine::GUILayout::LabelWithText(debugoverlay::Text(Names::kOverlayKeys).Get(), nullptr);
    VornaEngine::GUILayout::EndHorizontalGroup();
    VornaEngine::GUILayout::EndArea();
}

// Spawn, SpawnAutomatically, ParseInterval and ToggleAutoSpawn are not listed; the code above
// calls them directly.
VORNA_CLASS_BEGIN(DebugOverlay, "", "DebugOverlay", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(sweepMode).Public();
    VORNA_FIELD(sweepStep).Public();
    VORNA_FIELD(spawnRange).Public();
    VORNA_FIELD(sweepOffset).Public();
    VORNA_FIELD(intervalText).Public();
    VORNA_FIELD(autoSpawnRunning);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnGUI);
    VORNA_METHOD(AutoSpawn);
    VORNA_METHOD(CleanInterval);
VORNA_CLASS_END
