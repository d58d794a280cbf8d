// UIWrapContent: turns a short row or column of equally spaced children inside a scroll view into
// an endless (or index-limited) list. Each time the view's panel moves its clip region, children
// that left the window by more than half the row's length jump to the other end, a callback is
// told which list position each moved child now shows, and children outside the clip region may
// be deactivated. The same few children are reused, so a long list costs no objects per entry.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Interaction/UIGrid.h"

class UIPanel;
class UIScrollView;

class UIWrapContent : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIWrapContent, VornaEngine::GameBehaviour)
public:
    // (item, wrap index, real index).
    class ItemRefreshHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ItemRefreshHandler, System::MulticastDelegate)
    };

    void Construct();

    virtual void Start();
    virtual void OnPanelClipMoved(UIPanel* panel);
    virtual void SortByMovement();
    virtual void SortByName();
    virtual void PlaceChildrenInRow();
    virtual void Rewrap();
    virtual void RefreshItem(VornaEngine::Transform* item, int32_t wrapIndex);
    bool FindScrollView();
    void OnValidate();

    int32_t itemStride = 100;
    bool hideOutside = true;
    // Equal to maxRealIndex: the list has no ends.
    int32_t minRealIndex = 0;
    int32_t maxRealIndex = 0;
    bool skipInactive = false;
    Managed::Ref<ItemRefreshHandler> onItemRefresh;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UIPanel> parentPanel;
    Managed::Ref<UIScrollView> scrollView;
    bool runsHorizontally = false;
    bool firstPass = true;
    Managed::Ref<UIGrid::ChildList> children;

private:
    // Rebuilds children from the direct children, ordered by name or along the axis, and places them.
    void CollectAndPlace(bool byName);
    int32_t RealIndexAt(float axisValue) const;
};
