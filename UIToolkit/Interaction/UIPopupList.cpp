/*
 * Holds a popup list's items, selection and font settings, and reports the selection to listeners.
 * SetValue stores the text and calls TriggerCallbacks, which puts this list in the static current
 * while listeners run. items and itemData are parallel lists matched by index, so an edit of one
 * must keep the other in step; itemData may be shorter. OnEnable moves the legacy font, scale and
 * receiver settings into the present fields, and Start turns the legacy label into an ordinary
 * change callback. The registration at the end ties members to their managed names and marks what
 * is saved.
 */
#include "UIToolkit/Interaction/UIPopupList.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/Font.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using Managed::Ref;
using System::String;
using VornaEngine::Object;

// Both statics are shared by every popup list, so there is one current list and one list object at
// a time.
Ref<UIPopupList> UIPopupList::current;
Ref<VornaEngine::GameObject> UIPopupList::listObject;

namespace uipopuplist
{
// The legacy message sent to the legacy receiver when no change callback is set.
constexpr const char* kDefaultLegacyFunction = "OnSelectionChange";

// Compares UTF-16 units exactly: case matters and no culture rules apply.
bool SameText(const String* a, const String* b)
{
    // With at least one null, the pointers are equal only if both are null.
    if (a == nullptr || b == nullptr)
        return a == b;
    // The lengths are compared first, so the character comparison can't run past the shorter text.
    return a->GetLength() == b->GetLength() && std::char_traits<char16_t>::compare(a->GetChars(), b->GetChars(), size_t(a->GetLength())) == 0;
}
}

void UIPopupList::Construct()
{
    // The other methods use these lists without null checks, so they have to exist from
    // construction on.
    items = Managed::New<TextList>();
    itemData = Managed::New<DataList>();
    labels = Managed::New<LabelList>();
    onChange = Managed::New<EventDelegate::List>();
    legacyFunctionName = String::New(uipopuplist::kDefaultLegacyFunction);
}

// Answers for whichever list is current, not for this instance in particular.
bool UIPopupList::GetIsOpen()
{
    if (!current)
        return false;
    if (Object::OperatorBool(listObject.Get()))
        return true;
    // Without a list object the popup still counts as open until its fade ends: with
    // fadeOutComplete at 10.2 it is open at 10.0 and closed at 10.2. Unscaled time keeps this
    // working while the game's time scale is 0.
    return fadeOutComplete > VornaEngine::Time::GetUnscaledTime();
}

// A null text clears the selection silently. Setting the text that is already selected notifies
// the listeners again.
void UIPopupList::SetValue(String* text)
{
    selectedItem = text;
    if (text != nullptr)
        TriggerCallbacks();
}

void UIPopupList::TriggerCallbacks()
{
    // A listener that sets this list's value ends up here again: the new text is stored, but no
    // second round of callbacks starts.
    if (executing)
        return;
    executing = true;
    // Saved because a listener may trigger another list, which sets current to itself; putting the
    // old value back lets the outer callbacks go on with the right list.
    Ref<UIPopupList> previous = current;
    current = this;
    if (legacyChangeHandler)
    {
        // This handler runs in addition to the targets below. selectedItem is read again for the
        // legacy message, so a change made by the handler is what that message carries.
        void* arguments[] = {selectedItem.Get()};
        legacyChangeHandler->Invoke(arguments);
    }
    // The legacy receiver gets its message only when the change list has no valid entry, so the
    // two never both run in one round.
    if (EventDelegate::IsAnyValid(onChange.Get()))
        EventDelegate::InvokeAll(onChange.Get());
    else if (Object::OperatorBool(legacyReceiver.Get()) && legacyFunctionName != nullptr && legacyFunctionName->GetLength() > 0)
        legacyReceiver->SendMessage(legacyFunctionName.Get(), selectedItem.Get(), VornaEngine::kSendMessageDontRequireReceiver);
    current = previous;
    executing = false;
}

// Returns the first match, so later duplicates are never found. A null text matches a null item.
int32_t UIPopupList::IndexOfItem(String* text)
{
    for (int32_t i = 0; i < items->size; ++i)
        if (uipopuplist::SameText((*items)[i].Get(), text))
            return i;
    return -1;
}

