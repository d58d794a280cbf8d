// VornaEngine.Object: the managed reference to an engine object, the base of every
// managed class that stands for one. Its first field (byte 16), "cachedPtr", holds the
// native object's address; the engine writes it and clears it when the native object
// is gone. The scripting API adds the class's members.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
// The engine's managed assembly, "VornaEngine.dll".
VORNA_DECLARE_ASSEMBLY(GetEngineAssembly)

class Object : public System::Object
{
    VORNA_CLASS(Object, System::Object)
public:
    void* GetCachedPtr() const noexcept { return m_CachedPtr; }
    void SetCachedPtr(void* native) noexcept { m_CachedPtr = native; }

private:
    void* m_CachedPtr;
};
}
