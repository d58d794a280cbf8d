// UIItemSlotBase: a clickable, draggable slot of the item example. It shows the item that belongs
// in it (icon, name, colour), moves one item at a time on the pointer between slots (shared by
// every slot and shown as the cursor), plays a sound for each pick-up, swap, placement or
// refusal, and shows the item's stats as a tooltip. Subclasses say which item the slot observes
// and how an item goes into it.
#pragma once

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Examples/ExampleGameItem.h"

namespace System
{
class String;
}
class UILabel;
class UISprite;
class UIWidget;

class UIItemSlotBase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIItemSlotBase, VornaEngine::GameBehaviour)
public:
    // The item that belongs in this slot now.
    virtual Managed::Ref<ExampleGameItem> GetObservedItem() = 0;
    // Puts the item into the slot's owner and returns what was there; an item that cannot go in
    // comes back unchanged.
    virtual Managed::Ref<ExampleGameItem> SwapItem(ExampleGameItem* item) = 0;

    void Update();
    void OnClick();
    void OnDrag(VornaEngine::Vector2 delta);
    void OnDrop(VornaEngine::GameObject* dropped);
    void OnTooltip(bool show);
    // The carried item's icon as the cursor, or the cursor's own sprite.
    static void UpdateCursor();
    // The tooltip of an item with a base item: its name in its colour, its level and slot, its
    // stats and the base item's description.
    static Managed::Ref<System::String> TooltipText(ExampleGameItem* item);

    Managed::Ref<UISprite> iconSprite;
    Managed::Ref<UIWidget> backdrop;
    Managed::Ref<UILabel> caption;
    Managed::Ref<VornaEngine::AudioClip> pickUpClip;
    Managed::Ref<VornaEngine::AudioClip> putDownClip;
    Managed::Ref<VornaEngine::AudioClip> refuseClip;
    Managed::Ref<ExampleGameItem> shownItem;
    // The caption's own text, shown while the slot is empty; taken on first use.
    Managed::Ref<System::String> emptyText;

    // The item carried by the pointer, shared by every slot.
    static Managed::Ref<ExampleGameItem> draggedItem;

private:
    void PickUp();
};
