/*
 * Lays out child transforms as a table in two passes: ArrangeCells first measures the cells,
 * columns and rows, then places the children. RequestReposition only sets a flag and enables the
 * component; LateUpdate does the work through Arrange and disables the component again. Arrange
 * collects and sorts the children, places them, optionally keeps the content inside the parent
 * panel, and finally invokes afterArrange. Start and, outside play mode, OnValidate arrange
 * directly.
 */
#include "UIToolkit/Interaction/UITable.h"

#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIPanel.h"

using Managed::Ref;
using VornaEngine::Bounds;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector3;

void UITable::RequestReposition(bool value)
{
    // False does nothing; in particular it does not cancel a request already pending.
    if (!value)
        return;
    repositionPending = true;
    // LateUpdate runs only while the component is enabled, and it disables itself after each run.
    SetEnabled(true);
}

Ref<UITable::TransformList> UITable::ChildrenToArrange()
{
    Ref<TransformList> list = Managed::New<TransformList>();
    Ref<Transform> transform = GetTransform();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Ref<Transform> child = transform->GetChild(i);
        // With skipInactive off, children are added without any check.
        if (!skipInactive || (Object::OperatorBool(child.Get()) && XeloTools::GetActive(child->GetGameObject().Get())))
            list->Add(child);
    }
    switch (sortMode)
    {
    case ByName:
        list->SortWith([](Ref<Transform>& a, Ref<Transform>& b) { return UIGrid::SortByName(a.Get(), b.Get()); });
        break;
    case ByX: list->SortWith([](Ref<Transform>& a, Ref<Transform>& b) { return UIGrid::SortHorizontal(a.Get(), b.Get()); }); break;
    case ByY: list->SortWith([](Ref<Transform>& a, Ref<Transform>& b) { return UIGrid::SortVertical(a.Get(), b.Get()); }); break;
    // A custom comparer wins; without one the virtual SortChildren decides, which sorts by name
    // unless overridden.
    case ByComparer:
        if (customComparer)
            list->Sort(customComparer.Get());
        else
            SortChildren(list.Get());
        break;
    default: break;
    }
    return list;
}

void UITable::SortChildren(TransformList* list)
{
    list->SortWith([](Ref<Transform>& a, Ref<Transform>& b) { return UIGrid::SortByName(a.Get(), b.Get()); });
}

void UITable::Initialise()
{
    initialised = true;
    parentPanel = XeloTools::FindComponentUpward<UIPanel>(GetGameObject().Get());
}

void UITable::Arrange()
{
    // Arrange may be called before Start, so the panel is looked up here if that has not happened
    // yet.
    if (VornaEngine::Application::GetIsPlaying() && !initialised && XeloTools::GetActiveAndEnabled(this))
        Initialise();
    repositionPending = false;
    Ref<TransformList> list = ChildrenToArrange();
    if (list->size > 0)
        ArrangeCells(list.Get());
    // Done after the cells are placed, because the panel has to work with the new layout; the
    // scroll bars are refreshed last, once the content has its final position.
    if (constrainToPanel && Object::OperatorBool(parentPanel.Get()))
    {
        parentPanel->KeepInsideClip(GetTransform().Get(), true);
        if (Ref<UIScrollView> view = parentPanel->GetComponent<UIScrollView>(); Object::OperatorBool(view.Get()))
            view->RefreshScrollBarsNow();
    }
    if (afterArrange)
        afterArrange->Invoke(nullptr);
}

namespace
{
// The box grown to contain another, both kept as they are otherwise.
void TableGrowBox(Bounds& box, const Bounds& other)
{
    box.EncapsulatePoint(other.GetMin());
    box.EncapsulatePoint(other.GetMax());
}
}

