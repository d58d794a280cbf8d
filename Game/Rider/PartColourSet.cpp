/*
 * Gives the numbered fields of both classes access by index. Two tables of member pointers map an
 * index to its field; Construct and CopyFrom walk a whole table, while Slot and List check the
 * index and return a reference into the object. The macros at the end repeat the field names for
 * registration, so a field added or removed must be changed in the table, the count and the macro
 * together.
 */
#include "Game/Rider/PartColourSet.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace
{
using Colour = VornaEngine::Color32 PartColourSet::*;
// The position is the slot number: entry 15 must stay colour15, since painting and saving go
// through Slot by number.
constexpr Colour kSlots[PartColourSet::kSlotCount] = {
    &PartColourSet::colour0,  &PartColourSet::colour1,  &PartColourSet::colour2,  &PartColourSet::colour3,  &PartColourSet::colour4,
    &PartColourSet::colour5,  &PartColourSet::colour6,  &PartColourSet::colour7,  &PartColourSet::colour8,  &PartColourSet::colour9,
    &PartColourSet::colour10, &PartColourSet::colour11, &PartColourSet::colour12, &PartColourSet::colour13, &PartColourSet::colour14,
    &PartColourSet::colour15, &PartColourSet::colour16};

using ListField = Managed::Ref<PartVertexMap::IndexList> PartVertexMap::*;
// A table shorter than kListCount would still compile, its last entries being null member
// pointers.
constexpr ListField kLists[PartVertexMap::kListCount] = {
    &PartVertexMap::list0,  &PartVertexMap::list1,  &PartVertexMap::list2,  &PartVertexMap::list3,  &PartVertexMap::list4,
    &PartVertexMap::list5,  &PartVertexMap::list6,  &PartVertexMap::list7,  &PartVertexMap::list8,  &PartVertexMap::list9,
    &PartVertexMap::list10, &PartVertexMap::list11, &PartVertexMap::list12, &PartVertexMap::list13, &PartVertexMap::list14,
    &PartVertexMap::list15, &PartVertexMap::list16, &PartVertexMap::list17};
}

void PartColourSet::Construct()
{
    for (Colour slot : kSlots)
        this->*slot = VornaEngine::Color32{45, 45, 45, 255};
}

VornaEngine::Color32& PartColourSet::Slot(int32_t slot)
{
    // The table lookup has no check of its own: 16 is the last slot, and 17 raises.
    if (slot < 0 || slot >= kSlotCount)
        Managed::Raise<System::IndexOutOfRangeException>();
    return this->*kSlots[slot];
}

// Copies the values, so later changes to either set do not reach the other.
void PartColourSet::CopyFrom(PartColourSet& other)
{
    for (Colour slot : kSlots)
        this->*slot = other.*slot;
}

void PartVertexMap::Construct()
{
    // Each map gets lists of its own, so filling one map leaves the others alone.
    for (ListField list : kLists)
        this->*list = Managed::New<IndexList>();
}

Managed::Ref<PartVertexMap::IndexList>& PartVertexMap::List(int32_t list)
{
    if (list < 0 || list >= kListCount)
        Managed::Raise<System::IndexOutOfRangeException>();
    return this->*kLists[list];
}

#define PART_COLOUR_FIELDS(X) X(colour0) X(colour1) X(colour2) X(colour3) X(colour4) X(colour5) X(colour6) X(colour7) X(colour8) \
    X(colour9) X(colour10) X(colour11) X(colour12) X(colour13) X(colour14) X(colour15) X(colour16)
#define PART_LIST_FIELDS(X) X(list0) X(list1) X(list2) X(list3) X(list4) X(list5) X(list6) X(list7) X(list8) X(list9) X(list10) \
    X(list11) X(list12) X(list13) X(list14) X(list15) X(list16) X(list17)
#define PUBLIC_FIELD(name) VORNA_FIELD(name).Public();

VORNA_CLASS_BEGIN(PartColourSet, "", "PartColourSet", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    PART_COLOUR_FIELDS(PUBLIC_FIELD)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PartVertexMap, "", "PartVertexMap", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    PART_LIST_FIELDS(PUBLIC_FIELD)
    VORNA_FIELD(sortedMesh);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
