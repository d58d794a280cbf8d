/*
 * Opens a list by cloning a template from the scene, gives it one toggle per choice, and destroys
 * it after a fade. Open has PrepareTemplate check the template until it passes once, then builds
 * and places the entries, starts the fade and puts up the click shield. A toggle change goes
 * through DropdownEntryListener to OnEntryChosen, which sets the index and calls Close; the
 * shield's click and the cancel handlers reach Close too. m_OpenList doubles as the open flag, so
 * it stays set while the list fades out. Awake creates the tween runner and must run before the
 * first fade.
 */
#include "ScriptingAPI/UI/Controls/Dropdown.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
Managed::Ref<Choice> Dropdown::s_EmptyChoice;

namespace dropdownparts
{
// Null for a transform of another type; PrepareTemplate relies on that to reject a content parent
// that has no rectangle.
RectTransform* RectOf(Transform* transform)
{
    return Managed::As<RectTransform>(transform);
}

// Asks the engine's own object test instead of comparing the pointer, and takes null, so callers
// need no check of their own.
bool IsAlive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}
}
using namespace dropdownparts;

Managed::Ref<Choice> Choice::Make(System::String* label, Sprite* icon)
{
    Managed::Ref<Choice> choice = Managed::New<Choice>();
    choice->m_Label = label;
    choice->m_Icon = icon;
    return choice;
}

// Hovering moves the event system's selection, so pointer and keys share one current entry and the
// next key move starts from the hovered one.
void DropdownEntry::HandlePointerEnter(PointerEventRecord*)
{
    EventSystem* system = EventSystem::GetActiveInstance();
    if (system == nullptr)
        Managed::ThrowNullReference();
    system->SelectObject(GetGameObject().Get(), system->SharedEventData());
}

// The drop-down is looked up among the parents, which works because Open puts the list under the
// template's parent. A template kept outside the drop-down's hierarchy would find nothing here,
// and the cancel would be ignored.
void DropdownEntry::HandleCancel(SelectionEventData*)
{
    Managed::Ref<Dropdown> dropdown = GetComponentInParent<Dropdown>();
    if (IsAlive(dropdown.Get()))
        dropdown->Close();
}

void DropdownEntryListener::StateChanged(bool)
{
    dropdown->OnEntryChosen(toggle.Get());
}

void Dropdown::Construct()
{
    m_ListTemplate = nullptr;
    m_CaptionLabel = nullptr;
    m_CaptionIcon = nullptr;
    m_EntryLabel = nullptr;
    m_EntryIcon = nullptr;
    m_SelectedIndex = 0;
    m_Choices = Managed::New<ChoiceList>();
    m_OnSelectionChanged = Managed::New<DropdownSelectionEvent>();
    m_OpenList = nullptr;
    m_ClickShield = nullptr;
    m_Entries = Managed::New<EntryList>();
    // Stays null until Awake makes the runner, so no fade may start before then.
    m_ListFadeRunner = nullptr;
    m_TemplateReady = false;
    // Made by the first drop-down constructed and then shared by the later ones.
    if (s_EmptyChoice == nullptr)
        s_EmptyChoice = Managed::New<Choice>();
    Selectable::Construct();
}

void Dropdown::SetListTemplate(RectTransform* value)
{
    m_ListTemplate = value;
    RefreshCaption();
}

void Dropdown::SetCaptionLabel(Text* value)
{
    m_CaptionLabel = value;
    RefreshCaption();
}

void Dropdown::SetCaptionIcon(Image* value)
{
    m_CaptionIcon = value;
    RefreshCaption();
}

void Dropdown::SetEntryLabel(Text* value)
{
    m_EntryLabel = value;
    RefreshCaption();
}

void Dropdown::SetEntryIcon(Image* value)
{
    m_EntryIcon = value;
    RefreshCaption();
}

// The holder object stays and only its list is replaced, by the caller's own list and not a copy:
// later changes to that list show in the caption only after another RefreshCaption. The stored
// index is not adjusted.
void Dropdown::SetChoices(ChoiceList::List* value)
{
    m_Choices->SetList(value);
    RefreshCaption();
}

// In play mode an unchanged index, or an empty choice list, ends the call with no refresh and no
// event. Outside play mode the same value goes through again, so the caption and the listeners are
// brought up to date.
void Dropdown::SetSelectedIndex(int32_t value)
{
    if (Application::GetIsPlaying() && (value == m_SelectedIndex || ChoiceCount() == 0))
        return;
    // With three choices a request for 7 is stored as 2, and the listeners receive the stored 2,
    // not the 7.
    m_SelectedIndex = Mathf::ClampInt(value, 0, ChoiceCount() - 1);
    RefreshCaption();
    m_OnSelectionChanged->InvokeWithArguments(m_SelectedIndex);
}

