/*
 * The scrolling shifts the corner of the texture's UV rectangle while the widget itself stays in
 * place.
 */
#include "Game/World/Interface/UITextureScroller.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/UI/UITexture.h"

namespace UITextureScrollerSteps
{
// The step is per frame, not per second: at 60 frames a second the corner moves 0.03 a second, and
// a full texture width of 1.0 takes 2000 frames.
constexpr float kStepPerFrame = 0.0005f;
constexpr float kTiltScaleX = 2.5f;
constexpr float kTiltScaleY = 3.5f;
}

void UITextureScroller::Start()
{
    texture = GetComponent<UITexture>();
    const VornaEngine::Vector3 tilt = VornaEngine::Input::GetAcceleration().GetNormalized();
    MoveRectTo(tilt.x / UITextureScrollerSteps::kTiltScaleX, tilt.y / UITextureScrollerSteps::kTiltScaleY);
}

void UITextureScroller::Update()
{
    offset.x -= UITextureScrollerSteps::kStepPerFrame;
    offset.y -= UITextureScrollerSteps::kStepPerFrame;
    MoveRectTo(offset.x, offset.y);
}

void UITextureScroller::MoveRectTo(float x, float y)
{
    // The current size is read back and kept, so a tiling set on the texture survives the move.
    const VornaEngine::Rect current = texture->GetUVRect();
    texture->SetUVRect(VornaEngine::Rect{x, y, current.width, current.height});
}

VORNA_CLASS_BEGIN(UITextureScroller, "", "UITextureScroller", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(texture);
    VORNA_FIELD(offset);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
