// IndexEdge: an edge between two vertex indices of a triangulation; equal to the same pair in
// either order.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

class IndexEdge : public System::Object
{
    VORNA_CLASS(IndexEdge, System::Object)
public:
    void ConstructWith(int32_t first, int32_t second)
    {
        a = first;
        b = second;
    }
    bool Equals(const System::Object* other) const override;
    int32_t GetHashCode() const override { return a ^ b; }

    int32_t a;
    int32_t b;
};