// The index is clamped for display only and never written back. If the list shrinks from five
// choices to two while the index is 4, the caption shows choice 1 and GetSelectedIndex still
// returns 4.
void Dropdown::RefreshCaption()
{
    Choice* choice = s_EmptyChoice.Get();
    if (ChoiceCount() > 0)
        choice = (*GetChoices())[Mathf::ClampInt(m_SelectedIndex, 0, ChoiceCount() - 1)].Get();
    // A choice made from an icon alone has a null label, which is shown as empty text so that the
    // previous caption does not remain.
    if (IsAlive(m_CaptionLabel.Get()))
        m_CaptionLabel->SetShownText(choice != nullptr && choice->m_Label != nullptr ? choice->m_Label.Get() : System::String::New("").Get());
    if (IsAlive(m_CaptionIcon.Get()))
    {
        m_CaptionIcon->SetSourceSprite(choice != nullptr ? choice->GetIcon() : nullptr);
        // An image without a sprite is switched off so that it does not draw as a plain rectangle.
        m_CaptionIcon->SetEnabled(m_CaptionIcon->GetSourceSprite() != nullptr);
    }
}

void Dropdown::AppendChoices(ChoiceList::List* choices)
{
    if (choices == nullptr)
        Managed::ThrowNullReference();
    for (int32_t i = 0; i < choices->GetCount(); ++i)
        GetChoices()->Add((*choices)[i]);
    RefreshCaption();
}

// Each label is wrapped in a choice without an icon. The selected index stays as it is, and the
// caption is refreshed once, after the last addition.
void Dropdown::AppendLabels(System::Collections::Generic::List<Managed::Ref<System::String>>* labels)
{
    if (labels == nullptr)
        Managed::ThrowNullReference();
    for (int32_t i = 0; i < labels->GetCount(); ++i)
        GetChoices()->Add(Choice::Make((*labels)[i].Get(), nullptr));
    RefreshCaption();
}

void Dropdown::AppendIcons(System::Collections::Generic::List<Managed::Ref<Sprite>>* icons)
{
    if (icons == nullptr)
        Managed::ThrowNullReference();
    for (int32_t i = 0; i < icons->GetCount(); ++i)
        GetChoices()->Add(Choice::Make(nullptr, (*icons)[i].Get()));
    RefreshCaption();
}

// Empties the list object in place, so a list handed in through SetChoices is emptied for its
// owner as well. The index keeps its old value while the caption turns blank.
void Dropdown::RemoveAllChoices()
{
    GetChoices()->Clear();
    RefreshCaption();
}

void Dropdown::RefuseTemplate(const char* message)
{
    Debug::LogErrorMessageWithContext(System::String::New(message).Get(), m_ListTemplate.Get());
    m_TemplateReady = false;
}

// Checks the template's structure and adds the components that the copies need. A refusal leaves
// m_TemplateReady false, so the next Open runs the checks again; a success is remembered and the
// work is not repeated.
void Dropdown::PrepareTemplate()
{
    m_TemplateReady = false;
    if (!IsAlive(m_ListTemplate.Get()))
    {
        Debug::LogErrorMessageWithContext(System::String::New(Texts::kDropdownNoTemplate).Get(), this);
        return;
    }
    Managed::Ref<GameObject> templateObject = m_ListTemplate->GetGameObject();
    // Activated for the search below; both ways out from here switch it off again.
    templateObject->SetActive(true);
    Managed::Ref<Toggle> entryToggle = m_ListTemplate->GetComponentInChildrenDefault<Toggle>();
    // Set provisionally: RefuseTemplate clears it again, and the test after the chain reads the
    // outcome.
    m_TemplateReady = true;
    Managed::Ref<Transform> entryTransform = IsAlive(entryToggle.Get()) ? entryToggle->GetTransform() : nullptr;
    // The order of the tests matters, since each relies on the ones before it: entryTransform may
    // be used only once the toggle is known to exist. The toggle must also sit below the template
    // root, because Open clones the entry separately from the list around it.
    if (!IsAlive(entryToggle.Get()) || VornaEngine::Object::OperatorEquals(entryTransform.Get(), m_ListTemplate.Get()))
        RefuseTemplate(Texts::kDropdownNoEntry);
    else if (Managed::Ref<Transform> content = entryTransform->GetParent(); !IsAlive(content.Get()) || RectOf(content.Get()) == nullptr)
        RefuseTemplate(Texts::kDropdownNoContent);
    else if (IsAlive(m_EntryLabel.Get()) && !m_EntryLabel->GetTransform()->IsChildOf(entryTransform.Get()))
        RefuseTemplate(Texts::kDropdownLabelOutside);
    else if (IsAlive(m_EntryIcon.Get()) && !m_EntryIcon->GetTransform()->IsChildOf(entryTransform.Get()))
        RefuseTemplate(Texts::kDropdownIconOutside);
    if (!m_TemplateReady)
    {
        templateObject->SetActive(false);
        return;
    }
    // Added to the template itself, so that each cloned list already contains a DropdownEntry for
    // Open to find and duplicate.
    Managed::Ref<DropdownEntry> entry = entryToggle->GetGameObject()->AddComponentOfType<DropdownEntry>();
    entry->m_Label = m_EntryLabel;
    entry->m_Icon = m_EntryIcon;
    entry->m_EntryToggle = entryToggle;
    entry->m_EntryRect = RectOf(entryTransform.Get());
    Managed::Ref<Canvas> canvas = EnsureComponent<Canvas>(templateObject.Get());
    // Without its own sorting the list would be drawn in its parent canvas's order and could end
    // up behind other controls.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kListSortingOrder);
    EnsureComponent<GraphicRaycaster>(templateObject.Get());
    EnsureComponent<CanvasGroup>(templateObject.Get());
    templateObject->SetActive(false);
    m_TemplateReady = true;
}

