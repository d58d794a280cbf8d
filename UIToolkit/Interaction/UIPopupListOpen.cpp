// UIPopupList's opened list: building it under the control's panel, placing it below or above the
// control inside the panel's view, the highlight and its follow task, the open and close
// animations, the selection watch, and the input handlers that open, drive and close it.
#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/Interaction/UIPlaySound.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenColor.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"

using Managed::Ref;
using System::String;
using VornaEngine::Color;
using VornaEngine::GameObject;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace uipopuplistopen
{
constexpr const char* kListObjectName = "Drop-down List";
constexpr const char* kCloseIfUnselected = "CloseIfUnselected";
constexpr const char* kUpdateTweenPosition = "UpdateTweenPosition";
constexpr const char* kNoSelectionError = "Popup list: nothing could be selected, so the list was not opened";
constexpr float kAnimationSeconds = 0.15f;
constexpr float kHighlightSeconds = 0.1f;
constexpr int32_t kEaseOut = 2;
constexpr int32_t kOwnPanelDepth = 1000000;
constexpr int32_t kKeyUpArrow = 273;
constexpr int32_t kKeyDownArrow = 274;
constexpr int32_t kRightMouseTouch = -2;

Ref<String> Name(const char* text)
{
    return String::New(text);
}

// Nearest whole number, halves to even.
float RoundEven(float value)
{
    // The result follows the current floating-point rounding mode. In the default mode 2.5 gives
    // 2, 3.5 gives 4 and -2.5 gives -2, so sizes and positions built from it land on whole units.
    return std::nearbyint(value);
}

// The popup's handler as a delegate of the listener's callback type, added to its callbacks.
template<class D>
Ref<D> WithHandler(D* existing, UIPopupList* popup, const char* method)
{
    // The method must be one that FindMethod finds on UIPopupList, because the result is
    // dereferenced directly. Combining with the existing delegate keeps handlers that were already
    // on the listener.
    Ref<System::MulticastDelegate> call = System::MulticastDelegate::Create(D::StaticClass(), popup, *UIPopupList::StaticClass().FindMethod(method));
    return Managed::As<D>(System::MulticastDelegate::Combine(existing, call.Get()).Get());
}
}

using namespace uipopuplistopen;

void UIPopupList::OnClick()
{
    // Show stores the frame in which it opened the list. A double click or a script may open it in
    // the same frame in which the click arrives, and without this test that click would go on to
    // pick the highlighted item.
    if (openFrame == VornaEngine::Time::GetFrameCount())
        return;
    if (!Object::OperatorBool(listObject.Get()))
    {
        // With these two triggers a plain click does not open the list, yet once it is open a
        // click still reaches the branch below and picks the highlighted item.
        if (openTrigger == DoubleClick || openTrigger == Manual)
            return;
        if (openTrigger == RightClick && UICamera::currentTouchID != kRightMouseTouch)
            return;
        Show();
    }
    else if (Object::OperatorBool(highlightedLabel.Get()))
    {
        OnItemPress(highlightedLabel->GetGameObject().Get(), true);
    }
}

void UIPopupList::OnDoubleClick()
{
    if (openTrigger == DoubleClick)
        Show();
}

void UIPopupList::OnItemHover(GameObject* item, bool hovered)
{
    if (hovered && item != nullptr)
        Highlight(item->GetComponent<UILabel>().Get(), false);
}

