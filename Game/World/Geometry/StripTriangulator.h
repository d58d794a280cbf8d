// StripTriangulator: a fan-and-strip triangulation for outlines made of a bottom run and a top
// run (ramps authored as one line out and one line back): it walks from both ends towards the
// middle, stepping the far end back whenever the next near edge turns past it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Math/Vector2.h"

class StripTriangulator : public System::Object
{
    VORNA_CLASS(StripTriangulator, System::Object)
public:
    using PointList = System::Collections::Generic::List<VornaEngine::Vector2>;
    using IndexList = System::Collections::Generic::List<int32_t>;

    // Three point indices per triangle.
    static Managed::Ref<IndexList> Triangulate(PointList* points);
};
