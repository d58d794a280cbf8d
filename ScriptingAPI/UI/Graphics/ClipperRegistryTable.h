// VornaEngine.UI.ClipperRegistryTable: the enabled rectangular clippers, each asked once a frame
// to clip (between the layout stages and the render stages of the rebuild registry, so clip
// rectangles come from final layout and precede any geometry). ClipRectMath combines nested
// clip rectangles, which are in the space of the outermost canvas.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/UI/Graphics/IndexedUniqueList.h"

namespace VornaEngine::UI
{
class ClipperRegistryTable : public System::Object
{
    VORNA_CLASS(ClipperRegistryTable, System::Object)
public:
    using Set = IndexedUniqueList<System::Object>;
    void Construct();
    static ClipperRegistryTable& GetShared();
    // Null is ignored; a clipper is listed once.
    static void AddClipper(System::Object* clipper);
    // Null raises ArgumentNullException.
    static void RemoveClipper(System::Object* clipper);
    // ApplyClipping on every clipper; one that raises ends the pass.
    void CullAll();
    Set& Clippers() { return *m_Clippers; }

    Managed::Ref<Set> m_Clippers;
};

class ClipRectMath : public System::Object
{
    VORNA_CLASS(ClipRectMath, System::Object)
public:
    // The overlap; rectangles that only touch give a zero width or height, disjoint ones (0, 0, 0, 0).
    static Rect IntersectRects(const Rect& a, const Rect& b);
    // The overlap of every mask's canvas-space clip rectangle (GetClipRectInCanvas); invalid and
    // (0, 0, 0, 0) when the list is empty or the overlap has no area. A null list raises
    // NullReferenceException.
    template<class Mask>
    static Rect FindCommonClipRect(System::Collections::Generic::List<Managed::Ref<Mask>>* masks, bool& valid)
    {
        if (masks == nullptr)
            Managed::ThrowNullReference();
        valid = false;
        if (masks->GetCount() == 0)
            return Rect{};
        Rect common = (*masks)[0]->GetClipRectInCanvas();
        for (int32_t i = 0; i < masks->GetCount(); ++i)
            common = IntersectRects(common, (*masks)[i]->GetClipRectInCanvas());
        if (common.width <= 0.0f || common.height <= 0.0f)
            return Rect{};
        valid = true;
        return Rect::FromMinMax(common.x, common.y, common.x + common.width, common.y + common.height);
    }
};
}