// Works in a fixed sequence: copy the template, measure the copied entry, add one entry per
// choice, resize the content and list, flip the list if it leaves the canvas, and position the
// entries. The measurements must precede the resizing, which changes the rectangles they come
// from.
void Dropdown::Open()
{
    // m_OpenList is still alive during the fade-out, so a click in that time does not open a
    // second list.
    if (!IsOperating() || !AcceptsInteraction() || IsAlive(m_OpenList.Get()))
        return;
    if (!m_TemplateReady)
    {
        PrepareTemplate();
        if (!m_TemplateReady)
            return;
    }
    // The first canvas in the search result becomes the host: it sets the bounds for the flip test
    // and is the parent of the shield. The pooled list has to be given back, so the canvas is kept
    // in a reference of its own.
    Managed::Ref<Canvas> hostCanvas;
    {
        using CanvasList = ListPoolCache<Managed::Ref<Canvas>>;
        Managed::Ref<CanvasList::List> canvases = CanvasList::Get();
        GetGameObject()->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
        if (canvases->GetCount() > 0)
            hostCanvas = (*canvases)[0];
        CanvasList::Release(canvases.Get());
    }
    // Leaves before anything has been activated or cloned, so there is nothing to undo.
    if (hostCanvas == nullptr)
        return;
    Managed::Ref<GameObject> templateObject = m_ListTemplate->GetGameObject();
    // The template is inactive between openings; it is switched on so that its copy starts active,
    // and off again near the end.
    templateObject->SetActive(true);
    m_OpenList = CreateOpenList(templateObject.Get());
    m_OpenList->SetName(System::String::New(Texts::kDropdownListName).Get());
    m_OpenList->SetActive(true);
    Managed::Ref<RectTransform> listRect = RectOf(m_OpenList->GetTransform().Get());
    // Placed beside the template with its local layout kept, so the list appears where the
    // template was designed to be.
    listRect->SetParent(m_ListTemplate->GetParent().Get(), false);

    Managed::Ref<DropdownEntry> entryTemplate = m_OpenList->GetComponentInChildrenDefault<DropdownEntry>();
    Managed::Ref<RectTransform> contentRect = RectOf(entryTemplate->GetTransform()->GetParent().Get());
    entryTemplate->GetGameObject()->SetActive(true);
    RectTransform* entryRect = RectOf(entryTemplate->GetTransform().Get());
    // The entry's edges, shifted by its local position, are compared with the content's edges to
    // get the margins around it. If the content spans y -28 to 0 and a 20 high entry spans -10 to
    // 10 at local y -14, then offsetMin.y = -10 + 28 - 14 = 4 and offsetMax.y = 10 - 0 - 14 = -4.
    const Rect contentArea = contentRect->GetRect();
    const Rect entryArea = entryRect->GetRect();
    const Vector3 entryPosition = entryRect->GetLocalPosition();
    const Vector2 offsetMin{entryArea.GetXMin() - contentArea.GetXMin() + entryPosition.x, entryArea.GetYMin() - contentArea.GetYMin() + entryPosition.y};
    const Vector2 offsetMax{entryArea.GetXMax() - contentArea.GetXMax() + entryPosition.x, entryArea.GetYMax() - contentArea.GetYMax() + entryPosition.y};
    const Vector2 entrySize = entryArea.GetSize();

    m_Entries->Clear();
    Managed::Ref<Toggle> previous;
    for (int32_t i = 0; i < ChoiceCount(); ++i)
    {
        Managed::Ref<DropdownEntry> entry = BuildEntry((*GetChoices())[i].Get(), i == m_SelectedIndex, entryTemplate.Get(), m_Entries.Get());
        if (!IsAlive(entry.Get()))
            continue;
        Managed::Ref<Toggle> toggle = entry->m_EntryToggle;
        // The tick is set before the listener is attached; the other way round, merely opening the
        // list could count as a choice and close it.
        toggle->SetIsTicked(i == m_SelectedIndex);
        Managed::Ref<DropdownEntryListener> listener = Managed::New<DropdownEntryListener>();
        listener->dropdown = this;
        listener->toggle = toggle;
        // Found by name and dereferenced at once, so the string has to match the method registered
        // for DropdownEntryListener at the end of the file.
        static const Managed::Method& s_StateChanged = *DropdownEntryListener::StaticClass().FindMethod("StateChanged", 1, Managed::kSearchInstanceOnly);
        Managed::Ref<System::MulticastDelegate> callback =
            System::MulticastDelegate::Create(Events::EventCallbackOf<bool>::StaticClass(), listener.Get(), s_StateChanged);
        toggle->onStateChanged->AddListener(static_cast<Events::EventCallbackOf<bool>*>(callback.Get()));
        // The current choice takes the selection, so key moves begin there.
        if (toggle->GetIsTicked())
            toggle->MakeSelected();
        // Links neighbouring entries both ways, with down and right leading to the next and up and
        // left to the previous. The first entry gets no link back and the last none onward, so the
        // chain does not wrap. The Navigation values are local copies and take effect only through
        // SetNavigation.
        if (previous != nullptr)
        {
            Navigation before = previous->GetNavigation();
            Navigation here = toggle->GetNavigation();
            before.m_Mode = here.m_Mode = NavigationMode::ExplicitTargets;
            before.m_SelectOnDown = before.m_SelectOnRight = toggle;
            here.m_SelectOnUp = here.m_SelectOnLeft = previous;
            previous->SetNavigation(before);
            toggle->SetNavigation(here);
        }
        previous = toggle;
    }

    const int32_t count = m_Entries->GetCount();
    const Vector2 contentSize = contentRect->GetSizeDelta();
    // Bottom margin, all entries, then top margin, which offsetMax.y holds as a negative number.
    // With margins of 4 and three entries of 20 this gives 4 + 60 + 4 = 68.
    contentRect->SetSizeDelta(Vector2{contentSize.x, offsetMin.y + entrySize.y * float(count) - offsetMax.y});
    // A list taller than its content is cut down to it: a 150 high list over 68 of content loses
    // 82. A shorter list keeps its size, and the content extends beyond it.
    const float extra = listRect->GetRect().height - contentRect->GetRect().height;
    if (extra > 0.0f)
    {
        const Vector2 listSize = listRect->GetSizeDelta();
        listRect->SetSizeDelta(Vector2{listSize.x, listSize.y - extra});
    }

    // The corners are read after the resizing, so the test uses the list's final size, and
    // converted to the canvas's local space, where its rectangle is defined. They are read once,
    // so both axes are judged by the position before any flip.
    Managed::Ref<System::Array> corners = System::Array::NewOf<Vector3>(4);
    listRect->GetWorldCornersInto(corners.Get());
    Managed::Ref<Transform> hostTransform = hostCanvas->GetTransform();
    const Rect hostArea = RectOf(hostTransform.Get())->GetRect();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        bool outside = false;
        for (int32_t k = 0; k < 4; ++k)
        {
            const Vector3 local = hostTransform->InverseTransformPoint(corners->At<Vector3>(k));
            const float value = axis == 0 ? local.x : local.y;
            const float low = axis == 0 ? hostArea.GetXMin() : hostArea.GetYMin();
            const float high = axis == 0 ? hostArea.GetXMax() : hostArea.GetYMax();
            // A corner exactly on the edge counts as inside; one corner beyond it is enough to
            // flip the list along that axis.
            if (value < low || value > high)
            {
                outside = true;
                break;
            }
        }
        if (outside)
            RectTransformUtility::MirrorLayoutAlongAxis(listRect.Get(), axis, false, false);
    }

    for (int32_t k = 0; k < count; ++k)
    {
        RectTransform* rect = RectOf((*m_Entries)[k]->GetTransform().Get());
        // Both vertical anchors go to the content's bottom edge, so y below is a distance from
        // that edge; the horizontal anchors stay as designed.
        rect->SetAnchorMin(Vector2{rect->GetAnchorMin().x, 0.0f});
        rect->SetAnchorMax(Vector2{rect->GetAnchorMax().x, 0.0f});
        // Counted from the bottom so that choice 0 comes out on top. With a margin of 4, three
        // entries of 20 and a pivot of 0.5, the first lies at 4 + 40 + 10 = 54 and the last at 4 +
        // 0 + 10 = 14.
        const float y = offsetMin.y + entrySize.y * float(count - 1 - k) + entrySize.y * rect->GetPivot().y;
        rect->SetAnchoredPosition(Vector2{rect->GetAnchoredPosition().x, y});
        rect->SetSizeDelta(Vector2{rect->GetSizeDelta().x, entrySize.y});
    }

    FadeListFrom(kFadeSeconds, 0.0f, 1.0f);
    templateObject->SetActive(false);
    // The copied entry served only as a pattern. It is hidden, not destroyed, because
    // OnEntryChosen counts on it still being a child of the content.
    entryTemplate->GetGameObject()->SetActive(false);
    // Must follow the creation of the list, whose canvas supplies the shield's sorting values.
    m_ClickShield = CreateClickShield(hostCanvas.Get());
}

