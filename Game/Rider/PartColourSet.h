// PartColourSet: the 17 colours of the bike's colour slots; a new set has all at (45, 45, 45, 255).
// PartVertexMap: the bike mesh's 18 vertex lists; list k belongs to slot k for k = 0 … 16 and
// list 17 (the vertices of no key colour) to slot 15. It remembers the mesh they were sorted from,
// so that every bike of that mesh shares them, whichever starts first.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Graphics/Color32.h"

namespace VornaEngine
{
class Mesh;
}

class PartColourSet : public System::Object
{
    VORNA_CLASS(PartColourSet, System::Object)
public:
    static constexpr int32_t kSlotCount = 17;

    void Construct();
    // Slot 0 … 16; another index raises IndexOutOfRangeException.
    VornaEngine::Color32& Slot(int32_t slot);
    void CopyFrom(PartColourSet& other);

    VornaEngine::Color32 colour0, colour1, colour2, colour3, colour4, colour5, colour6, colour7, colour8, colour9, colour10,
        colour11, colour12, colour13, colour14, colour15, colour16;
};

class PartVertexMap : public System::Object
{
    VORNA_CLASS(PartVertexMap, System::Object)
public:
    using IndexList = System::Collections::Generic::List<int32_t>;
    static constexpr int32_t kListCount = 18;
    // The lists in painting order: 0 … 15, 17, 16.
    static constexpr int32_t kPaintOrder[kListCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 16};

    void Construct();
    // List 0 … 17 (null until constructed); another index raises IndexOutOfRangeException.
    Managed::Ref<IndexList>& List(int32_t list);
    static int32_t SlotOf(int32_t list) { return list == kListCount - 1 ? 15 : list; }

    Managed::Ref<IndexList> list0, list1, list2, list3, list4, list5, list6, list7, list8, list9, list10, list11, list12, list13,
        list14, list15, list16, list17;
    // The mesh whose key colours the lists hold; none until the first sort.
    Managed::Ref<VornaEngine::Mesh> sortedMesh;
};
