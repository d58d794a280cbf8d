// The framework's single objects (registries, pools) live for the whole run: their reference
// is never released, also not at exit, when the managed runtime may already be gone.
#pragma once

#include <utility>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine::UI
{
template<class T>
T& KeptForTheRun(Managed::Ref<T> object)
{
    return **new Managed::Ref<T>(std::move(object));
}
}
