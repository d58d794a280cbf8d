/*
 * Extends the toolkit's drag-and-drop item with a console report of its parent, read when the
 * first drop ends. The reported flag limits the report, not the dragging.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragItem.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace BmxSamples
{
void ToolkitFixtureDragItem::OnDragDropEnd()
{
    // The base handling comes before the flag test, so drops after the first still get it although
    // they print nothing.
    UIDragAndDropItem::OnDragDropEnd();
    if (reported)
        return;
    reported = true;
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    Managed::Ref<VornaEngine::Transform> parent = GetTransform()->GetParent();
    // An item at the top of the hierarchy has no parent and is reported under 'nothing'.
    const core::string parentName = parent ? System::String::ToUTF8(parent->GetName().Get()) : core::string("nothing");
    PrintConsole("ToolkitFixtureDragItem '%s': now under '%s'\n", name.c_str(), parentName.c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureDragItem, "BmxSamples", "ToolkitFixtureDragItem", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(reported).Public();
    VORNA_METHOD(OnDragDropEnd).Override();
VORNA_CLASS_END