Ref<System::Object> UIPopupList::GetData()
{
    const int32_t index = IndexOfItem(selectedItem.Get());
    // The null selection is ruled out separately, because it could match a null item. An item
    // beyond the end of the shorter data list has no data.
    if (selectedItem == nullptr || index < 0 || index >= itemData->size)
        return nullptr;
    return (*itemData)[index];
}

void UIPopupList::Clear()
{
    // The selected text stays as it is, so GetValue may return a text that is no longer listed,
    // for which GetData returns null.
    items->Clear();
    itemData->Clear();
}

void UIPopupList::AddItemWithData(String* text, System::Object* data)
{
    items->Add(text);
    itemData->Add(data);
}

void UIPopupList::RemoveItem(String* text)
{
    // Of several equal texts only the first is removed.
    const int32_t index = IndexOfItem(text);
    if (index < 0)
        return;
    items->RemoveAt(index);
    // With three items and data for the first only, removing the third leaves the data untouched.
    if (index < itemData->size)
        itemData->RemoveAt(index);
}

void UIPopupList::RemoveItemByData(System::Object* data)
{
    for (int32_t i = 0; i < itemData->size; ++i)
    {
        System::Object* entry = (*itemData)[i].Get();
        // Identity is tested first, which also lets null data match a null entry; Equals is called
        // only on an entry that exists.
        if (entry == data || (entry != nullptr && entry->Equals(data)))
        {
            itemData->RemoveAt(i);
            if (i < items->size)
                items->RemoveAt(i);
            // Stops after the first match, so the loop never goes on with indexes shifted by the
            // removal.
            return;
        }
    }
}

bool UIPopupList::GetIsColliderEnabled()
{
    return XeloTools::IsColliderEnabled(GetGameObject().Get());
}

bool UIPopupList::GetIsValid()
{
    return Object::OperatorBool(bitmapFont.Get()) || Object::OperatorBool(trueTypeFont.Get());
}

// A bitmap font reports its own default size, and GetActiveFontScale supplies the factor to the
// wanted one: fontSize 24 with a default of 16 gives size 16 and scale 1.5. A dynamic font, or no
// font, uses fontSize with scale 1.
int32_t UIPopupList::GetActiveFontSize()
{
    if (Object::OperatorBool(trueTypeFont.Get()) || !Object::OperatorBool(bitmapFont.Get()))
        return fontSize;
    return bitmapFont->GetDefaultSize();
}

float UIPopupList::GetActiveFontScale()
{
    if (Object::OperatorBool(trueTypeFont.Get()) || !Object::OperatorBool(bitmapFont.Get()))
        return 1.0f;
    return float(fontSize) / float(bitmapFont->GetDefaultSize());
}

// The legacy font is returned only while neither present field is set, which is the case before
// OnEnable has converted it.
Ref<Object> UIPopupList::GetFont()
{
    if (Object::OperatorBool(trueTypeFont.Get()))
        return trueTypeFont;
    if (Object::OperatorBool(bitmapFont.Get()))
        return bitmapFont;
    return legacyFont;
}

void UIPopupList::SetFont(Object* font)
{
    if (font == nullptr)
        return;
    // Tests for exactly the Font class. An object that is neither this nor a UIFont leaves all
    // three font fields unchanged.
    if (&font->GetClass() == &VornaEngine::Font::StaticClass())
    {
        // Whichever kind is accepted, the other two fields are cleared so that one font source
        // remains.
        trueTypeFont = static_cast<VornaEngine::Font*>(font);
        bitmapFont = nullptr;
        legacyFont = nullptr;
    }
    else if (UIFont* bitmap = Managed::As<UIFont>(font))
    {
        bitmapFont = bitmap;
        trueTypeFont = nullptr;
        legacyFont = nullptr;
    }
}