// Ends a choice: the highlight jumps to the item, the item's text becomes the value, the click
// sounds play and the list closes. OnClick calls it too, with the highlighted label's object, so
// mouse picks and clicks on the control share one path.
void UIPopupList::OnItemPress(GameObject* item, bool pressed)
{
    if (!pressed || item == nullptr)
        return;
    Highlight(item->GetComponent<UILabel>().Get(), true);
    Ref<UIEventListener> listener = item->GetComponent<UIEventListener>();
    // Show put the raw item text in the listener's parameter, so the value stays the untranslated
    // text even when the label shows a translation. An object with no listener passes null, which
    // is stored without notifying.
    SetValue(Object::OperatorBool(listener.Get()) ? Managed::As<String>(listener->parameter.Get()) : nullptr);
    Ref<System::Array> sounds = GetGameObject()->GetComponentsArray<UIPlaySound>();
    for (int32_t i = 0; i < sounds->GetLength(); ++i)
    {
        UIPlaySound* sound = sounds->At<Ref<UIPlaySound>>(i).Get();
        if (sound->trigger == UIPlaySound::Click)
            XeloTools::PlayClip(sound->audioClip.Get(), sound->volume, 1.0f);
    }
    // Closing comes last, so the value is set while the labels and the list object still exist.
    CloseSelf();
}

void UIPopupList::OnNavigate(int32_t key)
{
    // Keys are ignored unless this control is the current one, since labels and highlightedLabel
    // describe a list only while it is open.
    if (!GetEnabled() || current.Get() != this)
        return;
    // A label that is not found gives -1, which is raised to 0, so Down then goes to index 1.
    // There is no wrap-around: with three labels, Down at index 2 and Up at index 0 change
    // nothing.
    const int32_t index = std::max(labels->IndexOf(highlightedLabel.Get()), 0);
    if (key == kKeyDownArrow && index + 1 < labels->size)
        Highlight((*labels)[index + 1].Get(), false);
    else if (key == kKeyUpArrow && index - 1 >= 0)
        Highlight((*labels)[index - 1].Get(), false);
}

void UIPopupList::OnKey(int32_t key)
{
    if (!GetEnabled() || current.Get() != this || !Object::OperatorBool(UICamera::current.Get()))
        return;
    // Both cancel keys take the same path as losing the selection, which ends in CloseSelf.
    if (key == UICamera::current->cancelKey0 || key == UICamera::current->cancelKey1)
        OnSelect(false);
}

void UIPopupList::OnSelect(bool selected)
{
    if (!selected)
        CloseSelf();
}

void UIPopupList::OnDisable()
{
    CloseSelf();
}

void UIPopupList::Close()
{
    if (!current)
        return;
    current->CloseSelf();
    // CloseSelf returns early when no list object exists and then leaves current set, so it is
    // cleared here as well.
    current = nullptr;
}

// Moves the highlight sprite to a label, either at once or with a short tween. While the tween
// runs, UpdateTweenPosition keeps correcting its target, because the label itself may still be
// sliding into place.
void UIPopupList::Highlight(UILabel* label, bool instant)
{
    if (!Object::OperatorBool(highlight.Get()))
        return;
    // Stored before the sprite check, so that picking and key navigation know the label even when
    // the highlight has no sprite data to place.
    highlightedLabel = label;
    if (!highlight->GetHasSpriteInfo())
        return;
    const Vector3 position = GetHighlightPosition();
    if (instant || !animated)
    {
        highlight->GetTransform()->SetLocalPosition(position);
        return;
    }
    Ref<TweenPosition> tween = TweenPosition::Begin(highlight->GetGameObject().Get(), kHighlightSeconds, position);
    if (tween)
        tween->easing = kEaseOut;
    // The flag keeps a single follow task running. Moving quickly over several items restarts the
    // tween, but the running task picks up the new label through highlightedLabel.
    if (!tweening)
    {
        tweening = true;
        StartCoroutineByName(Name(kUpdateTweenPosition).Get());
    }
}

Vector3 UIPopupList::GetHighlightPosition()
{
    if (!Object::OperatorBool(highlightedLabel.Get()) || !Object::OperatorBool(highlight.Get()))
        return Vector3{};
    Ref<UISpriteInfo> info = highlight->GetAtlasSprite();
    if (!info)
        return Vector3{};
    const float pixelSize = atlas->GetPixelSize();
    const Vector3 position = highlightedLabel->GetTransform()->GetLocalPosition();
    // Shifts the sprite out by its left and top insets so that its border surrounds the text. For
    // a label at (10, -4, -1) with insets 3 and 2 and pixel size 1, the result is (7, -2, 0); the
    // extra 1 in z undoes the label's -1.
    return Vector3{position.x - float(info->insetLeft) * pixelSize, position.y + float(info->insetTop) * pixelSize, position.z + 1.0f};
}

