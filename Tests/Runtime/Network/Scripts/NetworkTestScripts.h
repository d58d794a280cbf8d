// Scripts of the network script tests, as a game writes them: RPC receivers that note what they
// were called with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Networking/BitStream.h"
#include "ScriptingAPI/Networking/NetworkMessageInfo.h"

// What the scripts did, in order, emptied by taking.
std::vector<std::string> TakeScriptNotes();

namespace NetworkScriptTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

// A managed int[] as a parameter declares it.
class Int32Array : public System::Array
{
public:
    Int32Array() = delete;
};

class Racer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Racer, VornaEngine::GameBehaviour)
public:
    void Score(int32_t a, int32_t b);
    void Crash(int32_t a);
    void Unmarked();
    void Stamp(int32_t a, VornaEngine::NetworkMessageInfo info, int32_t b);
    void Shout(System::String* text);
    void Laps(Int32Array* laps);
    void Move(VornaEngine::Vector3 position, bool boost, float speed);
    Managed::Enumerator Wheelie();
    void OnNetworkInstantiate(VornaEngine::NetworkMessageInfo info);
};

// A script that synchronises its own fields, noting the direction and the message's time.
class Pilot : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Pilot, VornaEngine::GameBehaviour)
public:
    void OnSerializeNetworkView(VornaEngine::BitStream* stream, VornaEngine::NetworkMessageInfo info);

    int32_t m_Laps = 0;
    float m_Speed = 0.0f;
    bool m_Boost = false;
    VornaEngine::Vector3 m_Position{0, 0, 0};
    VornaEngine::NetworkPlayer m_Leader{-1};
    Managed::Ref<System::String> m_Name;
    char16_t m_Grade = 0;
    int16_t m_Gear = 0;
    VornaEngine::Quaternion m_Lean{0, 0, 0, 1};
    VornaEngine::NetworkViewID m_Rival{0, 0, 0};
};

// A second script that has the same RPCs: it runs only when the first one's call fails.
class Spectator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Spectator, VornaEngine::GameBehaviour)
public:
    void Score(int32_t a, int32_t b);
    void Crash(int32_t a);
    void Unmarked();
};
}

template<>
struct Managed::ClassOf<NetworkScriptTests::Int32Array>
{
    static const Managed::Class& Get() noexcept { return Managed::ClassOf<int32_t>::Get().GetArrayClass(); }
};
