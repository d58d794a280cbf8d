// ExampleDragDropItem: a drag-and-drop item that, dropped on an example surface, places a copy
// of its prefab there (at the pointer ray's hit, with the surface's scale) and is gone; dropped
// anywhere else it behaves as any drag-and-drop item.
#pragma once

#include "UIToolkit/Interaction/UIDragAndDropItem.h"

class ExampleDragDropItem : public UIDragAndDropItem
{
    VORNA_CLASS(ExampleDragDropItem, UIDragAndDropItem)
public:
    void FinishDrag(VornaEngine::GameObject* surface) override;

    Managed::Ref<VornaEngine::GameObject> prefab;
};