// Runs beside the highlight's tween and rewrites its end point on each step until the tween is
// disabled or gone. Both exits clear tweening; left set, it would keep Highlight from starting the
// task again.
Managed::Enumerator UIPopupList::UpdateTweenPosition()
{
    if (!Object::OperatorBool(highlight.Get()) || !Object::OperatorBool(highlightedLabel.Get()))
    {
        tweening = false;
        co_return;
    }
    Ref<TweenPosition> tween = highlight->GetComponent<TweenPosition>();
    while (Object::OperatorBool(tween.Get()) && tween->GetEnabled())
    {
        tween->to = GetHighlightPosition();
        co_yield nullptr;
    }
    tweening = false;
}

void UIPopupList::AnimateColor(UIWidget* widget)
{
    // The full colour is read before alpha is zeroed, since it is the colour the tween must return
    // to.
    const Color color = widget->GetColor();
    widget->SetColor(Color{color.r, color.g, color.b, 0.0f});
    if (Ref<TweenColor> tween = TweenColor::Begin(widget->GetGameObject().Get(), kAnimationSeconds, color))
        tween->easing = kEaseOut;
}

// Slides a widget from a shared starting line to the place it already has, so the final layout
// must be complete before the call. The start is y 0, the list's top, when opening below, and the
// given bottom when opening above.
void UIPopupList::AnimatePosition(UIWidget* widget, bool placeAbove, float bottom)
{
    Ref<Transform> transform = widget->GetTransform();
    const Vector3 target = transform->GetLocalPosition();
    transform->SetLocalPosition(Vector3{target.x, placeAbove ? bottom : 0.0f, target.z});
    if (Ref<TweenPosition> tween = TweenPosition::Begin(widget->GetGameObject().Get(), kAnimationSeconds, target))
        tween->easing = kEaseOut;
}

// Unfolds the background from the height of one row to its full height. With a line height of 20,
// a border of 6 and a full height of 88, it starts at 32, a y scale of about 0.36.
void UIPopupList::AnimateScale(UIWidget* widget, bool placeAbove, float)
{
    Ref<GameObject> object = widget->GetGameObject();
    Ref<Transform> transform = widget->GetTransform();
    const float lineHeight = float(GetActiveFontSize()) * GetActiveFontScale();
    const float startHeight = lineHeight + 2.0f * bgBorder;
    transform->SetLocalScale(Vector3{1.0f, startHeight / float(widget->GetHeight()), 1.0f});
    if (Ref<TweenScale> tween = TweenScale::Begin(object.Get(), kAnimationSeconds, Vector3{1.0f, 1.0f, 1.0f}))
        tween->easing = kEaseOut;
    if (!placeAbove)
        return;
    const Vector3 target = transform->GetLocalPosition();
    // The pivot is the top left, so scaling alone would keep the top edge fixed. Opening above,
    // the bottom must stay put instead: a top at 6 with height 88 starts at 6 - 88 + 32 = -50, and
    // -50 - 32 gives the same bottom, -82, as 6 - 88.
    transform->SetLocalPosition(Vector3{target.x, target.y - float(widget->GetHeight()) + startHeight, target.z});
    if (Ref<TweenPosition> tween = TweenPosition::Begin(object.Get(), kAnimationSeconds, target))
        tween->easing = kEaseOut;
}

void UIPopupList::Animate(UIWidget* widget, bool placeAbove, float bottom)
{
    AnimateColor(widget);
    AnimatePosition(widget, placeAbove, bottom);
}

// Watches the event camera's selected object and closes the list once it differs from the one
// recorded at opening. The first yield puts off the first comparison. Show starts it, and
// CloseSelf stops it by name.
Managed::Enumerator UIPopupList::CloseIfUnselected()
{
    co_yield nullptr;
    while (UICamera::GetSelectedObject().Get() == selectionAtOpen.Get())
        co_yield nullptr;
    CloseSelf();
}

