/*
 * Computes cell positions for the child transforms of a grid and applies them directly or through
 * springs. A request enables the component; Update then calls Reposition, which builds the ordered
 * list with GetChildList, hands it to ResetPosition, optionally keeps the result inside the panel
 * and finally notifies onReposition. AddChild and RemoveChild take a shorter path: they call
 * ResetPosition at once, without the panel step or the notification. The order of the list decides
 * the cells, except in CellSnap mode, where each child's own position does.
 */
#include "UIToolkit/Interaction/UIGrid.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIPanel.h"

using Managed::Ref;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace UIGridDetail
{
// The float ordering in which NaN comes first.
int32_t CompareFloats(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    // Only a NaN operand gets this far, since it fails all three comparisons above. Two NaNs are
    // equal and a lone one comes first, which gives std::sort the consistent order it requires.
    if (a != a)
        return b != b ? 0 : -1;
    return 1;
}

// With a cell of 200, the value 250 gives 1.25, rounds to 1 and returns 200. The cell must not be
// zero; ResetPosition calls this only for sizes above zero.
float SnapToCell(float value, float cell)
{
    return static_cast<float>(Mathf::RoundToInteger(value / cell)) * cell;
}
}

void UIGrid::Construct()
{
    cellWidth = 200.0f;
    cellHeight = 200.0f;
}

// Several requests before the next Update lead to a single layout. Passing false does not cancel a
// pending one.
void UIGrid::SetRepositionNow(bool value)
{
    if (value)
        SetEnabled(true);
}

int32_t UIGrid::SortByName(Transform* a, Transform* b)
{
    return XeloStrings::CultureCompare(a->GetGameObject()->GetName().Get(), b->GetGameObject()->GetName().Get());
}

int32_t UIGrid::SortHorizontal(Transform* a, Transform* b)
{
    return UIGridDetail::CompareFloats(a->GetLocalPosition().x, b->GetLocalPosition().x);
}

// The operands are swapped so that larger y comes first, as rows run downwards: a child at y 0
// precedes one at y -200.
int32_t UIGrid::SortVertical(Transform* a, Transform* b)
{
    return UIGridDetail::CompareFloats(b->GetLocalPosition().y, a->GetLocalPosition().y);
}

// Builds a new list on each call, so callers may change the result without affecting the grid.
// Indices in it follow the sorted and filtered order, not the sibling order.
Ref<UIGrid::ChildList> UIGrid::GetChildList()
{
    Ref<Transform> own = GetTransform();
    Ref<ChildList> list = Managed::New<ChildList>();
    const int32_t count = own->GetChildCount();
    // Every child is listed: the backing array gets at once the length the adds would grow it to.
    if (!hideInactive && count > 0)
    {
        // Doubling from 4 gives 16 for 10 children.
        int32_t length = 4;
        while (length < count)
            length *= 2;
        list->Reserve(length);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<Transform> child = own->GetChild(i);
        if (hideInactive && (!Object::OperatorBool(child.Get()) || !XeloTools::GetActive(child->GetGameObject().Get())))
            continue;
        list->Add(std::move(child));
    }
    // Without sorting the hierarchy order stands. Snapped children do not depend on their index,
    // so sorting them would be wasted.
    if (sorting == None || arrangement == CellSnap || list->GetCount() == 0)
        return list;
    int32_t (*compare)(Transform*, Transform*) = nullptr;
    switch (sorting)
    {
    case Alphabetic: compare = SortByName; break;
    case SortsHorizontally: compare = SortHorizontal; break;
    case SortsVertically: compare = SortVertical; break;
    default: break;
    }
    // std::sort is not stable, so children that compare equal, such as two with the same name, may
    // end up in either order. Custom leaves compare null and goes to the delegate or, without one,
    // to the virtual Sort.
    if (compare != nullptr)
        std::sort(list->begin(), list->begin() + list->GetCount(),
                  [compare](const Ref<Transform>& a, const Ref<Transform>& b) { return compare(a.Get(), b.Get()) < 0; });
    else if (onCustomSort)
        std::sort(list->begin(), list->begin() + list->GetCount(), [this](const Ref<Transform>& a, const Ref<Transform>& b) {
            void* arguments[2] = {a.Get(), b.Get()};
            // The delegate returns a boxed integer, and a null result counts as not less. The
            // comparison must be consistent, or std::sort has undefined behaviour.
            Ref<System::Object> result(onCustomSort->Invoke(arguments));
            return result && *static_cast<int32_t*>(Managed::Unbox(result.Get())) < 0;
        });
    else
        Sort(list.Get());
    return list;
}

Ref<Transform> UIGrid::GetChild(int32_t index)
{
    Ref<ChildList> list = GetChildList();
    // An index outside the list gives null instead of failing.
    return index >= 0 && index < list->GetCount() ? (*list)[index] : nullptr;
}

int32_t UIGrid::GetIndex(Transform* transform)
{
    return GetChildList()->IndexOf(Ref<Transform>(transform));
}