// The order matters: the legacy font may fill bitmapFont, the text scale then needs that font's
// default size, and only after that may a dynamic bitmap font be replaced by the font it wraps.
void UIPopupList::OnEnable()
{
    if (EventDelegate::IsAnyValid(onChange.Get()))
    {
        legacyReceiver = nullptr;
        legacyFunctionName = nullptr;
    }
    if (Object::OperatorBool(legacyFont.Get()))
    {
        // A dynamic legacy font replaces trueTypeFont even if one is set, while a bitmap one only
        // fills an empty slot.
        if (legacyFont->GetIsDynamic())
        {
            trueTypeFont = legacyFont->GetDynamicFont();
            fontStyle = legacyFont->GetDynamicFontStyle();
            useDynamicFont = true;
        }
        else if (!Object::OperatorBool(bitmapFont.Get()))
        {
            bitmapFont = legacyFont;
            useDynamicFont = false;
        }
        // Cleared so that the conversion isn't repeated on the next enable and doesn't overwrite a
        // font chosen since.
        legacyFont = nullptr;
    }
    // Zero means there is no old scale to convert. A default size of 18 and a scale of 1.25 give
    // 22.5, which becomes 22; without a bitmap font the size is 16.
    if (legacyTextScale != 0.0f)
    {
        // Halves round to even, as the stored scales were rounded when written.
        fontSize = Object::OperatorBool(bitmapFont.Get())
                       ? int32_t(std::nearbyint(float(bitmapFont->GetDefaultSize()) * legacyTextScale))
                       : 16;
        legacyTextScale = 0.0f;
    }
    if (!Object::OperatorBool(trueTypeFont.Get()) && Object::OperatorBool(bitmapFont.Get()) && bitmapFont->GetIsDynamic())
    {
        trueTypeFont = bitmapFont->GetDynamicFont();
        bitmapFont = nullptr;
    }
}

// Sets both fields aside, then puts back at most one, so a bitmap and a dynamic font are never
// both kept.
void UIPopupList::OnValidate()
{
    Ref<UIFont> bitmap = bitmapFont;
    Ref<VornaEngine::Font> dynamic = trueTypeFont;
    bitmapFont = nullptr;
    trueTypeFont = nullptr;
    // useDynamicFont still tells which kind was in use before the edit, so with both set the newly
    // added one wins: if it is false the dynamic font is taken, if true the bitmap font.
    if (Object::OperatorBool(dynamic.Get()) && (!Object::OperatorBool(bitmap.Get()) || !useDynamicFont))
    {
        trueTypeFont = dynamic;
        useDynamicFont = true;
    }
    else if (Object::OperatorBool(bitmap.Get()))
    {
        // A bitmap font that wraps a dynamic one is unpacked: its font, style and size are copied
        // and bitmapFont stays empty.
        if (bitmap->GetIsDynamic())
        {
            trueTypeFont = bitmap->GetDynamicFont();
            fontStyle = bitmap->GetDynamicFontStyle();
            fontSize = bitmap->GetDefaultSize();
            useDynamicFont = true;
        }
        else
        {
            bitmapFont = bitmap;
            useDynamicFont = false;
        }
    }
    else
    {
        // Reached only when neither font is usable, since a dynamic font alone is taken by the
        // first branch.
        trueTypeFont = dynamic;
        useDynamicFont = true;
    }
}

void UIPopupList::Start()
{
    if (!Object::OperatorBool(legacyLabel.Get()))
        return;
    Ref<EventDelegate> caption = Managed::New<EventDelegate>();
    // The label's method is named by text, so renaming ShowPopupValue has to be matched here.
    caption->ConstructWithTarget(legacyLabel.Get(), String::New("ShowPopupValue").Get());
    EventDelegate::AddEntry(onChange.Get(), caption.Get());
    // The label is now served through onChange; clearing the field keeps it from being added
    // twice.
    legacyLabel = nullptr;
}

void UIPopupList::OnLanguageChanged()
{
    // Repeats the notification with the same selection so that listeners can show it in the new
    // language. Unlike SetValue, this also notifies when the selection is null.
    if (localizeItems)
        TriggerCallbacks();
}