void UIPopupList::CloseSelf()
{
    // Only the control that owns the open list gets past this test, so disabling or deselecting
    // another popup list leaves the open one alone.
    if (!Object::OperatorBool(listObject.Get()) || current.Get() != this)
        return;
    StopCoroutine(Name(kCloseIfUnselected).Get());
    selectionAtOpen = nullptr;
    labels->Clear();
    if (animated)
    {
        // Destruction is delayed by the same 0.15 seconds as the fade, so the widgets last until
        // their alpha has reached zero.
        Ref<System::Array> widgets = listObject->GetComponentsArrayRecursive<UIWidget>(false);
        for (int32_t i = 0; i < widgets->GetLength(); ++i)
        {
            UIWidget* widget = widgets->At<Ref<UIWidget>>(i).Get();
            const Color color = widget->GetColor();
            if (Ref<TweenColor> tween = TweenColor::Begin(widget->GetGameObject().Get(), kAnimationSeconds, Color{color.r, color.g, color.b, 0.0f}))
                tween->easing = kEaseOut;
        }
        // Items cannot be picked while the list fades.
        Ref<System::Array> colliders = listObject->GetComponentsArrayRecursive<VornaEngine::Collider>(true);
        for (int32_t i = 0; i < colliders->GetLength(); ++i)
            colliders->At<Ref<VornaEngine::Collider>>(i)->SetEnabled(false);
        Object::Destroy(listObject.Get(), kAnimationSeconds);
        fadeOutComplete = VornaEngine::Time::GetUnscaledTime() + std::max(kHighlightSeconds, kAnimationSeconds);
    }
    else
    {
        Object::DestroyWithoutDelay(listObject.Get());
        fadeOutComplete = VornaEngine::Time::GetUnscaledTime() + kHighlightSeconds;
    }
    background = nullptr;
    highlight = nullptr;
    current = nullptr;
    // Cleared at once, although an animated list object lives on until its fade ends. Show tests
    // this reference, so a new list can be opened while the old one is still fading.
    listObject = nullptr;
}

