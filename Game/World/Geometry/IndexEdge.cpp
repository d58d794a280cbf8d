/*
 * Index edges compare without regard to direction, so 3-7 equals 7-3, and the header's XOR hash is
 * order-free as well, as it must be for equal edges to hash alike.
 */
#include "Game/World/Geometry/IndexEdge.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"

bool IndexEdge::Equals(const System::Object* other) const
{
    const IndexEdge* edge = Managed::As<IndexEdge>(const_cast<System::Object*>(other));
    return edge != nullptr && ((edge->a == a && edge->b == b) || (edge->a == b && edge->b == a));
}

VORNA_CLASS_BEGIN(IndexEdge, "", "IndexEdge", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(a).Public();
    VORNA_FIELD(b).Public();
    VORNA_CONSTRUCTOR(ConstructWith);
VORNA_CLASS_END