// Clones the pattern entry, puts it under the same content parent, fills it from the choice and
// appends it to entries. It leaves the toggle unticked; Open ticks the current one afterwards.
Managed::Ref<DropdownEntry> Dropdown::BuildEntry(Choice* choice, bool, DropdownEntry* entryTemplate, EntryList* entries)
{
    Managed::Ref<DropdownEntry> entry = CreateEntry(entryTemplate);
    entry->GetTransform()->SetParent(entryTemplate->GetTransform()->GetParent().Get(), false);
    entry->GetGameObject()->SetActive(true);
    // The number is the count before this entry is added, so names start at 0 and match the choice
    // index.
    core::string name = Texts::kDropdownEntryPrefix + std::to_string(entries->GetCount());
    if (choice->m_Label != nullptr)
        name += Texts::kDropdownEntrySeparator + System::String::ToUTF8(choice->m_Label.Get());
    entry->GetGameObject()->SetName(System::String::New(name).Get());
    if (entry->m_EntryToggle != nullptr)
        entry->m_EntryToggle->SetIsTicked(false);
    if (IsAlive(entry->m_Label.Get()))
        entry->m_Label->SetShownText(choice->m_Label.Get());
    if (IsAlive(entry->m_Icon.Get()))
    {
        entry->m_Icon->SetSourceSprite(choice->GetIcon());
        entry->m_Icon->SetEnabled(entry->m_Icon->GetSourceSprite() != nullptr);
    }
    entries->Add(entry);
    return entry;
}