void UIGrid::AddChild(Transform* transform)
{
    if (!Object::OperatorBool(transform))
        return;
    transform->SetParent(GetTransform().Get(), true);
    // The list is fetched after the parent change so that it includes the new child.
    ResetPosition(GetChildList().Get());
}

// The flag is ignored: the order comes from the sorting field alone. The method exists for the
// two-argument form registered below.
void UIGrid::AddChildSorted(Transform* transform, bool)
{
    AddChild(transform);
}

bool UIGrid::RemoveChild(Transform* transform)
{
    Ref<ChildList> list = GetChildList();
    // Takes the transform out of this temporary list only, and the others close the gap. Its
    // parent stays the same, so a later layout lists it again unless the caller moves it.
    if (!list->Remove(Ref<Transform>(transform)))
        return false;
    ResetPosition(list.Get());
    return true;
}

void UIGrid::Init()
{
    initDone = true;
    panel = XeloTools::FindComponentUpward<UIPanel>(GetGameObject().Get());
}

void UIGrid::Start()
{
    if (!initDone)
        Init();
    const bool smooth = animateSmoothly;
    // Switched off for this one call so that no springs start, then restored to the configured
    // value.
    animateSmoothly = false;
    Reposition();
    animateSmoothly = smooth;
    SetEnabled(false);
}

void UIGrid::Update()
{
    Reposition();
    SetEnabled(false);
}

void UIGrid::Reposition()
{
    // Reposition can be called before Start has run, and the panel step below needs the panel that
    // Init looks up.
    if (VornaEngine::Application::GetIsPlaying() && !initDone && XeloTools::GetActive(GetGameObject().Get()))
        Init();
    // Converts the saved sorted flag once into the sorting field; a sorting mode already chosen
    // wins.
    if (sorted)
    {
        sorted = false;
        if (sorting == None)
            sorting = Alphabetic;
    }
    ResetPosition(GetChildList().Get());
    if (keepWithinPanel)
        ConstrainWithinPanel();
    if (onReposition)
        onReposition->Invoke(nullptr);
}

void UIGrid::ResetPosition(ChildList* list)
{
    const int32_t count = list->GetCount();
    const bool playing = VornaEngine::Application::GetIsPlaying();
    // The pivot shift moves every child by where the block's pivot falls. The block's last column
    // and row follow from the count alone, so the shift is known before the children are placed
    // and each listed child is placed once. A child with a spring keeps its place and has the
    // spring's target shifted instead.
    Vector3 shift{};
    if (pivot != 0)
    {
        // x runs along a line and y across lines. Seven children with three per line in rows give
        // lastX 2 and lastY 6 / 3 = 2. With cells of 200 and a pivot offset of (0.5, 0.5), fx is
        // 200 and fy is -200, so the shift is (-200, 200). A limit of 0 puts everything on one
        // line.
        const int32_t perLine = maxPerLine > 0 ? std::min(count, maxPerLine) : count;
        const int32_t lastX = std::max(perLine - 1, 0);
        const int32_t lastY = maxPerLine > 0 && count > 0 ? (count - 1) / maxPerLine : 0;
        const Vector2 po = XeloMath::GetPivotOffset(static_cast<UIWidgetPivot>(pivot));
        const bool rows = arrangement == Horizontal;
        const float fx = Mathf::LerpClamped(0.0f, static_cast<float>(rows ? lastX : lastY) * cellWidth, po.x);
        const float fy = Mathf::LerpClamped(-static_cast<float>(rows ? lastY : lastX) * cellHeight, 0.0f, po.y);
        shift = Vector3{-fx, -fy, 0.0f};
    }
    // The springs below the grid, found in one search instead of one lookup a child (most grids
    // have none), by transform; an object's first spring is the one a lookup would give.
    std::vector<std::pair<Transform*, Ref<SpringPosition>>> springs;
    if (pivot != 0)
    {
        Ref<System::Array> found = GetGameObject()->GetComponentsArrayRecursive<SpringPosition>(true);
        for (int32_t i = 0; i < found->GetLength(); ++i)
        {
            Ref<SpringPosition> spring = found->At<Ref<SpringPosition>>(i);
            springs.emplace_back(spring->GetTransform().Get(), spring);
        }
        // The sort lets springOf use a binary search. It must be stable: lower_bound returns the
        // first entry of a transform, which has to remain the first one found.
        std::stable_sort(springs.begin(), springs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const auto springOf = [&springs](Transform* transform) {
        if (springs.empty())
            return Ref<SpringPosition>();
        const auto it = std::lower_bound(springs.begin(), springs.end(), transform,
                                         [](const auto& entry, Transform* key) { return entry.first < key; });
        return it != springs.end() && it->first == transform ? it->second : Ref<SpringPosition>();
    };
    // x is the place within the current line and y the line number. For index 5 with three per
    // line, x is 2 and y is 1: cells of 200 give (400, -200) in rows and (200, -400) in columns.
    // The child keeps its z.
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* t = (*list)[i].Get();
        const Vector3 current = t->GetLocalPosition();
        Vector3 p = current;
        if (arrangement == CellSnap)
        {
            // A size of zero or less leaves that axis unsnapped and avoids a division by zero.
            if (cellWidth > 0.0f)
                p.x = UIGridDetail::SnapToCell(p.x, cellWidth);
            if (cellHeight > 0.0f)
                p.y = UIGridDetail::SnapToCell(p.y, cellHeight);
        }
        else if (arrangement == Horizontal)
            p = Vector3{cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), p.z};
        else
            p = Vector3{cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), p.z};
        Ref<SpringPosition> spring;
        // The limit is a squared distance, so moves shorter than 0.01 units are applied directly
        // rather than animated.
        if (animateSmoothly && playing && (current - p).GetSquaredMagnitude() >= 0.0001f)
        {
            spring = SpringPosition::Begin(t->GetGameObject().Get(), p, 15.0f);
            spring->ignoreTimeScale = true;
            spring->refreshScrollView = true;
        }
        else
        {
            if (pivot != 0)
                spring = springOf(t);
            t->SetLocalPosition(pivot != 0 && !Object::OperatorBool(spring.Get()) ? p + shift : p);
        }
        // Covers a spring found above as well as one just begun, which was given the unshifted p.
        if (pivot != 0 && Object::OperatorBool(spring.Get()))
            spring->target = spring->target + shift;
        // With a limit of 0 the second test fails, so x keeps growing and y stays 0.
        if (++x >= maxPerLine && maxPerLine > 0)
        {
            x = 0;
            ++y;
        }
    }
    if (pivot == 0)
        return;
    // Children the list left out (inactive ones it hides) take the shift too.
    Ref<Transform> own = GetTransform();
    const int32_t childCount = own->GetChildCount();
    // Listed transforms are children of the grid, so equal counts mean none was left out.
    if (childCount == count)
        return;
    std::vector<Transform*> placed;
    placed.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        placed.push_back((*list)[i].Get());
    // binary_search needs sorted input, and sorting a copy keeps the layout order of the list.
    // Children found in it already have the shift and must not get it twice.
    std::sort(placed.begin(), placed.end());
    for (int32_t i = 0; i < childCount; ++i)
    {
        Ref<Transform> child = own->GetChild(i);
        if (std::binary_search(placed.begin(), placed.end(), child.Get()))
            continue;
        if (Ref<SpringPosition> spring = springOf(child.Get()); Object::OperatorBool(spring.Get()))
            spring->target = spring->target + shift;
        else
            child->SetLocalPosition(child->GetLocalPosition() + shift);
    }
}

