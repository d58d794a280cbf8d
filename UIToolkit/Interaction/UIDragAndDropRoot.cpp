#include "UIToolkit/Interaction/UIDragAndDropRoot.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<VornaEngine::Transform> UIDragAndDropRoot::root;

void UIDragAndDropRoot::OnEnable()
{
    root = GetTransform();
}

void UIDragAndDropRoot::OnDisable()
{
    if (root.Get() == GetTransform().Get())
        root = nullptr;
}

VORNA_CLASS_BEGIN(UIDragAndDropRoot, "", "UIDragAndDropRoot", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag and Drop Root");
    c.Static("root", &root);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
VORNA_CLASS_END