// Covers the whole host canvas just below the list, so a press outside the list lands on this
// button and closes it instead of reaching the control underneath.
Managed::Ref<GameObject> Dropdown::CreateClickShield(Canvas* hostCanvas)
{
    Managed::Ref<GameObject> shield = Managed::New<GameObject>();
    shield->ConstructNamed(System::String::New(Texts::kDropdownShieldName).Get());
    Managed::Ref<RectTransform> rect = shield->AddComponentOfType<RectTransform>();
    rect->SetParent(hostCanvas->GetTransform().Get(), false);
    // Anchors at opposite corners with a zero size delta make the shield follow the canvas's size.
    rect->SetAnchorMin(Vector2{0.0f, 0.0f});
    rect->SetAnchorMax(Vector2{1.0f, 1.0f});
    rect->SetSizeDelta(Vector2{0.0f, 0.0f});
    Managed::Ref<Canvas> canvas = shield->AddComponentOfType<Canvas>();
    canvas->SetOverrideSorting(true);
    Managed::Ref<Canvas> listCanvas = m_OpenList->GetComponent<Canvas>();
    canvas->SetSortingLayerID(listCanvas->GetSortingLayerID());
    // One step under the list, 29999 against 30000, in the same sorting layer. An equal or higher
    // order could put the shield in front of the entries.
    canvas->SetSortingOrder(listCanvas->GetSortingOrder() - 1);
    shield->AddComponentOfType<GraphicRaycaster>();
    // Fully transparent, but present as the graphic for the raycaster to hit.
    shield->AddComponentOfType<Image>()->SetTintColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    Managed::Ref<Button> button = shield->AddComponentOfType<Button>();
    static const Managed::Method& s_Close = *Dropdown::StaticClass().FindMethod("Close", 0, Managed::kSearchInstanceOnly);
    Managed::Ref<System::MulticastDelegate> close = System::MulticastDelegate::Create(Events::EventCallback::StaticClass(), this, s_Close);
    button->GetOnClick()->AddListener(static_cast<Events::EventCallback*>(close.Get()));
    return shield;
}

