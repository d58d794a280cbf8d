// VornaEngine.UI.Dropdown: a selectable that shows its chosen entry (a label and an optional
// icon) in a caption and, on a click or a submit, opens the list of all choices: a copy of a
// template hierarchy prepared in the scene, one toggle entry per choice, on a canvas of its own
// that sorts above the rest of the UI, over an invisible full-canvas button (the click shield)
// that closes it. The list fades in and out in real time and is destroyed after its fade out.
// Choosing an entry sets the index, refreshes the caption and raises the selection event.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Graphics/FloatTween.h"
#include "ScriptingAPI/UI/Graphics/TweenCoroutineRunner.h"

namespace VornaEngine
{
class Canvas;
class RectTransform;
class Sprite;
}

namespace VornaEngine::UI
{
class Image;
class Text;
class Toggle;

// One choice: a label, an icon, or both.
class Choice : public System::Object
{
    VORNA_CLASS(Choice, System::Object)
public:
    void Construct() {}
    void ConstructWithLabel(System::String* label) { m_Label = label; }
    void ConstructWithIcon(Sprite* icon) { m_Icon = icon; }
    static Managed::Ref<Choice> Make(System::String* label, Sprite* icon);

    Managed::Ref<System::String> GetLabel() const { return m_Label; }
    void SetLabel(System::String* value) { m_Label = value; }
    Sprite* GetIcon() const { return m_Icon.Get(); }
    void SetIcon(Sprite* value) { m_Icon = value; }

    Managed::Ref<System::String> m_Label;
    Managed::Ref<Sprite> m_Icon;
};

class ChoiceList : public System::Object
{
    VORNA_CLASS(ChoiceList, System::Object)
public:
    using List = System::Collections::Generic::List<Managed::Ref<Choice>>;
    void Construct() { m_List = Managed::New<List>(); }
    List* GetList() const { return m_List.Get(); }
    void SetList(List* value) { m_List = value; }

    Managed::Ref<List> m_List;
};

// The new index.
class DropdownSelectionEvent : public Events::PersistentEventOf<int32_t>
{
    VORNA_CLASS(DropdownSelectionEvent, Events::PersistentEventOf<int32_t>)
};

// Placed on each entry of an open list: hovering selects the entry, a cancel closes the list.
class DropdownEntry : public GameBehaviour
{
    VORNA_CLASS(DropdownEntry, GameBehaviour)
public:
    Text* GetLabel() const { return m_Label.Get(); }
    void SetLabel(Text* value) { m_Label = value; }
    Image* GetIcon() const { return m_Icon.Get(); }
    void SetIcon(Image* value) { m_Icon = value; }
    RectTransform* GetEntryRect() const { return m_EntryRect.Get(); }
    void SetEntryRect(RectTransform* value) { m_EntryRect = value; }
    Toggle* GetEntryToggle() const { return m_EntryToggle.Get(); }
    void SetEntryToggle(Toggle* value) { m_EntryToggle = value; }

    // Without an active event system this raises NullReferenceException.
    void HandlePointerEnter(PointerEventRecord* data);
    void HandleCancel(SelectionEventData* data);

    Managed::Ref<Text> m_Label;
    Managed::Ref<Image> m_Icon;
    Managed::Ref<RectTransform> m_EntryRect;
    Managed::Ref<Toggle> m_EntryToggle;
};

class Dropdown : public Selectable
{
    VORNA_CLASS(Dropdown, Selectable)
public:
    using EntryList = System::Collections::Generic::List<Managed::Ref<DropdownEntry>>;
    using FadeRunner = TweenCoroutineRunner<FloatTween>;
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr int32_t kListSortingOrder = 30000;

    void Construct();

