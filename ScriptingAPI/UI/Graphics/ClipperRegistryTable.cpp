/*
 * One shared list holds each registered clipper once, and CullAll walks it, asking each entry to
 * clip through its IClipProvider binding. IntersectRects is separate, stateless arithmetic for
 * combining clip rectangles.
 */
#include "ScriptingAPI/UI/Graphics/ClipperRegistryTable.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

namespace VornaEngine::UI
{
void ClipperRegistryTable::Construct()
{
    m_Clippers = Managed::New<Set>();
}

ClipperRegistryTable& ClipperRegistryTable::GetShared()
{
    static ClipperRegistryTable& s_SharedRegistry = KeptForTheRun(Managed::New<ClipperRegistryTable>());
    return s_SharedRegistry;
}

void ClipperRegistryTable::AddClipper(System::Object* clipper)
{
    // Null is kept out here because CullAll uses every entry without a check.
    if (clipper != nullptr)
        GetShared().m_Clippers->AddIfAbsent(clipper);
}

void ClipperRegistryTable::RemoveClipper(System::Object* clipper)
{
    GetShared().m_Clippers->Remove(clipper);
}

void ClipperRegistryTable::CullAll()
{
    // The count is read at every step, so the index stays within a list that shrinks while a
    // clipper works.
    for (int32_t i = 0; i < m_Clippers->GetCount(); ++i)
    {
        System::Object* clipper = m_Clippers->GetItem(i);
        InterfaceBinding<IClipProvider>::Of(clipper).applyClipping(clipper);
    }
}

Rect ClipRectMath::IntersectRects(const Rect& a, const Rect& b)
{
    // Rectangles (0, 0, 10, 10) and (5, 5, 10, 10) give minima of 5 and maxima of 10, hence (5, 5,
    // 5, 5).
    const float xMin = std::max(a.x, b.x);
    const float xMax = std::min(a.x + a.width, b.x + b.width);
    const float yMin = std::max(a.y, b.y);
    const float yMax = std::min(a.y + a.height, b.y + b.height);
    // Equality passes, so x ranges 0 to 10 and 10 to 20 keep their position at 10 with a zero
    // width. FindCommonClipRect later rejects such a result for having no area.
    if (xMax >= xMin && yMax >= yMin)
        return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
    return Rect{};
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ClipperRegistryTable, "VornaEngine.UI", "ClipperRegistryTable", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_FIELD(m_Clippers);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_shared", GetShared);
    VORNA_METHOD(AddClipper);
    VORNA_METHOD(RemoveClipper);
    VORNA_METHOD(CullAll);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ClipRectMath, "VornaEngine.UI", "ClipRectMath", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(IntersectRects);
VORNA_CLASS_END