VORNA_CLASS_BEGIN(UIPopupList::LegacyChangeHandler, "", "LegacyChangeHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIPopupList);
    // The single string parameter has to match the one-element argument array built in
    // TriggerCallbacks.
    c.AbstractMethod<void(System::String*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIPopupList, "", "UIPopupList", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Popup List");
    VORNA_FIELD(atlas).Public();
    VORNA_FIELD(bitmapFont).Public();
    VORNA_FIELD(trueTypeFont).Public();
    VORNA_FIELD(fontSize).Public();
    VORNA_FIELD(fontStyle).Public();
    VORNA_FIELD(backgroundSprite).Public();
    VORNA_FIELD(highlightSprite).Public();
    VORNA_FIELD(placement).Public();
    VORNA_FIELD(alignment).Public();
    VORNA_FIELD(items).Public();
    VORNA_FIELD(itemData).Public();
    VORNA_FIELD(padding).Public();
    VORNA_FIELD(textColor).Public();
    VORNA_FIELD(backgroundColor).Public();
    VORNA_FIELD(highlightColor).Public();
    VORNA_FIELD(animated).Public();
    VORNA_FIELD(localizeItems).Public();
    VORNA_FIELD(ownPanel).Public();
    VORNA_FIELD(openTrigger).Public();
    VORNA_FIELD(onChange).Public();
    // The managed name differs from the member's, and data saved under it depends on the spelling.
    VORNA_NAMED_FIELD("mSelectedItem", selectedItem).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(panel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(background).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(highlight).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(highlightedLabel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(labels).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(bgBorder).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(selectionAtOpen).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(openFrame).Flags(Managed::kFieldNotSerialized);
    // The legacy fields aren't public, so they need this attribute to be loaded before OnEnable
    // and Start convert them.
    VORNA_FIELD(legacyReceiver).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyFunctionName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyTextScale).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyFont).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyLabel).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyChangeHandler).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(executing).Flags(Managed::kFieldNotSerialized);
    // Saved so that OnValidate knows which kind of font was in use before an edit.
    VORNA_FIELD(useDynamicFont).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(tweening).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(source).Public().Flags(Managed::kFieldNotSerialized);
    c.Static("current", &current).Public();
    c.Static("listObject", &listObject);
    c.Static("fadeOutComplete", &fadeOutComplete);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_value", GetValue).Virtual();
    VORNA_NAMED_METHOD("set_value", SetValue).Virtual();
    VORNA_NAMED_METHOD("get_data", GetData).Virtual();
    VORNA_METHOD(Clear).Virtual();
    VORNA_METHOD(AddItem).Virtual();
    // Shares its managed name with the entry above and is told apart by the extra data parameter.
    VORNA_NAMED_METHOD("AddItem", AddItemWithData).Virtual();
    VORNA_METHOD(RemoveItem).Virtual();
    VORNA_METHOD(RemoveItemByData).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(OnValidate).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(OnLanguageChanged).Virtual();
    VORNA_METHOD(Highlight).Virtual();
    VORNA_METHOD(GetHighlightPosition).Virtual();
    VORNA_METHOD(UpdateTweenPosition).Virtual();
    VORNA_METHOD(OnItemHover).Virtual();
    VORNA_METHOD(OnItemPress).Virtual();
    VORNA_METHOD(OnNavigate).Virtual();
    VORNA_METHOD(OnKey).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(OnSelect).Virtual();
    VORNA_METHOD(CloseSelf).Virtual();
    VORNA_METHOD(AnimateColor).Virtual();
    VORNA_METHOD(AnimatePosition).Virtual();
    VORNA_METHOD(AnimateScale).Virtual();
    VORNA_METHOD(OnClick).Virtual();
    VORNA_METHOD(OnDoubleClick).Virtual();
    VORNA_METHOD(Show).Virtual();
    VORNA_METHOD(Animate);
    VORNA_METHOD(CloseIfUnselected);
    VORNA_METHOD(Select);
    VORNA_METHOD(Close);
    // The obsolete names are bound to the same accessors as value, so setting through them also
    // notifies listeners.
    VORNA_NAMED_METHOD("get_currentSelection", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_currentSelection", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("get_legacyChangeHandler", GetLegacyChangeHandler)
        .Attribute<System::ObsoleteAttribute>("Use EventDelegate.Add(popup.onChange, YourCallback) instead, and UIPopupList.current.value to determine the state");
    VORNA_NAMED_METHOD("set_legacyChangeHandler", SetLegacyChangeHandler)
        .Attribute<System::ObsoleteAttribute>("Use EventDelegate.Add(popup.onChange, YourCallback) instead, and UIPopupList.current.value to determine the state");
    VORNA_NAMED_METHOD("get_isColliderEnabled", GetIsColliderEnabled);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_activeFontSize", GetActiveFontSize);
    VORNA_NAMED_METHOD("get_activeFontScale", GetActiveFontScale);
    VORNA_NAMED_METHOD("get_font", GetFont);
    VORNA_NAMED_METHOD("set_font", SetFont);
    VORNA_NAMED_METHOD("get_isOpen", GetIsOpen);
    VORNA_METHOD(TriggerCallbacks);
    VORNA_METHOD(IndexOfItem);
VORNA_CLASS_END
