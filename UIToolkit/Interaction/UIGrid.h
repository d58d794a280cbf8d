// UIGrid: lays out the children of its object in rows or columns of fixed-size cells, or snaps
// them to the cell size where they are. Children are sorted on request, inactive ones may be
// left out, and the laid-out block is shifted so the chosen pivot sits at the grid's origin.
// Each layout runs on the frame after something asked for it (repositionNow), then the grid
// disables itself; the first layout at start is always instant.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UIPanel;

class UIGrid : public UIWidgetContainer
{
    VORNA_CLASS(UIGrid, UIWidgetContainer)
public:
    enum Arrangement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        CellSnap = 2,
    };
    enum Sorting : int32_t
    {
        None = 0,
        Alphabetic = 1,
        SortsHorizontally = 2,
        SortsVertically = 3,
        Custom = 4,
    };
    class OnReposition : public System::MulticastDelegate
    {
        VORNA_CLASS(OnReposition, System::MulticastDelegate)
    };
    // (transform, transform) → int.
    class TransformComparison : public System::MulticastDelegate
    {
        VORNA_CLASS(TransformComparison, System::MulticastDelegate)
    };
    using ChildList = System::Collections::Generic::List<Managed::Ref<VornaEngine::Transform>>;

    void Construct();

    void SetRepositionNow(bool value);
    Managed::Ref<ChildList> GetChildList();
    Managed::Ref<VornaEngine::Transform> GetChild(int32_t index);
    int32_t GetIndex(VornaEngine::Transform* transform);
    void AddChild(VornaEngine::Transform* transform);
    void AddChildSorted(VornaEngine::Transform* transform, bool sort);
    bool RemoveChild(VornaEngine::Transform* transform);
    void ConstrainWithinPanel();

    static int32_t SortByName(VornaEngine::Transform* a, VornaEngine::Transform* b);
    static int32_t SortHorizontal(VornaEngine::Transform* a, VornaEngine::Transform* b);
    static int32_t SortVertical(VornaEngine::Transform* a, VornaEngine::Transform* b);

    virtual void Init();
    virtual void Start();
    virtual void Update();
    // Custom sorting without a comparison: nothing here, for subclasses.
    virtual void Sort(ChildList*) {}
    virtual void Reposition();
    // Places the listed children (children of the grid, as GetChildList gives them) in their
    // cells, then shifts every child of the grid for the pivot.
    virtual void ResetPosition(ChildList* list);
    void OnValidate();

    int32_t arrangement = Horizontal;
    int32_t sorting = None;
    int32_t pivot = 0;
    int32_t maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool animateSmoothly = false;
    bool hideInactive = false;
    bool keepWithinPanel = false;
    Managed::Ref<OnReposition> onReposition;
    Managed::Ref<TransformComparison> onCustomSort;
    bool sorted = false;
    Managed::Ref<UIPanel> panel;
    bool initDone = false;
};
