/*
 * Applies one-off layout changes for very wide screens. Each Start asks the shared IsWideScreen
 * test first and leaves the object untouched if it fails. The screen is measured only at that
 * moment, so a later change of resolution is not followed.
 */
#include "Game/UI/WideScreenAdjusters.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

bool WideScreenAdjuster::IsWideScreen()
{
    // The casts matter: 2400 by 1080 gives 2.22 and passes, while integer division would give 2
    // and fail. Exactly 2, as with 2160 by 1080, does not count as wide.
    return float(VornaEngine::Screen::GetWidth()) / float(VornaEngine::Screen::GetHeight()) > 2.0f;
}

void WideScreenAnchorOffset::Start()
{
    if (!WideScreenAdjuster::IsWideScreen())
        return;
    UIAnchor& anchor = Require(GetComponent<UIAnchor>());
    // The offset is written before the anchor is enabled, so the anchor never runs with the old
    // one.
    anchor.offsetByFraction = offset;
    anchor.SetEnabled(true);
}

void WideScreenAnchorShift::Start()
{
    if (!WideScreenAdjuster::IsWideScreen())
        return;
    UIAnchor& anchor = Require(GetComponent<UIAnchor>());
    // Only x is replaced; the anchor keeps its own y.
    anchor.offsetByFraction.x = -0.1f;
    anchor.SetEnabled(true);
}

void WideScreenBottomAnchor::Start()
{
    // The first value is the relative position on the target, the second the absolute distance
    // from it.
    if (WideScreenAdjuster::IsWideScreen())
        Require(Require(GetComponent<UIWidget>()).bottomSide).Set(0.5f, -1100.0f);
}

void WideScreenScale::Start()
{
    if (WideScreenAdjuster::IsWideScreen())
        Require(GetTransform()).SetLocalScale(VornaEngine::Vector3{scale, scale, scale});
}

VORNA_CLASS_BEGIN(WideScreenAnchorOffset, "", "WideScreenAnchorOffset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(offset).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WideScreenAnchorShift, "", "WideScreenAnchorShift", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WideScreenBottomAnchor, "", "WideScreenBottomAnchor", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(WideScreenScale, "", "WideScreenScale", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(scale).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
