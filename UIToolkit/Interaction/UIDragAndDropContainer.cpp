#include "UIToolkit/Interaction/UIDragAndDropContainer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

void UIDragAndDropContainer::Start()
{
    if (!VornaEngine::Object::OperatorBool(reparentTarget.Get()))
        reparentTarget = GetTransform();
}

VORNA_CLASS_BEGIN(UIDragAndDropContainer, "", "UIDragAndDropContainer", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag and Drop Container");
    VORNA_FIELD(reparentTarget).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