void Dropdown::DestroyClickShield(GameObject* shield)
{
    VornaEngine::Object::DestroyWithoutDelay(shield);
}

Managed::Ref<GameObject> Dropdown::CreateOpenList(GameObject* listTemplate)
{
    return VornaEngine::Object::CloneTyped<GameObject>(listTemplate);
}

void Dropdown::DestroyOpenList(GameObject* list)
{
    VornaEngine::Object::DestroyWithoutDelay(list);
}

// Clones the entry's whole object, children included, and returns the component on the copy.
// BuildEntry uses the result without a check, so an override must not return null.
Managed::Ref<DropdownEntry> Dropdown::CreateEntry(DropdownEntry* entryTemplate)
{
    Managed::Ref<GameObject> copy = VornaEngine::Object::CloneTyped<GameObject>(entryTemplate->GetGameObject().Get());
    return copy->GetComponent<DropdownEntry>();
}

// Starts from the alpha the list has now, so closing it halfway through its fade-in continues from
// there without a jump to full opacity.
void Dropdown::FadeList(float duration, float target)
{
    Managed::Ref<CanvasGroup> group = m_OpenList->GetComponent<CanvasGroup>();
    FadeListFrom(duration, group->GetAlpha(), target);
}

void Dropdown::FadeListFrom(float duration, float start, float target)
{
    // Nothing to animate, for example when the list is closed while its alpha is still 0.
    if (target == start)
        return;
    FloatTween tween;
    tween.m_FromValue = start;
    tween.m_ToValue = target;
    tween.m_Length = duration;
    // Runs on unscaled time like the wait in DestroyListAfterDelay, so a game paused through its
    // time scale still fades and removes the list.
    tween.m_UnscaledTime = true;
    static const Managed::Method& s_SetAlpha = *Dropdown::StaticClass().FindMethod("SetListAlpha", 1, Managed::kSearchInstanceOnly);
    Managed::Ref<System::MulticastDelegate> setter = System::MulticastDelegate::Create(Events::EventCallbackOf<float>::StaticClass(), this, s_SetAlpha);
    tween.AddValueListener(static_cast<Events::EventCallbackOf<float>*>(setter.Get()));
    m_ListFadeRunner->BeginTween(std::move(tween));
}

// Called by the tween, which may still be running when the list has been destroyed.
void Dropdown::SetListAlpha(float alpha)
{
    if (IsAlive(m_OpenList.Get()))
        m_OpenList->GetComponent<CanvasGroup>()->SetAlpha(alpha);
}

// Also runs when nothing is open; it then only moves the selection to the drop-down.
void Dropdown::Close()
{
    if (IsAlive(m_OpenList.Get()))
    {
        // The fade and the delay before destruction use the same duration, so the list goes away
        // as it becomes invisible.
        FadeList(kFadeSeconds, 0.0f);
        if (IsOperating())
            StartCoroutineFromEnumerator(Managed::Ref<System::Object>(DestroyListAfterDelay(kFadeSeconds)).Get());
        else
        {
            // No routine can run on a drop-down that is not operating: a list kept for it would
            // stay, faded, and refuse every later Open.
            for (int32_t i = 0; i < m_Entries->GetCount(); ++i)
                if ((*m_Entries)[i] != nullptr)
                    DestroyEntry((*m_Entries)[i].Get());
            m_Entries->Clear();
            DestroyOpenList(m_OpenList.Get());
            m_OpenList = nullptr;
        }
    }
    // The shield goes at once, not after the fade, so the rest of the UI takes clicks again while
    // the list is still fading.
    if (IsAlive(m_ClickShield.Get()))
        DestroyClickShield(m_ClickShield.Get());
    m_ClickShield = nullptr;
    // The selection was on an entry that is about to disappear; taking it back lets key navigation
    // go on from the drop-down.
    MakeSelected();
}

// Clears m_OpenList only after the wait, and from then on Open is allowed again. The list is
// tested after the wait because it may have been destroyed in the meantime.
Managed::Enumerator Dropdown::DestroyListAfterDelay(float delay)
{
    co_yield Managed::New<RealtimeWait>(delay);
    // DestroyEntry does nothing in this class and is a hook for subclasses that supply their own
    // entries; it runs before the list object goes.
    for (int32_t i = 0; i < m_Entries->GetCount(); ++i)
        if ((*m_Entries)[i] != nullptr)
            DestroyEntry((*m_Entries)[i].Get());
    m_Entries->Clear();
    if (IsAlive(m_OpenList.Get()))
        DestroyOpenList(m_OpenList.Get());
    m_OpenList = nullptr;
}

