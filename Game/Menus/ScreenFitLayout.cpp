/*
 * Start collects the layout's objects, measures the reference collider on screen and runs the
 * first Fit; Update runs it again when the screen width differs from the one last fitted. Every
 * fit works from the width measured at the start, so scales are computed afresh and do not build
 * up over repeated fits.
 */
#include "Game/Menus/ScreenFitLayout.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Tween/TweenScale.h"

using gamerequire::Require;
using VornaEngine::Vector3;
namespace Settings = GameNames::Settings;

void ScreenFitLayout::Start()
{
    objectA = gamefind::FindObject(Settings::kFitObjects[0]);
    objectB = gamefind::FindObject(Settings::kFitObjects[1]);
    objectC = gamefind::FindObject(Settings::kFitObjects[2]);
    transformD = &gamefind::TransformOf(gamefind::FindObject(Settings::kFitTransforms[0]));
    transformE = &gamefind::TransformOf(gamefind::FindObject(Settings::kFitTransforms[1]));
    transformF = &gamefind::TransformOf(gamefind::FindObject(Settings::kFitTransforms[2]));
    referenceCollider = Require(objectA).GetComponent<VornaEngine::Collider>();
    // This must precede Fit, which scales objectA and with it the collider being measured.
    referenceWidth = ScreenRectOf(Require(referenceCollider).GetBounds()).width;
    Fit();
}

void ScreenFitLayout::Update()
{
    // Only the width is compared, so a change in height alone does not cause a new fit. The exact
    // float comparison works because both sides are converted from the same whole pixel count.
    if (float(VornaEngine::Screen::GetWidth()) != lastScreenWidth)
        Fit();
}

VornaEngine::Rect ScreenFitLayout::ScreenRectOf(const VornaEngine::Bounds& bounds)
{
    VornaEngine::Camera& camera = Require(layoutCamera);
    const Vector3 min = bounds.GetMin();
    const Vector3 max = bounds.GetMax();
    const Vector3 topLeft = camera.WorldToScreenPoint(Vector3::Construct(min.x, max.y, 0.0f));
    const Vector3 bottomRight = camera.WorldToScreenPoint(Vector3::Construct(max.x, min.y, 0.0f));
    // Screen points count y upwards from the bottom, so y is flipped here: on a screen 750 high,
    // corners at y 600 and 150 give a top of 150 and a height of 450.
    return VornaEngine::Rect::Construct(topLeft.x, float(VornaEngine::Screen::GetHeight()) - topLeft.y, bottomRight.x - topLeft.x,
                                        topLeft.y - bottomRight.y);
}

void ScreenFitLayout::Fit()
{
    const int32_t width = VornaEngine::Screen::GetWidth();
    lastScreenWidth = float(width);
    targetWidth = 0.62f * float(width);
    // On a screen 1000 wide the target is 620; a reference width of 775 then gives a ratio of 0.8.
    const float k = targetWidth / referenceWidth;
    if (k <= 1.0f)
    {
        const Vector3 flat = Vector3::Construct(k, k, 1.0f);
        const Vector3 even = Vector3::Construct(k, k, k);
        for (const Managed::Ref<VornaEngine::GameObject>* pulsed : {&objectA, &objectB})
        {
            gamefind::TransformOf(*pulsed).SetLocalScale(flat);
            // The tween's end scale has to shrink along with the object, or playing it would bring
            // the object back to its unfitted size.
            Require((*pulsed)->GetComponent<TweenScale>()).to = even;
        }
        gamefind::TransformOf(objectC).SetLocalScale(even);
        for (const Managed::Ref<VornaEngine::Transform>* shrunk : {&transformD, &transformE, &transformF})
            Require(*shrunk).SetLocalScale(flat);
    }
    // The point lies at 32 % of the width and half the height, with the height halved in whole
    // pixels: 751 gives 375.
    const Vector3 place = Require(layoutCamera).ScreenToWorldPoint(
        Vector3::Construct(0.32f * float(width), float(VornaEngine::Screen::GetHeight() / 2), 0.0f));
    gamefind::TransformOf(objectA).SetPosition(place);
    Require(transformE).SetPosition(place);
}

VORNA_CLASS_BEGIN(ScreenFitLayout, "", "ScreenFitLayout", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(referenceCollider);
    // Set from outside, and needed as early as Start, whose measurement already projects through
    // this camera.
    VORNA_FIELD(layoutCamera).Public();
    VORNA_FIELD(transformD);
    VORNA_FIELD(transformE);
    VORNA_FIELD(transformF);
    VORNA_FIELD(objectA);
    VORNA_FIELD(objectB);
    VORNA_FIELD(objectC);
    VORNA_FIELD(lastScreenWidth);
    VORNA_FIELD(referenceWidth);
    VORNA_FIELD(targetWidth);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Fit);
VORNA_CLASS_END