void UIGrid::ConstrainWithinPanel()
{
    // The panel is null until Init has run, or when no panel was found upward of the grid.
    if (!Object::OperatorBool(panel.Get()))
        return;
    panel->KeepInsideClip(GetTransform().Get(), true);
    if (Ref<UIScrollView> view = panel->GetComponent<UIScrollView>(); Object::OperatorBool(view.Get()))
        view->RefreshScrollBars(true);
}

void UIGrid::OnValidate()
{
    // Outside play mode a changed setting is laid out at once instead of waiting for Update.
    if (!VornaEngine::Application::GetIsPlaying() && XeloTools::GetActiveAndEnabled(this))
        Reposition();
}

VORNA_CLASS_BEGIN(UIGrid::OnReposition, "", "OnReposition", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIGrid);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIGrid::TransformComparison, "", "TransformComparison", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIGrid);
    c.AbstractMethod<int32_t(VornaEngine::Transform*, VornaEngine::Transform*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIGrid, "", "UIGrid", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Grid");
    VORNA_FIELD(arrangement).Public();
    VORNA_FIELD(sorting).Public();
    VORNA_FIELD(pivot).Public();
    VORNA_FIELD(maxPerLine).Public();
    VORNA_FIELD(cellWidth).Public();
    VORNA_FIELD(cellHeight).Public();
    VORNA_FIELD(animateSmoothly).Public();
    VORNA_FIELD(hideInactive).Public();
    VORNA_FIELD(keepWithinPanel).Public();
    VORNA_FIELD(onReposition).Public();
    VORNA_FIELD(onCustomSort).Public();
    // Saved but hidden from the inspector: the value is only there for Reposition to convert.
    VORNA_FIELD(sorted).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(panel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(initDone).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("set_repositionNow", SetRepositionNow);
    VORNA_METHOD(GetChildList);
    VORNA_METHOD(GetChild);
    VORNA_METHOD(GetIndex);
    VORNA_METHOD(AddChild);
    // Registers the second form under the same name as the first, so the two act as overloads that
    // differ in their parameters.
    VORNA_NAMED_METHOD("AddChild", AddChildSorted);
    VORNA_METHOD(RemoveChild);
    VORNA_METHOD(ConstrainWithinPanel);
    VORNA_METHOD(SortByName);
    VORNA_METHOD(SortHorizontal);
    VORNA_METHOD(SortVertical);
    VORNA_METHOD(Init).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(Update).Virtual();
    VORNA_METHOD(Sort).Virtual();
    VORNA_METHOD(Reposition).Virtual().Attribute<VornaEngine::ContextMenuAttribute>("Execute");
    VORNA_METHOD(ResetPosition).Virtual();
    VORNA_METHOD(OnValidate);
VORNA_CLASS_END
