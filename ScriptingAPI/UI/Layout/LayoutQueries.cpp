#include "ScriptingAPI/UI/Layout/LayoutQueries.h"

#include <algorithm>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace
{
// The priority rule of a size query, for a value of a source at or above the best priority so
// far: negative values do not count, a higher priority wins, and among equals the larger value.
bool TakeLayoutValue(int32_t priority, float value, float& best, int32_t& bestPriority)
{
    if (value < 0.0f || (priority == bestPriority && value <= best))
        return false;
    best = value;
    bestPriority = priority;
    return true;
}

// Hands each active size source on the rect to visit with its calls and its priority.
template<class Visit>
void ForEachActiveSizeSource(RectTransform* rect, Visit visit)
{
    ScopedComponents sources;
    CollectImplementers<ILayoutSizeSource>(rect, sources.Get());
    for (int32_t i = 0; i < sources->GetCount(); ++i)
    {
        Component* candidate = (*sources)[i].Get();
        if (IsInactiveBehaviour(candidate))
            continue;
        const ILayoutSizeSource::Calls& calls = InterfaceBinding<ILayoutSizeSource>::Of(candidate);
        visit(candidate, calls, calls.sizePriority(candidate));
    }
}
}

float LayoutQueries::GetIdealWidth(RectTransform* rect)
{
    return std::max(QueryLayoutValue(rect, &ILayoutSizeSource::Calls::minimumWidth, 0.0f),
                    QueryLayoutValue(rect, &ILayoutSizeSource::Calls::idealWidth, 0.0f));
}

float LayoutQueries::GetIdealHeight(RectTransform* rect)
{
    return std::max(QueryLayoutValue(rect, &ILayoutSizeSource::Calls::minimumHeight, 0.0f),
                    QueryLayoutValue(rect, &ILayoutSizeSource::Calls::idealHeight, 0.0f));
}

LayoutQueries::AxisSizes LayoutQueries::GetAxisSizes(RectTransform* rect, int32_t axis)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return AxisSizes{0.0f, 0.0f, 0.0f};
    // Minimum, ideal and grow, each under the priority rule of QueryLayoutValue on its own.
    static constexpr Selector kWidths[3] = {&ILayoutSizeSource::Calls::minimumWidth, &ILayoutSizeSource::Calls::idealWidth, &ILayoutSizeSource::Calls::growWidth};
    static constexpr Selector kHeights[3] = {&ILayoutSizeSource::Calls::minimumHeight, &ILayoutSizeSource::Calls::idealHeight, &ILayoutSizeSource::Calls::growHeight};
    const Selector* selectors = axis == 0 ? kWidths : kHeights;
    float best[3] = {0.0f, 0.0f, 0.0f};
    int32_t bestPriority[3] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    ForEachActiveSizeSource(rect, [&](Component* candidate, const ILayoutSizeSource::Calls& calls, int32_t priority) {
        for (int32_t k = 0; k < 3; ++k)
            if (priority >= bestPriority[k])
                TakeLayoutValue(priority, (calls.*selectors[k])(candidate), best[k], bestPriority[k]);
    });
    return AxisSizes{best[0], std::max(best[0], best[1]), best[2]};
}

float LayoutQueries::QueryLayoutValue(RectTransform* rect, Selector selector, float fallback, Managed::Ref<Component>& source)
{
    source = nullptr;
    if (!VornaEngine::Object::OperatorBool(rect))
        return 0.0f;
    float best = fallback;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    ForEachActiveSizeSource(rect, [&](Component* candidate, const ILayoutSizeSource::Calls& calls, int32_t priority) {
        if (priority >= bestPriority && TakeLayoutValue(priority, (calls.*selector)(candidate), best, bestPriority))
            source = candidate;
    });
    return best;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(LayoutQueries, "VornaEngine.UI", "LayoutQueries", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(GetMinimumWidth);
    VORNA_METHOD(GetMinimumHeight);
    VORNA_METHOD(GetIdealWidth);
    VORNA_METHOD(GetIdealHeight);
    VORNA_METHOD(GetGrowWidth);
    VORNA_METHOD(GetGrowHeight);
    VORNA_METHOD(GetMinimumSize);
    VORNA_METHOD(GetIdealSize);
    VORNA_METHOD(GetGrowSize);
VORNA_CLASS_END