// Derives the choice from the toggle's place among its siblings. Choosing the current entry again
// closes the list without a selection event in play mode, since SetSelectedIndex ignores an
// unchanged index.
void Dropdown::OnEntryChosen(Toggle* toggle)
{
    // Clicking the entry already chosen unticks it; it is ticked again so the fading list still
    // marks the current choice.
    if (!toggle->GetIsTicked())
        toggle->SetIsTicked(true);
    Managed::Ref<Transform> own = toggle->GetTransform();
    Managed::Ref<Transform> parent = own->GetParent();
    int32_t position = -1;
    if (IsAlive(parent.Get()))
        for (int32_t i = 0; i < parent->GetChildCount(); ++i)
            if (VornaEngine::Object::OperatorEquals(parent->GetChild(i).Get(), own.Get()))
            {
                position = i;
                break;
            }
    // Child 0 is the hidden pattern entry, so choice i is child i + 1 and child 3 means index 2.
    // Neither -1 for not found nor 0 for the pattern is a choice. Another child placed ahead of
    // the entries would shift this mapping.
    if (position < 1)
        return;
    SetSelectedIndex(position - 1);
    Close();
}

void Dropdown::HandleClick(PointerEventRecord*)
{
    Open();
}

void Dropdown::HandleSubmit(SelectionEventData*)
{
    Open();
}

void Dropdown::HandleCancel(SelectionEventData*)
{
    Close();
}

// Creates the runner that FadeListFrom uses without a check, switches off a caption image that has
// no sprite, and hides the template, which is shown only while it is being checked or copied.
void Dropdown::Awake()
{
    m_ListFadeRunner = Managed::New<FadeRunner>();
    m_ListFadeRunner->BindHost(this);
    if (IsAlive(m_CaptionIcon.Get()))
        m_CaptionIcon->SetEnabled(m_CaptionIcon->GetSourceSprite() != nullptr);
    if (IsAlive(m_ListTemplate.Get()))
        m_ListTemplate->GetGameObject()->SetActive(false);
}
}

using namespace VornaEngine::UI;