void UITable::ArrangeCells(TransformList* list)
{
    const int32_t n = list->size;
    // Zero columns means one row holding every child. With 3 columns, 7 children give 7 / 3 + 1 =
    // 3 rows; 6 children also give 3, the last one unused.
    const int32_t cols = columnCount > 0 ? columnCount : n;
    const int32_t rows = columnCount > 0 ? n / columnCount + 1 : 1;
    // Column and row boxes start as a point at the origin, so they include the origin: a lone cell
    // spanning 10 to 30 makes its column 30 wide.
    const Bounds empty = Bounds::Construct(Vector3::GetZero(), Vector3::GetZero());
    std::vector<Bounds> cells(size_t(rows) * size_t(cols), empty);
    std::vector<Bounds> columns(size_t(cols), empty);
    std::vector<Bounds> rowBoxes(size_t(rows), empty);
    int32_t x = 0, y = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = (*list)[i].Get();
        Bounds b = XeloMath::RelativeWidgetBoundsConsidering(t, !skipInactive);
        const Vector3 scale = t->GetLocalScale();
        Vector3 low = b.GetMin();
        // Both corners are multiplied by the child's own scale, so that a child 100 wide at scale
        // 0.5 takes up 50 in the table.
        low.ScaleInPlace(scale);
        b.SetMin(low);
        Vector3 high = b.GetMax();
        high.ScaleInPlace(scale);
        b.SetMax(high);
        // Cells are stored row by row: with 3 columns, child 4 has x = 1 and y = 1 and lands at
        // index 4. The placing pass must step x and y the same way.
        cells[size_t(y) * size_t(cols) + size_t(x)] = b;
        TableGrowBox(columns[size_t(x)], b);
        TableGrowBox(rowBoxes[size_t(y)], b);
        if (++x >= columnCount && columnCount > 0)
        {
            x = 0;
            ++y;
        }
    }
    const VornaEngine::Vector2 o = XeloMath::GetPivotOffset(cellPivot);
    x = 0;
    y = 0;
    float dx = 0.0f, dy = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = (*list)[i].Get();
        const Bounds& b = cells[size_t(y) * size_t(cols) + size_t(x)];
        const Vector3 size = b.GetSize(), extents = b.GetExtents(), centre = b.GetCenter();
        const Vector3 columnSize = columns[size_t(x)].GetSize(), rowSize = rowBoxes[size_t(y)].GetSize();
        // Only x and y are replaced below; the child keeps its z.
        Vector3 position = t->GetLocalPosition();
        // For a column 100 wide and a cell 60 wide centred on its own origin, o.x = 0 gives 30,
        // with the left edge at 0. With o.x = 1 the interpolation yields -40, so the position is
        // 70 and the right edge sits at 100.
        position.x = dx + extents.x - centre.x - Mathf::LerpClamped(0.0f, size.x - columnSize.x, o.x) + cellMargin.x;
        // Upward rows stack towards positive y, the others towards negative y. In both cases o.y =
        // 1 aligns a cell with the top of its row: going down, a cell 30 tall in a row of 50 gets
        // -15 and its top edge is at 0; with o.y = 0 it gets -35 and its bottom edge is at -50.
        if (growDirection == Upward)
            position.y = dy + extents.y - centre.y - Mathf::LerpClamped(0.0f, size.y - rowSize.y, o.y) + cellMargin.y;
        else
            position.y = -dy - extents.y - centre.y + Mathf::LerpClamped(size.y - rowSize.y, 0.0f, o.y) - cellMargin.y;
        t->SetLocalPosition(position);
        // The margin lies on both sides of a cell, hence twice.
        dx += columnSize.x + 2.0f * cellMargin.x;
        if (++x >= columnCount && columnCount > 0)
        {
            x = 0;
            dx = 0.0f;
            ++y;
            // rowSize was read before y advanced, so this adds the height of the row just
            // finished.
            dy += rowSize.y + 2.0f * cellMargin.y;
        }
    }
    if (tablePivot == UIWidgetPivot::TopLeft)
        return;
    const VornaEngine::Vector2 q = XeloMath::GetPivotOffset(tablePivot);
    Ref<Transform> transform = GetTransform();
    // Measured after placing, since the shift depends on the size of the finished layout.
    const Bounds content = XeloMath::RelativeWidgetBounds(transform.Get());
    // For content 200 by 100 and q of 0.5 and 0.5, fx is 100 and fy is -50, so the children move
    // 100 left and 50 up.
    const float fx = Mathf::LerpClamped(0.0f, content.GetSize().x, q.x);
    const float fy = Mathf::LerpClamped(-content.GetSize().y, 0.0f, q.y);
    // Children that spring into place have their targets shifted instead of their positions.
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
    {
        // The shift covers all direct children, including inactive ones left out of the sorted
        // list.
        Ref<Transform> child = transform->GetChild(i);
        if (Ref<SpringPosition> spring = child->GetComponent<SpringPosition>(); Object::OperatorBool(spring.Get()))
        {
            spring->target.x -= fx;
            spring->target.y -= fy;
            continue;
        }
        Vector3 position = child->GetLocalPosition();
        position.x -= fx;
        position.y -= fy;
        child->SetLocalPosition(position);
    }
}

void UITable::Start()
{
    Initialise();
    Arrange();
    SetEnabled(false);
}

void UITable::LateUpdate()
{
    if (repositionPending)
        Arrange();
    SetEnabled(false);
}

void UITable::OnValidate()
{
    // Outside play mode, changed settings are applied at once instead of waiting for a late
    // update.
    if (!VornaEngine::Application::GetIsPlaying() && XeloTools::GetActiveAndEnabled(this))
        Arrange();
}

void UITable::RepositionTableAbove(VornaEngine::Component* from, bool& repositionTable, Ref<UITable>& table)
{
    if (!repositionTable)
        return;
    if (!Object::OperatorBool(table.Get()))
    {
        table = XeloTools::FindComponentUpward<UITable>(from->GetGameObject().Get());
        if (!Object::OperatorBool(table.Get()))
        {
            // Clearing the caller's flag keeps later calls from searching the parents again.
            repositionTable = false;
            return;
        }
    }
    // The flag stays set when a table is found, so a tween can ask at every step; requests made
    // before the next late update share one arrangement.
    table->RequestReposition(true);
}

VORNA_CLASS_BEGIN(UITable, "", "UITable", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Table");
    VORNA_FIELD(columnCount).Public();
    VORNA_FIELD(growDirection).Public();
    VORNA_FIELD(sortMode).Public();
    VORNA_FIELD(tablePivot).Public();
    VORNA_FIELD(cellPivot).Public();
    VORNA_FIELD(skipInactive).Public();
    VORNA_FIELD(constrainToPanel).Public();
    VORNA_FIELD(cellMargin).Public();
    VORNA_FIELD(afterArrange).Public();
    VORNA_FIELD(customComparer).Public();
    VORNA_FIELD(parentPanel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(initialised).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(repositionPending).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(SortChildren).Virtual();
    VORNA_METHOD(Start);
    VORNA_METHOD(Initialise).Virtual();
    VORNA_METHOD(LateUpdate);
    // The context menu entry lets the layout be run by hand from the component's menu.
    VORNA_METHOD(Arrange).Virtual().Attribute<VornaEngine::ContextMenuAttribute>("Execute");
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(RequestReposition);
    VORNA_METHOD(ChildrenToArrange);
    VORNA_METHOD(ArrangeCells);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UITable::ArrangedHandler, "", "ArrangedHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UITable);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END
