// The toolkit fixture's draggable item: a drag-and-drop item that prints, the first time it is
// dropped, the name of the object it now hangs under:
// "ToolkitFixtureDragItem '<name>': now under '<parent>'"; later drops print nothing.
#pragma once

#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/Interaction/UIDragAndDropItem.h"

namespace BmxSamples
{
class ToolkitFixtureDragItem : public UIDragAndDropItem
{
    VORNA_CLASS(ToolkitFixtureDragItem, UIDragAndDropItem)
public:
    void OnDragDropEnd() override;

    bool reported = false;
};
}