// Builds the list in a fixed order: record the selection, create the root under the panel, add
// background, highlight and labels, size everything from the measured text, start the animations,
// then move the root into place. Later steps read sizes and positions set by earlier ones, so the
// order matters.
void UIPopupList::Show()
{
    if (!GetEnabled() || !XeloTools::GetActive(GetGameObject().Get()) || Object::OperatorBool(listObject.Get()) ||
        !Object::OperatorBool(atlas.Get()) || !GetIsValid() || items->size == 0)
    {
        OnSelect(false);
        return;
    }
    labels->Clear();
    StopCoroutine(Name(kCloseIfUnselected).Get());

    Ref<GameObject> self = GetGameObject();
    Ref<GameObject> hovered = UICamera::GetHoveredObject();
    UICamera::SetSelectedObject(Object::OperatorBool(hovered.Get()) ? hovered.Get() : self.Get());
    // Read back after the assignment, because CloseIfUnselected compares against what the event
    // camera really holds. If it holds nothing there is no selection to watch, so no list is
    // created.
    selectionAtOpen = UICamera::GetSelectedObject();
    source = selectionAtOpen;
    if (!Object::OperatorBool(selectionAtOpen.Get()))
    {
        VornaEngine::Debug::LogErrorMessageWithContext(Name(kNoSelectionError).Get(), this);
        return;
    }
    openFrame = VornaEngine::Time::GetFrameCount();

    // The panel is looked up once and kept for later openings; the search runs again only if the
    // reference no longer points to a live object.
    if (!Object::OperatorBool(panel.Get()))
    {
        panel = XeloTools::FindComponentUpwardFromTransform<UIPanel>(GetTransform().Get());
        if (!Object::OperatorBool(panel.Get()))
            return;
    }

    Ref<GameObject> list = XeloTools::NewGameObject(Name(kListObjectName).Get());
    listObject = list;
    list->SetLayer(self->GetLayer());
    if (ownPanel)
    {
        // The kinematic body follows the kind of collider on the control, 3D or 2D. A control with
        // neither gets no body.
        if (Object::OperatorBool(GetComponent<VornaEngine::Collider>().Get()))
        {
            if (Ref<VornaEngine::Rigidbody> body = list->AddComponentOfType<VornaEngine::Rigidbody>())
                body->SetIsKinematic(true);
        }
        else if (Object::OperatorBool(GetComponent<VornaEngine::Collider2D>().Get()))
        {
            if (Ref<VornaEngine::Rigidbody2D> body = list->AddComponentOfType<VornaEngine::Rigidbody2D>())
                body->SetIsKinematic(true);
        }
        list->AddComponentOfType<UIPanel>()->SetDepth(kOwnPanelDepth);
    }
    current = this;
    Ref<Transform> panelTransform = panel->GetTransform();
    Ref<Transform> listTransform = list->GetTransform();
    // From here on the root's local position is in the panel's space, the same space as the bounds
    // computed below.
    listTransform->SetParent(panelTransform.Get(), true);

    Vector3 min;
    Vector3 max;
    // A manual list opened from another object has no useful control bounds, so it is anchored at
    // the last event position. Min and max are then the same point, and the width comes from the
    // labels alone.
    if (openTrigger == Manual && selectionAtOpen.Get() != self.Get())
    {
        const Vector2 screen = UICamera::GetLastEventPosition();
        Vector3 point{screen.x, screen.y, 0.0f};
        if (Ref<VornaEngine::Camera> camera = panel->GetLayerCamera(); Object::OperatorBool(camera.Get()))
            point = panelTransform->InverseTransformPoint(camera->ScreenToWorldPoint(point));
        min = max = point;
    }
    else
    {
        Ref<UIWidget> own = GetComponent<UIWidget>();
        const bool ownEnabled = Object::OperatorBool(own.Get()) && own->GetEnabled();
        const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsFull(panelTransform.Get(), GetTransform().Get(), false, !ownEnabled);
        min = bounds.GetMin();
        max = bounds.GetMax();
    }
    // The root starts at the control's lower left corner. Its world position is kept in start,
    // because the automatic placement test needs this anchor.
    listTransform->SetLocalPosition(min);
    const Vector3 start = listTransform->GetPosition();

    StartCoroutineByName(Name(kCloseIfUnselected).Get());
    listTransform->SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
    listTransform->SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});

    // Inside its own panel the list can start at depth 0; sharing the control's panel, it must
    // start above the widgets already there. Highlight and labels follow at 1 and 2 above the
    // background.
    const int32_t depth = ownPanel ? 0 : XeloTools::NextDepthAbove(panel->GetGameObject().Get());
    background = XeloTools::AddSpriteChild(list.Get(), atlas.Get(), backgroundSprite.Get(), depth);
    background->SetPivot(UIWidget::Pivot::TopLeft);
    background->SetColor(backgroundColor);
    const VornaEngine::Vector4 border = background->GetBorderInsets();
    const float bl = border.x;
    const float bb = border.y;
    // Kept in a field because AnimateScale needs the bottom border for its starting height.
    bgBorder = bb;
    background->GetTransform()->SetLocalPosition(Vector3{0.0f, bb, 0.0f});

    highlight = XeloTools::AddSpriteChild(list.Get(), atlas.Get(), highlightSprite.Get(), depth + 1);
    highlight->SetPivot(UIWidget::Pivot::TopLeft);
    highlight->SetColor(highlightColor);
    Ref<UISpriteInfo> highlightInfo = highlight->GetAtlasSprite();
    if (!highlightInfo)
        return;
    const float pixelSize = atlas->GetPixelSize();
    const float hl = float(highlightInfo->insetLeft);
    const float ht = float(highlightInfo->insetTop);
    const float lineHeight = float(GetActiveFontSize()) * GetActiveFontScale();

    float x = 0.0f;
    // y is the top of the next row and runs downwards. With padding 4, line height 20 and three
    // items, the rows start at -4, -28 and -52, and y ends at -76, one padding below the last row.
    float y = -padding.y;
    // A selected text that is no longer among the items is dropped by writing the field directly,
    // so no change callbacks run. The first item then gets the highlight.
    if (IndexOfItem(selectedItem.Get()) < 0)
        selectedItem = nullptr;
    for (int32_t i = 0; i < items->size; ++i)
    {
        String* item = (*items)[i].Get();
        Ref<UILabel> label = XeloTools::AddWidgetChild<UILabel>(list.Get(), depth + 2);
        label->GetGameObject()->SetName(String::New(std::to_string(i).c_str()).Get());
        label->SetPivot(UIWidget::Pivot::TopLeft);
        label->SetBitmapFont(bitmapFont.Get());
        if (Object::OperatorBool(trueTypeFont.Get()))
            label->SetEffectiveDynamicFont(trueTypeFont.Get());
        label->SetFontSize(fontSize);
        if (label->GetFontStyle() != fontStyle)
            label->SetFontStyle(fontStyle);
        label->SetText(localizeItems ? Localization::Get(item).Get() : item);
        label->SetColor(textColor);
        label->GetTransform()->SetLocalPosition(Vector3{bl + padding.x - label->GetPivotOffset().x, y, -1.0f});
        // The label grows freely here so that GetPrintedSize returns the natural text width. The
        // widest one decides the column, and the labels are switched to a fixed width afterwards.
        label->SetOverflowMethod(UILabel::GrowBoth);
        label->SetAlignment(alignment);
        y -= lineHeight + padding.y;
        x = std::max(x, label->GetPrintedSize().x);

        Ref<UIEventListener> listener = UIEventListener::ForObject(label->GetGameObject().Get());
        listener->onHover = WithHandler(listener->onHover.Get(), this, "OnItemHover");
        listener->onPress = WithHandler(listener->onPress.Get(), this, "OnItemPress");
        listener->parameter = item;

        // Must follow SetLocalPosition, since the highlight is placed from the label's position.
        // If several items have the selected text, each match moves the highlight and the last one
        // keeps it.
        if ((selectedItem != nullptr && XeloStrings::SameText(item, selectedItem.Get())) || (i == 0 && XeloStrings::IsEmpty(selectedItem.Get())))
            Highlight(label.Get(), true);
        labels->Add(label);
    }

    // Makes the list at least as wide as the control. With a control 200 wide, border 6 and
    // padding 4, the column is at least 200 - 20 = 180, even if the longest text measures 100.
    x = std::max(x, (max.x - min.x) - 2.0f * (bl + padding.x));
    for (int32_t i = 0; i < labels->size; ++i)
    {
        UILabel* label = (*labels)[i].Get();
        Ref<GameObject> object = label->GetGameObject();
        XeloTools::CreateWidgetCollider(object.Get(), false);
        label->resizeColliderWithSize = false;
        if (Ref<VornaEngine::BoxCollider> box = object->GetComponent<VornaEngine::BoxCollider>(); Object::OperatorBool(box.Get()))
        {
            box->SetCenter(Vector3{x * 0.5f, -lineHeight * 0.5f, box->GetCenter().z});
            // The box is one padding taller than the text, which equals the row spacing. With line
            // height 20 and padding 4, a box reaches from 2 above its label to 22 below, where the
            // next begins, so the pointer finds no gap between items.
            box->SetSize(Vector3{x, lineHeight + padding.y, 1.0f});
        }
        else if (Ref<VornaEngine::BoxCollider2D> box2D = object->GetComponent<VornaEngine::BoxCollider2D>(); Object::OperatorBool(box2D.Get()))
        {
            box2D->SetOffset(Vector2{x * 0.5f, -lineHeight * 0.5f});
            box2D->SetSize(Vector2{x, lineHeight + padding.y});
        }
    }

    // Taken before x gains the borders and side padding, as the labels fill only the inner column.
    const int32_t labelWidth = int32_t(RoundEven(x));
    x += 2.0f * (bl + padding.x);
    y -= bb;
    background->SetWidth(int32_t(RoundEven(x)));
    // The background's top is at bb and its bottom at y. Continuing with a border of 6, y is -76 -
    // 6 = -82 and the height 6 + 82 = 88: three rows of 20, four paddings of 4 and two borders of
    // 6.
    background->SetHeight(int32_t(RoundEven(bb - y)));
    for (int32_t i = 0; i < labels->size; ++i)
    {
        UILabel* label = (*labels)[i].Get();
        label->SetOverflowMethod(UILabel::ShrinkContent);
        label->SetWidth(labelWidth);
    }
    highlight->SetWidth(int32_t(RoundEven(x - 2.0f * (bl + padding.x) + hl * 2.0f * pixelSize)));
    highlight->SetHeight(int32_t(RoundEven(lineHeight + ht * 2.0f * pixelSize)));

    bool placeAbove = placement == Above;
    if (placement == Automatic)
    {
        Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(selectionAtOpen->GetLayer());
        // Automatic placement opens upwards when the anchor lies in the lower half of the view,
        // where there is less room below. With no event camera for the layer it opens downwards.
        if (Object::OperatorBool(eventCamera.Get()))
            placeAbove = eventCamera->GetCachedCamera()->WorldToViewportPoint(start).y < 0.5f;
    }

    if (animated)
    {
        AnimateColor(background.Get());
        // A scale of exactly 0 still slides the items in, as does 0.1 or more; 0.05 does not. The
        // background's colour fade has already started in either case.
        const float timeScale = VornaEngine::Time::GetTimeScale();
        // At a crawling time scale the items appear at once instead of sliding in.
        if (!(timeScale > 0.0f && timeScale < 0.1f))
        {
            const float bottom = y + lineHeight;
            Animate(highlight.Get(), placeAbove, bottom);
            for (int32_t i = 0; i < labels->size; ++i)
                Animate((*labels)[i].Get(), placeAbove, bottom);
            AnimateScale(background.Get(), placeAbove, bottom);
        }
    }

    const float backgroundWidth = float(background->GetWidth());
    const float backgroundHeight = float(background->GetHeight());
    if (placeAbove)
    {
        // Opening above, the list overlaps the control's top edge by one border. With that edge at
        // 50, border 6 and height 88, min.y is 44 and max.y 132; the root goes to 126, since the
        // background starts one border above it.
        min.y = max.y - bb;
        max.y = min.y + backgroundHeight;
        listTransform->SetLocalPosition(Vector3{min.x, max.y - bb, min.z});
    }
    else
    {
        // The root already stands at the control's bottom edge, so only the rectangle is worked
        // out. With the edge at 10, border 6 and height 88 it reaches from 16 down to -72.
        max.y = min.y + bb;
        min.y = max.y - backgroundHeight;
    }
    max.x = min.x + backgroundWidth;

    // The corners are taken into the space of the panel's parent before the panel is asked how far
    // the rectangle must move. A panel without a parent keeps them in its own space.
    if (Ref<Transform> parent = panelTransform->GetParent(); Object::OperatorBool(parent.Get()))
    {
        min = parent->InverseTransformPoint(panelTransform->TransformPoint(min));
        max = parent->InverseTransformPoint(panelTransform->TransformPoint(max));
    }
    const int32_t clipping = panel->GetClipping();
    const Vector3 offset = (clipping == 1 || clipping == 3) ? Vector3{} : panel->InsideOffset(Vector2{min.x, min.y}, Vector2{max.x, max.y});
    const Vector3 position = Vector3::Add(listTransform->GetLocalPosition(), offset);
    // Moving the root last does not disturb the running animations, which change the children's
    // positions relative to it. Only x and y are rounded to whole units; z keeps its value.
    listTransform->SetLocalPosition(Vector3{RoundEven(position.x), RoundEven(position.y), position.z});
}
