// A managed float[] as methods declare it: the array itself, typed so that a signature reads
// "Single[]" (the sample blocks of audio filters and script-fed clips). The object is a
// System::Array: its samples are read through the array, never through a member of this view.
#pragma once

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace VornaEngine
{
class SingleArray : public System::Array
{
public:
    SingleArray() = delete;
    static float* Samples(System::Array* array) { return static_cast<float*>(array->GetElementAddress(0, sizeof(float))); }
};
}

template<>
struct Managed::ClassOf<VornaEngine::SingleArray>
{
    static const Managed::Class& Get() noexcept { return Managed::ClassOf<float>::Get().GetArrayClass(); }
};
