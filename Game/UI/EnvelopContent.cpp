/*
 * Fits this object's widget around content that lives elsewhere in the hierarchy. Start and
 * OnEnable both lead to Execute, which checks the target, measures it, places the widget and then
 * broadcasts. The started flag, shared by the two, keeps the layout from running before Start.
 */
#include "Game/UI/EnvelopContent.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;
namespace LayoutNames = GameNames::Layout;

void EnvelopContent::Start()
{
    started = true;
    Execute();
}

void EnvelopContent::OnEnable()
{
    // The first enabling comes before Start, so it is skipped here and Start does that layout.
    if (started)
        Execute();
}

void EnvelopContent::Execute()
{
    const Managed::Ref<VornaEngine::Transform> own = GetTransform();
    if (VornaEngine::Object::OperatorEquals(targetRoot.Get(), own.Get()))
    {
        VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(LayoutNames::kEnvelopOwnRoot).Get(), GetGameObject().Get());
        return;
    }
    // True when this object lies under the target: its own widget would then count among the
    // content it has to enclose.
    if (XeloTools::IsDescendant(targetRoot.Get(), own.Get()))
    {
        VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(LayoutNames::kEnvelopUnderRoot).Get(), GetGameObject().Get());
        return;
    }
    // Measured relative to the parent, a space that does not change when this widget is moved or
    // resized.
    const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsFull(Require(own).GetParent().Get(), targetRoot.Get(), false, true);
    const VornaEngine::Vector3 min = bounds.GetMin();
    const VornaEngine::Vector3 max = bounds.GetMax();
    // Paddings are added with their sign, so left and bottom must be negative to widen. With min.x
    // = -50, max.x = 50, padLeft = -10 and padRight = 10, the rectangle runs from -60 to 60 and is
    // 120 wide.
    const float x0 = min.x + float(padLeft);
    const float y0 = min.y + float(padBottom);
    const float x1 = max.x + float(padRight);
    const float y1 = max.y + float(padTop);
    Require(GetComponent<UIWidget>()).PlaceRect(x0, y0, x1 - x0, y1 - y0);
    // Sent after the widget is placed, so receivers see the new size; having no receiver is
    // allowed.
    BroadcastMessageWithOptions(System::String::New(LayoutNames::kEnvelopMessage).Get(), VornaEngine::kSendMessageDontRequireReceiver);
}

VORNA_CLASS_BEGIN(EnvelopContent, "", "EnvelopContent", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Envelop Content");
    VORNA_FIELD(targetRoot).Public();
    VORNA_FIELD(padLeft).Public();
    VORNA_FIELD(padRight).Public();
    VORNA_FIELD(padBottom).Public();
    VORNA_FIELD(padTop).Public();
    VORNA_FIELD(started);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Execute).Attribute<VornaEngine::ContextMenuAttribute>("Execute");
VORNA_CLASS_END
