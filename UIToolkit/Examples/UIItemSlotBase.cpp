#include "UIToolkit/Examples/UIItemSlotBase.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Examples/ExampleBaseItem.h"
#include "UIToolkit/Interaction/UICursor.h"
#include "UIToolkit/Interaction/UITooltip.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;

Managed::Ref<ExampleGameItem> UIItemSlotBase::draggedItem;

namespace
{
std::string Utf8(System::String* text)
{
    return text != nullptr ? System::String::ToUTF8(text) : std::string();
}

bool IsEmpty(System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}
}

void UIItemSlotBase::Update()
{
    Managed::Ref<ExampleGameItem> item = GetObservedItem();
    if (item.Get() == shownItem.Get())
        return;
    shownItem = item;
    Managed::Ref<ExampleBaseItem> base = item ? item->GetBaseItem() : nullptr;
    if (Object::OperatorBool(caption.Get()))
    {
        if (IsEmpty(emptyText.Get()))
            emptyText = caption->GetText();
        Managed::Ref<System::String> name = item ? item->GetName() : nullptr;
        caption->SetText(name ? name.Get() : emptyText.Get());
    }
    if (Object::OperatorBool(iconSprite.Get()))
    {
        if (!base || !Object::OperatorBool(base->iconSpriteAtlas.Get()))
            iconSprite->SetEnabled(false);
        else
        {
            iconSprite->SetAtlas(base->iconSpriteAtlas.Get());
            iconSprite->SetSpriteName(base->iconSpriteName.Get());
            iconSprite->SetEnabled(true);
            iconSprite->SnapToPixels();
        }
    }
    if (Object::OperatorBool(backdrop.Get()))
        backdrop->SetColor(item ? item->GetColor() : VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void UIItemSlotBase::PickUp()
{
    draggedItem = SwapItem(nullptr);
    if (draggedItem)
        XeloTools::PlayClipOnce(pickUpClip.Get());
    UpdateCursor();
}

void UIItemSlotBase::OnClick()
{
    if (draggedItem)
        OnDrop(nullptr);
    else if (shownItem)
        PickUp();
}

void UIItemSlotBase::OnDrag(VornaEngine::Vector2)
{
    if (draggedItem || !shownItem)
        return;
    // The release after this drag is then no click.
    UICamera::currentTouch->clickMode = UICamera::TouchRecord::UntilMoved;
    PickUp();
}

void UIItemSlotBase::OnDrop(VornaEngine::GameObject*)
{
    Managed::Ref<ExampleGameItem> returned = SwapItem(draggedItem.Get());
    if (returned.Get() == draggedItem.Get())
        XeloTools::PlayClipOnce(refuseClip.Get());
    else if (returned)
        XeloTools::PlayClipOnce(pickUpClip.Get());
    else
        XeloTools::PlayClipOnce(putDownClip.Get());
    draggedItem = returned;
    UpdateCursor();
}

void UIItemSlotBase::UpdateCursor()
{
    Managed::Ref<ExampleBaseItem> base = draggedItem ? draggedItem->GetBaseItem() : nullptr;
    if (base)
        UICursor::Set(base->iconSpriteAtlas.Get(), base->iconSpriteName.Get());
    else
        UICursor::Clear();
}

Managed::Ref<System::String> UIItemSlotBase::TooltipText(ExampleGameItem* item)
{
    Managed::Ref<ExampleBaseItem> base = item->GetBaseItem();
    std::string text = "[" + Utf8(XeloText::EncodeColor(item->GetColor()).Get()) + "]" + Utf8(item->GetName().Get()) + "[-]\n";
    text += "Level " + std::to_string(item->level) + " " + Utf8(ExampleBaseItem::SlotName(base->slot).Get());
    Managed::Ref<ExampleItemStat::List> stats = item->ComputeStats();
    for (int32_t i = 0; i < stats->GetCount(); ++i)
    {
        const ExampleItemStat& stat = *(*stats)[i];
        if (stat.amount == 0)
            continue;
        text += stat.amount < 0 ? "\n[FF0000]" : "\n[00FF00]+";
        text += std::to_string(stat.amount);
        if (stat.mode == ExampleItemStat::Percent)
            text += "%";
        text += " " + Utf8(ExampleItemStat::KindName(stat.kind).Get()) + "[-]";
    }
    if (!IsEmpty(base->description.Get()))
        text += "\n\n" + Utf8(base->description.Get());
    return System::String::New(text);
}

void UIItemSlotBase::OnTooltip(bool show)
{
    if (show && shownItem && shownItem->GetBaseItem())
        UITooltip::Show(TooltipText(shownItem.Get()).Get());
    else
        UITooltip::Hide();
}

VORNA_CLASS_BEGIN(UIItemSlotBase, "", "UIItemSlotBase", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(iconSprite).Public();
    VORNA_FIELD(backdrop).Public();
    VORNA_FIELD(caption).Public();
    VORNA_FIELD(pickUpClip).Public();
    VORNA_FIELD(putDownClip).Public();
    VORNA_FIELD(refuseClip).Public();
    VORNA_FIELD(shownItem).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(emptyText).Flags(Managed::kFieldNotSerialized);
    c.Static("draggedItem", &draggedItem);
    c.AbstractMethod<Managed::Ref<ExampleGameItem>()>("get_observedItem");
    c.AbstractMethod<Managed::Ref<ExampleGameItem>(ExampleGameItem*)>("SwapItem");
    VORNA_METHOD(Update);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnTooltip);
    VORNA_METHOD(UpdateCursor);
    VORNA_METHOD(TooltipText);
VORNA_CLASS_END
