// VornaEngine.UI.LayoutQueries: how large a rect wants to be, from every size source on its
// object. A higher priority overrides lower ones whatever its value, equal priorities combine to
// their largest value, a negative value is no opinion, and when nothing answers the query gives
// 0; a missing rect answers 0. The ideal size is never below the minimum.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"

namespace VornaEngine
{
class Component;
class RectTransform;
}

namespace VornaEngine::UI
{
class LayoutQueries : public System::Object
{
    VORNA_CLASS(LayoutQueries, System::Object)
public:
    using Selector = float (*ILayoutSizeSource::Calls::*)(System::Object*);

    static float GetMinimumWidth(RectTransform* rect) { return QueryLayoutValue(rect, &ILayoutSizeSource::Calls::minimumWidth, 0.0f); }
    static float GetMinimumHeight(RectTransform* rect) { return QueryLayoutValue(rect, &ILayoutSizeSource::Calls::minimumHeight, 0.0f); }
    static float GetIdealWidth(RectTransform* rect);
    static float GetIdealHeight(RectTransform* rect);
    static float GetGrowWidth(RectTransform* rect) { return QueryLayoutValue(rect, &ILayoutSizeSource::Calls::growWidth, 0.0f); }
    static float GetGrowHeight(RectTransform* rect) { return QueryLayoutValue(rect, &ILayoutSizeSource::Calls::growHeight, 0.0f); }
    // Axis 0 the width, any other the height.
    static float GetMinimumSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetMinimumWidth(rect) : GetMinimumHeight(rect); }
    static float GetIdealSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetIdealWidth(rect) : GetIdealHeight(rect); }
    static float GetGrowSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetGrowWidth(rect) : GetGrowHeight(rect); }

    // The three sizes of one axis, as GetMinimumSize, GetIdealSize and GetGrowSize give them, from
    // one walk of the rect's size sources (a layout group reads all three of every child).
    struct AxisSizes
    {
        float minimum;
        float ideal;
        float grow;
    };
    static AxisSizes GetAxisSizes(RectTransform* rect, int32_t axis);

    // The priority rule; source receives the winning size source, or null.
    static float QueryLayoutValue(RectTransform* rect, Selector selector, float fallback, Managed::Ref<Component>& source);
    static float QueryLayoutValue(RectTransform* rect, Selector selector, float fallback)
    {
        Managed::Ref<Component> source;
        return QueryLayoutValue(rect, selector, fallback, source);
    }
};
}