    RectTransform* GetListTemplate() const { return m_ListTemplate.Get(); }
    void SetListTemplate(RectTransform* value);
    Text* GetCaptionLabel() const { return m_CaptionLabel.Get(); }
    void SetCaptionLabel(Text* value);
    Image* GetCaptionIcon() const { return m_CaptionIcon.Get(); }
    void SetCaptionIcon(Image* value);
    Text* GetEntryLabel() const { return m_EntryLabel.Get(); }
    void SetEntryLabel(Text* value);
    Image* GetEntryIcon() const { return m_EntryIcon.Get(); }
    void SetEntryIcon(Image* value);
    ChoiceList::List* GetChoices() const { return m_Choices->GetList(); }
    void SetChoices(ChoiceList::List* value);
    DropdownSelectionEvent* GetOnSelectionChanged() const { return m_OnSelectionChanged.Get(); }
    void SetOnSelectionChanged(DropdownSelectionEvent* value) { m_OnSelectionChanged = value; }
    int32_t GetSelectedIndex() const { return m_SelectedIndex; }
    void SetSelectedIndex(int32_t value);
    bool IsListOpen() const { return VornaEngine::Object::OperatorBool(m_OpenList.Get()); }

    void RefreshCaption();
    // A null list raises NullReferenceException.
    void AppendChoices(ChoiceList::List* choices);
    void AppendLabels(System::Collections::Generic::List<Managed::Ref<System::String>>* labels);
    void AppendIcons(System::Collections::Generic::List<Managed::Ref<Sprite>>* icons);
    void RemoveAllChoices();

    void PrepareTemplate();
    void Open();
    void Close();
    Managed::Ref<DropdownEntry> BuildEntry(Choice* choice, bool selected, DropdownEntry* entryTemplate, EntryList* entries);
    void OnEntryChosen(Toggle* toggle);
    Managed::Enumerator DestroyListAfterDelay(float delay);

    virtual Managed::Ref<GameObject> CreateClickShield(Canvas* hostCanvas);
    virtual void DestroyClickShield(GameObject* shield);
    virtual Managed::Ref<GameObject> CreateOpenList(GameObject* listTemplate);
    virtual void DestroyOpenList(GameObject* list);
    virtual Managed::Ref<DropdownEntry> CreateEntry(DropdownEntry* entryTemplate);
    virtual void DestroyEntry(DropdownEntry*) {}

    void FadeList(float duration, float target);
    void FadeListFrom(float duration, float start, float target);
    void SetListAlpha(float alpha);

    // The object's component of T, or a new one when it has none (null when the engine refuses
    // it); a null object raises NullReferenceException.
    template<class T>
    static Managed::Ref<T> EnsureComponent(GameObject* gameObject)
    {
        if (gameObject == nullptr)
            Managed::ThrowNullReference();
        Managed::Ref<T> found = gameObject->GetComponent<T>();
        if (VornaEngine::Object::OperatorBool(found.Get()))
            return found;
        return gameObject->AddComponentOfType<T>();
    }

    void HandleClick(PointerEventRecord* data);
    void HandleSubmit(SelectionEventData* data);
    void HandleCancel(SelectionEventData* data);
    void Awake() override;

    VORNA_UI_QUIET_REBUILD_TARGET()

    Managed::Ref<RectTransform> m_ListTemplate;
    Managed::Ref<Text> m_CaptionLabel;
    Managed::Ref<Image> m_CaptionIcon;
    Managed::Ref<Text> m_EntryLabel;
    Managed::Ref<Image> m_EntryIcon;
    int32_t m_SelectedIndex = 0;
    Managed::Ref<ChoiceList> m_Choices;
    Managed::Ref<DropdownSelectionEvent> m_OnSelectionChanged;
    Managed::Ref<GameObject> m_OpenList;
    Managed::Ref<GameObject> m_ClickShield;
    Managed::Ref<EntryList> m_Entries;
    Managed::Ref<FadeRunner> m_ListFadeRunner;
    bool m_TemplateReady = false;

    static Managed::Ref<Choice> s_EmptyChoice;

private:
    int32_t ChoiceCount() const { return m_Choices->GetList()->GetCount(); }
    // The failure's error with the object as context; the template is not ready.
    void RefuseTemplate(const char* message);
};

// The listener an open list's entry toggle calls: it passes the entry's toggle to the drop-down
// whatever the state.
class DropdownEntryListener : public System::Object
{
    VORNA_CLASS(DropdownEntryListener, System::Object)
public:
    void StateChanged(bool);

    Managed::Ref<Dropdown> dropdown;
    Managed::Ref<Toggle> toggle;
};
}
