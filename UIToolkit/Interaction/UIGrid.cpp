#include "UIToolkit/Interaction/UIGrid.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloStrings.h"

namespace
{
// The platform's float comparison: a NaN sorts before every number.
int32_t GridCompareFloats(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
}
}

int32_t UIGrid::CompareByName(VornaEngine::Transform* a, VornaEngine::Transform* b)
{
    return XeloStrings::CultureCompare(a->GetName().Get(), b->GetName().Get());
}

int32_t UIGrid::CompareByX(VornaEngine::Transform* a, VornaEngine::Transform* b)
{
    return GridCompareFloats(a->GetLocalPosition().x, b->GetLocalPosition().x);
}

int32_t UIGrid::CompareByY(VornaEngine::Transform* a, VornaEngine::Transform* b)
{
    return GridCompareFloats(b->GetLocalPosition().y, a->GetLocalPosition().y);
}

VORNA_CLASS_BEGIN(UIGrid, "", "UIGrid", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Grid");
    VORNA_METHOD(CompareByName);
    VORNA_METHOD(CompareByX);
    VORNA_METHOD(CompareByY);
VORNA_CLASS_END