// The quoted names are what managed code sees and are separate from the C++ names, so the two can
// differ, as get_label and GetLabel do.
VORNA_CLASS_BEGIN(Choice, "", "Choice", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(Dropdown);
    VORNA_FIELD(m_Label).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_Icon).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWithLabel);
    VORNA_CONSTRUCTOR(ConstructWithIcon);
    VORNA_NAMED_METHOD("get_label", GetLabel);
    VORNA_NAMED_METHOD("set_label", SetLabel);
    VORNA_NAMED_METHOD("get_icon", GetIcon);
    VORNA_NAMED_METHOD("set_icon", SetIcon);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ChoiceList, "", "ChoiceList", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(Dropdown);
    VORNA_FIELD(m_List).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_list", GetList);
    VORNA_NAMED_METHOD("set_list", SetList);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DropdownSelectionEvent, "", "DropdownSelectionEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(Dropdown);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DropdownEntry, "", "DropdownEntry", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(Dropdown);
    VORNA_IMPLEMENTS(PointerEnterReceiver);
    VORNA_IMPLEMENTS(CancelReceiver);
    VORNA_FIELD(m_Label).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_Icon).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_EntryRect).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_EntryToggle).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_METHOD("get_label", GetLabel);
    VORNA_NAMED_METHOD("set_label", SetLabel);
    VORNA_NAMED_METHOD("get_icon", GetIcon);
    VORNA_NAMED_METHOD("set_icon", SetIcon);
    VORNA_NAMED_METHOD("get_entryRect", GetEntryRect);
    VORNA_NAMED_METHOD("set_entryRect", SetEntryRect);
    VORNA_NAMED_METHOD("get_entryToggle", GetEntryToggle);
    VORNA_NAMED_METHOD("set_entryToggle", SetEntryToggle);
    VORNA_METHOD(HandlePointerEnter).Virtual();
    VORNA_METHOD(HandleCancel).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DropdownEntryListener, "VornaEngine.UI", "DropdownEntryListener", GetUIAssembly, Managed::kClassSealed)
    VORNA_FIELD(dropdown);
    VORNA_FIELD(toggle);
    // StateChanged must stay registered under this name with one parameter, because Open looks it
    // up that way.
    VORNA_METHOD(StateChanged);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Dropdown, "VornaEngine.UI", "Dropdown", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kDropdownMenu, 35);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_IMPLEMENTS(CancelReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(m_ListTemplate).Attribute<SerializeField>();
    VORNA_FIELD(m_CaptionLabel).Attribute<SerializeField>();
    VORNA_FIELD(m_CaptionIcon).Attribute<SerializeField>();
    VORNA_FIELD(m_EntryLabel).Attribute<SerializeField>();
    VORNA_FIELD(m_EntryIcon).Attribute<SerializeField>();
    VORNA_FIELD(m_SelectedIndex).Attribute<SerializeField>();
    VORNA_FIELD(m_Choices).Attribute<SerializeField>();
    VORNA_FIELD(m_OnSelectionChanged).Attribute<SerializeField>();
    // From here to m_TemplateReady the fields are state of the running drop-down and carry no
    // SerializeField, unlike the settings above them.
    VORNA_FIELD(m_OpenList);
    VORNA_FIELD(m_ClickShield);
    VORNA_FIELD(m_Entries);
    VORNA_FIELD(m_ListFadeRunner);
    VORNA_FIELD(m_TemplateReady);
    VORNA_STATIC_FIELD(s_EmptyChoice);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_listTemplate", GetListTemplate);
    VORNA_NAMED_METHOD("set_listTemplate", SetListTemplate);
    VORNA_NAMED_METHOD("get_captionLabel", GetCaptionLabel);
    VORNA_NAMED_METHOD("set_captionLabel", SetCaptionLabel);
    VORNA_NAMED_METHOD("get_captionIcon", GetCaptionIcon);
    VORNA_NAMED_METHOD("set_captionIcon", SetCaptionIcon);
    VORNA_NAMED_METHOD("get_entryLabel", GetEntryLabel);
    VORNA_NAMED_METHOD("set_entryLabel", SetEntryLabel);
    VORNA_NAMED_METHOD("get_entryIcon", GetEntryIcon);
    VORNA_NAMED_METHOD("set_entryIcon", SetEntryIcon);
    VORNA_NAMED_METHOD("get_choices", GetChoices);
    VORNA_NAMED_METHOD("set_choices", SetChoices);
    VORNA_NAMED_METHOD("get_onSelectionChanged", GetOnSelectionChanged);
    VORNA_NAMED_METHOD("set_onSelectionChanged", SetOnSelectionChanged);
    VORNA_NAMED_METHOD("get_selectedIndex", GetSelectedIndex);
    VORNA_NAMED_METHOD("set_selectedIndex", SetSelectedIndex);
    VORNA_METHOD(RefreshCaption);
    VORNA_NAMED_METHOD("AppendChoices", AppendChoices);
    // Labels and icons share the managed name AppendChoices with the choice list version; the
    // parameter type tells the three apart.
    VORNA_NAMED_METHOD("AppendChoices", AppendLabels);
    VORNA_NAMED_METHOD("AppendChoices", AppendIcons);
    VORNA_METHOD(RemoveAllChoices);
    VORNA_METHOD(PrepareTemplate);
    VORNA_METHOD(Open);
    // CreateClickShield finds this entry by name to build the shield's click callback, so removing
    // or renaming it breaks closing by an outside click.
    VORNA_METHOD(Close);
    VORNA_METHOD(BuildEntry);
    VORNA_METHOD(OnEntryChosen);
    VORNA_METHOD(DestroyListAfterDelay);
    VORNA_METHOD(CreateClickShield).Virtual();
    VORNA_METHOD(DestroyClickShield).Virtual();
    VORNA_METHOD(CreateOpenList).Virtual();
    VORNA_METHOD(DestroyOpenList).Virtual();
    VORNA_METHOD(CreateEntry).Virtual();
    VORNA_METHOD(DestroyEntry).Virtual();
    VORNA_NAMED_METHOD("FadeList", FadeList);
    // The second FadeList overload, told apart by its three parameters.
    VORNA_NAMED_METHOD("FadeList", FadeListFrom);
    // Looked up by name in FadeListFrom as the tween's value callback.
    VORNA_METHOD(SetListAlpha);
    // A template has no single managed form, so each component type that PrepareTemplate asks for
    // is registered separately under one name.
    VORNA_NAMED_METHOD("EnsureComponent", EnsureComponent<VornaEngine::Canvas>);
    VORNA_NAMED_METHOD("EnsureComponent", EnsureComponent<GraphicRaycaster>);
    VORNA_NAMED_METHOD("EnsureComponent", EnsureComponent<VornaEngine::CanvasGroup>);
    VORNA_METHOD(HandleClick).Virtual();
    VORNA_METHOD(HandleSubmit).Virtual();
    VORNA_METHOD(HandleCancel).Virtual();
    VORNA_METHOD(RunRebuildStage);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(Awake).Override();
VORNA_CLASS_END
