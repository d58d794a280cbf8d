#include "ScriptingAPI/UI/Layout/LayoutQueries.h"

#include <algorithm>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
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

float LayoutQueries::QueryLayoutValue(RectTransform* rect, Selector selector, float fallback, Managed::Ref<Component>& source)
{
    source = nullptr;
    if (!VornaEngine::Object::OperatorBool(rect))
        return 0.0f;
    ScopedComponents sources;
    CollectImplementers<ILayoutSizeSource>(rect, sources.Get());
    float best = fallback;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < sources->GetCount(); ++i)
    {
        Component* candidate = (*sources)[i].Get();
        if (IsInactiveBehaviour(candidate))
            continue;
        const ILayoutSizeSource::Calls& calls = InterfaceBinding<ILayoutSizeSource>::Of(candidate);
        const int32_t priority = calls.sizePriority(candidate);
        if (priority < bestPriority)
            continue;
        const float value = (calls.*selector)(candidate);
        if (value < 0.0f)
            continue;
        if (priority > bestPriority || value > best)
        {
            best = value;
            bestPriority = priority;
            source = candidate;
        }
    }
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
