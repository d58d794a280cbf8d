/*
 * Lets a developer browse textures and try out colours on the object's CurveAnimator. Start
 * fetches the animator and shows the current item. The arrow keys in Update and the panel buttons
 * in OnGUI both go through Step, which moves currentIndex and passes the new texture on by
 * ShowCurrent. The colour and test-texture buttons act on the animator directly and leave
 * currentIndex alone.
 */
#include "Game/Scene/TexturePreviewTool.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Rect.h"

using gamerequire::Require;
namespace Names = GameNames::SceneScripts;

namespace texturepreview
{
// The fixed height of 20 leaves a gap of 10 between the panel's rows at y 10, 40 and 70.
VornaEngine::Rect At(float x, float y, float width)
{
    return VornaEngine::Rect{x, y, width, 20.0f};
}

// Draws the button and reports its click in the same call, so callers act inside the if.
bool Button(float x, float y, float width, const char* text)
{
    return VornaEngine::GUI::ButtonInRect(At(x, y, width), System::String::New(text).Get());
}

void Label(float x, float y, float width, System::String* text)
{
    VornaEngine::GUI::DrawTextInRect(At(x, y, width), text);
}
}

// Expects currentIndex to lie within items. An empty slot comes back as null, which Update and
// OnGUI test before going on.
VornaEngine::Texture* TexturePreviewTool::Current() const
{
    return static_cast<VornaEngine::Texture*>(Require(items).GetRef(currentIndex));
}

void TexturePreviewTool::ShowCurrent()
{
    Require(curveAnimator).SetSource(Current());
}

void TexturePreviewTool::Start()
{
    // Has to precede ShowCurrent, which hands the texture to this animator.
    curveAnimator = GetComponent<CurveAnimator>();
    ShowCurrent();
}

void TexturePreviewTool::Step(int32_t direction)
{
    const int32_t count = Require(items).GetLength();
    // With four items, -1 from index 0 gives -1 and wraps to 3, while +1 from 3 gives 4 and wraps
    // to 0. This is a jump to the other end, not a modulo, so it suits steps of one.
    currentIndex += direction;
    if (currentIndex < 0)
        currentIndex = count - 1;
    else if (currentIndex >= count)
        currentIndex = 0;
    ShowCurrent();
}

void TexturePreviewTool::Update()
{
    if (!VornaEngine::Object::OperatorBool(Current()))
        return;
    // Reacts to the press, not to holding, so one press moves one item; if both keys go down in
    // the same frame, previous wins.
    if (VornaEngine::Input::GetKeyDownByCode(kKeyPrevious))
        Step(-1);
    else if (VornaEngine::Input::GetKeyDownByCode(kKeyNext))
        Step(1);
}

void TexturePreviewTool::OnGUI()
{
    using texturepreview::Button;
    using texturepreview::Label;
    VornaEngine::Texture* current = Current();
    if (!VornaEngine::Object::OperatorBool(current))
        return;
    Label(20.0f, 10.0f, 100.0f, System::String::New(Names::kPreviewTitle).Get());
    if (Button(110.0f, 10.0f, 30.0f, Names::kPreviewPrevious))
        Step(-1);
    if (Button(150.0f, 10.0f, 30.0f, Names::kPreviewNext))
        Step(1);
    // Uses the texture read at the top of the method, so in the pass where a step button is
    // clicked the label still names the old item.
    Label(190.0f, 10.0f, 200.0f, System::String::Concat(current->GetName().Get(), System::String::New(Names::kPreviewNameSuffix).Get()).Get());

    Label(20.0f, 40.0f, 100.0f, System::String::New(Names::kPreviewColourLabel).Get());
    CurveAnimator& animator = Require(curveAnimator);
    struct Swatch
    {
        float r, g, b;
    };
    // The order must match the first five button labels: black, white, red, green, blue.
    constexpr Swatch kSwatches[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int32_t i = 0; i < 5; ++i)
        if (Button(110.0f + 90.0f * static_cast<float>(i), 40.0f, 80.0f, Names::kPreviewColourButtons[i]))
            animator.SetColor(kSwatches[i].r, kSwatches[i].g, kSwatches[i].b, 1.0f);
    // Carries on the row above: its buttons sit at 110, 200, 290, 380 and 470, so the sixth falls
    // at 560.
    if (Button(560.0f, 40.0f, 80.0f, Names::kPreviewColourButtons[5]))
    {
        // Drawn in separate statements because C++ does not fix the order in which call arguments
        // are evaluated.
        const float r = VornaEngine::Random::Range(0.0f, 1.0f);
        const float g = VornaEngine::Random::Range(0.0f, 1.0f);
        const float b = VornaEngine::Random::Range(0.0f, 1.0f);
        animator.SetColor(r, g, b, 1.0f);
    }

    Label(20.0f, 70.0f, 100.0f, System::String::New(Names::kPreviewTextureLabel).Get());
    System::Array& tests = Require(colourTests);
    if (Button(110.0f, 70.0f, 80.0f, Names::kPreviewTextureButtons[0]))
        animator.SetTexture(static_cast<VornaEngine::Texture*>(tests.GetRef(0)));
    // The first test button keeps the animator's current colour; these two also set it to white.
    for (int32_t i = 1; i < 3; ++i)
        if (Button(110.0f + 90.0f * static_cast<float>(i), 70.0f, 80.0f, Names::kPreviewTextureButtons[i]))
        {
            animator.SetTexture(static_cast<VornaEngine::Texture*>(tests.GetRef(i)));
            animator.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
}

VORNA_CLASS_BEGIN(TexturePreviewTool, "", "TexturePreviewTool", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(items).Public();
    VORNA_FIELD(colourTests).Public();
    VORNA_FIELD(currentIndex).Public();
    VORNA_FIELD(curveAnimator);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnGUI);
    VORNA_METHOD(Step);
VORNA_CLASS_END
