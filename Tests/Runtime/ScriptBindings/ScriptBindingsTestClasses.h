// Managed classes of the binding tests: the script-component base (a stand-in over the real
// Behaviour until the behaviour-script API is written) and scripts of a test assembly.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BindingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

// What the scripts were told, in order ("OnDisable Kicker", "OnHit Rail 7" …).
std::vector<std::string>& Journal();

class IGrindable : public System::Object
{
    VORNA_CLASS(IGrindable, System::Object)
};

class Ramp : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Ramp, VornaEngine::GameBehaviour)
public:
    void OnDisable();
    void OnDestroy();
    void OnHit(System::Object* value);
};

class Kicker : public Ramp
{
    VORNA_CLASS(Kicker, Ramp)
};

class Rail : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rail, VornaEngine::GameBehaviour)
public:
    void OnHit(System::Object* value);
};
}
