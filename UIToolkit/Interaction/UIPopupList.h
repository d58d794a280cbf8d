// UIPopupList: the toolkit's drop-down control. It keeps an ordered list of item texts, each with
// an optional data object, and one selected text, its value; setting the value notifies the change
// callbacks (and the legacy handler or message) with current naming the list. It also holds the
// class-wide open state that key navigation and the event camera read: only one list is open in
// the whole program, and while it is open controller messages for its source go to the list.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

namespace VornaEngine
{
class Font;
}
class UIAtlas;
class UIFont;
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;

class UIPopupList : public UIWidgetContainer
{
    VORNA_CLASS(UIPopupList, UIWidgetContainer)
public:
    // Called with the selected item text.
    class LegacyChangeHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(LegacyChangeHandler, System::MulticastDelegate)
    };
    enum Placement : int32_t
    {
        Automatic = 0,
        Above = 1,
        Below = 2,
    };
    enum OpenTrigger : int32_t
    {
        ClickOrTap = 0,
        RightClick = 1,
        DoubleClick = 2,
        Manual = 3,
    };
    using TextList = GrowList<Managed::Ref<System::String>>;
    using DataList = GrowList<Managed::Ref<System::Object>>;
    using LabelList = GrowList<Managed::Ref<UILabel>>;

    void Construct();

    // --- Value and items ---
    virtual Managed::Ref<System::String> GetValue() { return selectedItem; }
    // Every non-null text notifies, the same text again included; null is stored silently.
    virtual void SetValue(System::String* text);
    virtual Managed::Ref<System::Object> GetData();
    virtual void Clear();
    virtual void AddItem(System::String* text) { AddItemWithData(text, nullptr); }
    virtual void AddItemWithData(System::String* text, System::Object* data);
    virtual void RemoveItem(System::String* text);
    virtual void RemoveItemByData(System::Object* data);
    int32_t IndexOfItem(System::String* text);

    // --- Fonts ---
    bool GetIsColliderEnabled();
    bool GetIsValid();
    int32_t GetActiveFontSize();
    float GetActiveFontScale();
    Managed::Ref<VornaEngine::Object> GetFont();
    void SetFont(VornaEngine::Object* font);
    Managed::Ref<LegacyChangeHandler> GetLegacyChangeHandler() { return legacyChangeHandler; }
    void SetLegacyChangeHandler(LegacyChangeHandler* handler) { legacyChangeHandler = handler; }

    // --- Messages ---
    virtual void OnEnable();
    virtual void OnValidate();
    virtual void Start();
    // The localization's broadcast when the language changes: bound captions re-translate.
    virtual void OnLanguageChanged();

    void TriggerCallbacks();

    // --- Input ---
    // The click that opened the list picks nothing; a click while open picks the highlighted item.
    virtual void OnClick();
    virtual void OnDoubleClick();
    virtual void OnItemHover(VornaEngine::GameObject* item, bool hovered);
    virtual void OnItemPress(VornaEngine::GameObject* item, bool pressed);
    virtual void OnNavigate(int32_t key);
    virtual void OnKey(int32_t key);
    virtual void OnSelect(bool selected);
    virtual void OnDisable();
    void Select(UILabel* label, bool instant) { Highlight(label, instant); }

    // --- The opened list ---
    // Refused (closing this control's own open list) while disabled, inactive, with a list open
    // anywhere, without an atlas, font or items.
    virtual void Show();
    virtual void CloseSelf();
    static void Close();
    virtual void Highlight(UILabel* label, bool instant);
    virtual VornaEngine::Vector3 GetHighlightPosition();
    virtual Managed::Enumerator UpdateTweenPosition();
    virtual void AnimateColor(UIWidget* widget);
    virtual void AnimatePosition(UIWidget* widget, bool placeAbove, float bottom);
    virtual void AnimateScale(UIWidget* widget, bool placeAbove, float bottom);
    void Animate(UIWidget* widget, bool placeAbove, float bottom);
    Managed::Enumerator CloseIfUnselected();

    // False without a current list; otherwise true while a list object exists or is still fading out.
    static bool GetIsOpen();

    // --- Settings ---
    Managed::Ref<UIAtlas> atlas;
    Managed::Ref<UIFont> bitmapFont;
    Managed::Ref<VornaEngine::Font> trueTypeFont;
    int32_t fontSize = 16;
    int32_t fontStyle = 0;
    Managed::Ref<System::String> backgroundSprite;
    Managed::Ref<System::String> highlightSprite;
    int32_t placement = Automatic;
    int32_t alignment = 1;
    Managed::Ref<TextList> items;
    Managed::Ref<DataList> itemData;
    VornaEngine::Vector2 padding{4.0f, 4.0f};
    VornaEngine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color highlightColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    bool animated = true;
    bool localizeItems = false;
    bool ownPanel = true;
    int32_t openTrigger = ClickOrTap;
    Managed::Ref<EventDelegate::List> onChange;
    Managed::Ref<System::String> selectedItem;

    // --- Run-time state of an opened list ---
    Managed::Ref<UIPanel> panel;
    Managed::Ref<UISprite> background;
    Managed::Ref<UISprite> highlight;
    Managed::Ref<UILabel> highlightedLabel;
    Managed::Ref<LabelList> labels;
    float bgBorder = 0.0f;
    Managed::Ref<VornaEngine::GameObject> selectionAtOpen;
    int32_t openFrame = 0;

    // --- Legacy settings, converted on enable and start ---
    Managed::Ref<VornaEngine::GameObject> legacyReceiver;
    Managed::Ref<System::String> legacyFunctionName;
    float legacyTextScale = 0.0f;
    Managed::Ref<UIFont> legacyFont;
    Managed::Ref<UILabel> legacyLabel;
    Managed::Ref<LegacyChangeHandler> legacyChangeHandler;

    bool executing = false;
    bool useDynamicFont = false;
    bool tweening = false;
    // The object whose press opened the list.
    Managed::Ref<VornaEngine::GameObject> source;

    // The popup list whose callbacks run, or whose list is open.
    static Managed::Ref<UIPopupList> current;
    // The opened list's object; only one list is open in the whole program.
    static Managed::Ref<VornaEngine::GameObject> listObject;
    // Unscaled time at which the last closed list has finished fading.
    static inline float fadeOutComplete = 0.0f;
};
