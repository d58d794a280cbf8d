// The shared point lists of lines and trails: reference-counted so that geometry jobs read one
// while the main thread changes a copy (copy-on-write, the list made unique before each change).
#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

// One recorded trail point: where and when (16 bytes).
struct TrailPoint
{
    Vector3f position;
    float time;
};
static_assert(sizeof(TrailPoint) == 16, "trail points are 16 bytes");

template<class Point>
class SharedPointList : public ThreadSharedObject
{
public:
    explicit SharedPointList(MemoryLabel label) : m_Label(label), m_Points(label) {}

    // A new list (one reference, under the label).
    static SharedPointList* Create(MemoryLabel label) { return VORNA_NEW(SharedPointList, label)(label); }
    // This list when nobody else holds it; otherwise a copy with one reference, and this list
    // loses the reference the caller held.
    SharedPointList* MakeUnique()
    {
        if (GetRefCount() == 1)
            return this;
        SharedPointList* copy = Create(m_Label);
        copy->m_Points = m_Points;
        Release();
        return copy;
    }
    void Release() { ThreadSharedObject::Release(m_Label); }

    dynamic_array<Point>& GetPoints() { return m_Points; }
    const dynamic_array<Point>& GetPoints() const { return m_Points; }

private:
    MemoryLabel m_Label;
    dynamic_array<Point> m_Points;
};

using LinePoints = SharedPointList<Vector3f>;
using TrailPoints = SharedPointList<TrailPoint>;
