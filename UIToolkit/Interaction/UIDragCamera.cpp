#include "UIToolkit/Interaction/UIDragCamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIDraggableCamera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Object;

void UIDragCamera::Awake()
{
    if (!Object::OperatorBool(draggableCamera.Get()))
        draggableCamera = XeloTools::FindComponentUpward<UIDraggableCamera>(GetGameObject().Get());
}

bool UIDragCamera::CanForward()
{
    return GetEnabled() && GetGameObject()->GetActiveInHierarchy() && Object::OperatorBool(draggableCamera.Get());
}

void UIDragCamera::OnPress(bool pressed)
{
    if (CanForward())
        draggableCamera->HandlePress(pressed);
}

void UIDragCamera::OnDrag(VornaEngine::Vector2 delta)
{
    if (CanForward())
        draggableCamera->HandleDrag(delta);
}

void UIDragCamera::OnScroll(float delta)
{
    if (CanForward())
        draggableCamera->HandleWheel(delta);
}

VORNA_CLASS_BEGIN(UIDragCamera, "", "UIDragCamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag Camera");
    VORNA_FIELD(draggableCamera).Public();
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnScroll);
VORNA_CLASS_END
