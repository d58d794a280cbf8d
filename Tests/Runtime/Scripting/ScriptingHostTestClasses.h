// Managed classes for the script host's tests: the engine assembly's script bases (over the
// real Behaviour), a message parameter, and script classes of the test assembly.
#pragma once

#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Core/Transform.h"
// A message parameter that is not an engine object.
#include "ScriptingAPI/Physics/Collision.h"

namespace ScriptingTests
{
class Rider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rider, VornaEngine::GameBehaviour)
public:
    void Update() { ++s_Updates; }
    void Fail();
    bool Ready() { return s_Ready; }
    int32_t Answer() { return 42; }
    int32_t Sum(int32_t a, int32_t b, int32_t c) { return a + b + c; }
    int32_t Single(int32_t a) { return a; }
    static int32_t Difference(int32_t a, int32_t b) { return a - b; }
    static int32_t ReadID(VornaEngine::Object* object) { return object != nullptr ? object->ReadInstanceId() : -1; }

    static inline int s_Updates = 0;
    static inline bool s_Ready = true;
};

// A script that happens to share an engine class's name.
class Transform : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Transform, VornaEngine::GameBehaviour)
};

class Settings : public VornaEngine::ScriptableObject
{
    VORNA_CLASS(Settings, VornaEngine::ScriptableObject)
};

class Outer : public System::Object
{
    VORNA_CLASS(Outer, System::Object)
};

class Inner : public System::Object
{
    VORNA_CLASS(Inner, System::Object)
};

class Deeper : public System::Object
{
    VORNA_CLASS(Deeper, System::Object)
};

class Base : public System::Object
{
    VORNA_CLASS(Base, System::Object)
public:
    void OnlyInBase() {}
    void Shared() {}
    void Takes(int32_t) {}
};

class Derived : public Base
{
    VORNA_CLASS(Derived, Base)
public:
    void Shared() {}
};

// Marked as a generic instance, over a plain base.
class GenericDerived : public Derived
{
    VORNA_CLASS(GenericDerived, Derived)
};
}
