// Small utilities scenes call by name: an event logger with two flags, a component that makes
// its own single instance on a new object when first asked, and a one-shot that activates its
// target and removes its own object.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class EventLogger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EventLogger, VornaEngine::GameBehaviour)
public:
    void Construct();
    void LogFirst();
    void LogSecond();
    void ClearSecond();
    void SetSecond();
    void SetFirst() { firstFlag = true; }
    void ClearBoth();

    bool firstFlag;
    bool secondFlag;
};

class PersistentSingletonFactory : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PersistentSingletonFactory, VornaEngine::GameBehaviour)
public:
    void Construct();
    static Managed::Ref<PersistentSingletonFactory> get_Instance();
    static void Log();
    Managed::Ref<VornaEngine::Object> get_Reference() { return reference; }
    void set_Reference(VornaEngine::Object* value) { reference = value; }

    Managed::Ref<System::String> text;
    Managed::Ref<VornaEngine::Object> reference;
    static Managed::Ref<PersistentSingletonFactory> s_Instance;
};

class ActivateAndRemove : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ActivateAndRemove, VornaEngine::GameBehaviour)
public:
    void set_Target(VornaEngine::GameObject* value) { target = value; }
    void Run();

    Managed::Ref<VornaEngine::GameObject> target;
};
