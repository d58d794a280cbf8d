/*
 * On start the component makes sure its object carries kTag; the camera settings are only
 * registered as public fields and are not read here.
 */
#include "UIToolkit/UI/UISnapshotPoint.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloStrings.h"

void UISnapshotPoint::Start()
{
    Managed::Ref<System::String> tag = System::String::New(kTag);
    // Compared first, so an object that already has the tag is not written again.
    if (!XeloStrings::SameText(GetTag().Get(), tag.Get()))
        SetTag(tag.Get());
}

VORNA_CLASS_BEGIN(UISnapshotPoint, "", "UISnapshotPoint", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Snapshot Point");
    VORNA_FIELD(orthographic).Public();
    VORNA_FIELD(nearClip).Public();
    VORNA_FIELD(farClip).Public();
    VORNA_FIELD(fieldOfView).Public();
    VORNA_FIELD(orthographicSize).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
