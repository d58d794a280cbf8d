// UITable: arranges the children of its object in rows and columns sized by the children's own
// widget bounds (each column as wide as its widest cell, each row as tall as its tallest), with
// the cells aligned in their slots by a pivot and the whole content shifted so that a chosen
// pivot of it lies at the table's origin. It arranges at start and on request, then disables
// itself, so it costs nothing per frame.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidgetContainer.h"
#include "UIToolkit/UI/UIWidgetPivot.h"

class UIPanel;

class UITable : public UIWidgetContainer
{
    VORNA_CLASS(UITable, UIWidgetContainer)
public:
    enum RowOrder : int32_t
    {
        Downward = 0,
        Upward = 1,
    };
    enum ChildOrder : int32_t
    {
        Unsorted = 0,
        ByName = 1,
        ByX = 2,
        ByY = 3,
        ByComparer = 4,
    };
    class ArrangedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ArrangedHandler, System::MulticastDelegate)
    };
    using TransformList = GrowList<Managed::Ref<VornaEngine::Transform>>;

    // True: arranges at the next late update (the component is enabled for it).
    void RequestReposition(bool value);
    // The direct children in child order (the inactive ones left out when skipInactive is set),
    // sorted by sortMode.
    Managed::Ref<TransformList> ChildrenToArrange();
    virtual void SortChildren(TransformList* list);
    virtual void Initialise();
    virtual void Arrange();
    void ArrangeCells(TransformList* list);

    void Start();
    void LateUpdate();
    void OnValidate();

    // The table step of the size and scale tweens: while asked, the nearest table at or above
    // the object (cached in table) repositions; without one the request is dropped for good.
    static void RepositionTableAbove(VornaEngine::Component* from, bool& repositionTable, Managed::Ref<UITable>& table);

    int32_t columnCount = 0;
    int32_t growDirection = Downward;
    int32_t sortMode = Unsorted;
    UIWidgetPivot tablePivot = UIWidgetPivot::TopLeft;
    UIWidgetPivot cellPivot = UIWidgetPivot::TopLeft;
    bool skipInactive = true;
    bool constrainToPanel = false;
    VornaEngine::Vector2 cellMargin{};
    Managed::Ref<ArrangedHandler> afterArrange;
    Managed::Ref<TransformList::CompareElements> customComparer;
    Managed::Ref<UIPanel> parentPanel;
    bool initialised = false;
    bool repositionPending = false;
};
