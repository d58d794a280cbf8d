// An RPC with two ints arriving at a server through the receive handler (view lookup, group test,
// forwarding, method lookup, argument reading and the call) against reading the same bits, finding
// the view by its ID and testing its group as the handler must, finding the method by its name and
// invoking it through the scripting facade (the plain form once skipped the view and its group);
// the "speedup" counter is baseline time / measured time.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Network/LoopbackPair.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Networking/RPC.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace Bench
{
VORNA_ASSEMBLY(BenchAssembly, "NetworkScriptBenchmarks.dll")

class Scorer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Scorer, VornaEngine::GameBehaviour)
public:
    void Score(int32_t a, int32_t b) { m_Total += a + b; }
    int64_t m_Total;
};
}

VORNA_CLASS_BEGIN(Bench::Scorer, "Bench", "Scorer", Bench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(Score).Attribute<VornaEngine::RPC>();
VORNA_CLASS_END

namespace
{
void EnsureEnvironment()
{
    RunBenchmarkBringUpOnce([] {
        RegisterScriptHostClassesForTests();
        InvokeInputClassRegistrations();
        NetworkView::StaticRegisterClassID();
        NetworkManager::StaticRegisterClassID();
        // Started once for the program and never stopped: its benchmarks share it.
        static ScriptHostForTests s_Host;
        s_Host.Start("NetworkScriptBenchmarks", {"NetworkScriptBenchmarks.dll"});
    });
}

void BM_TwoIntRPCThroughTheReceiveHandler(benchmark::State& state)
{
    EnsureEnvironment();
    // A client connected over 127.0.0.1: the server takes RPCs only from its players.
    LoopbackPair pair;
    NetworkManager& server = pair.server;
    GameObject* gameObject = CreateGameObject("Scoreboard");
    auto* view = static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
    view->SetViewID(NetworkViewID::Scene(1));
    ScriptingClassPtr klass = ScriptingManager::FindClassInContext("NetworkScriptBenchmarks.dll", "Bench", "Scorer");
    std::string error;
    auto* script = static_cast<GameBehaviour*>(AddComponentByClassID(*gameObject, GameBehaviour::kClassID, klass, &error));

    RakNet::BitStream arguments;
    view->GetViewID().Write(arguments);
    uint8_t mode = 0;
    arguments.WriteBits(&mode, 3, true);
    BitstreamPacker packer(arguments, false);
    int32_t a = 3;
    int32_t b = 4;
    packer.Serialize(a);
    packer.Serialize(b);
    RakNet::RPCParameters parameters;
    parameters.input = arguments.GetData();
    parameters.numberOfBitsOfData = uint32_t(arguments.GetNumberOfBitsUsed());
    parameters.sender = pair.ClientAddress();
    parameters.remoteTimestamp = 1000;
    parameters.functionName = "Score";
    auto receive = [&] { ReceiveScriptRPC(&parameters); };

    // The plain form reads the same bits and finds the method by the same name.
    auto facade = [&] {
        RakNet::BitStream stream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8, parameters.numberOfBitsOfData);
        NetworkViewID viewID;
        uint8_t readMode = 0;
        viewID.Read(stream);
        stream.ReadBits(&readMode, 3, true);
        NetworkView* receiver = server.FindView(viewID);
        if (receiver == nullptr || !server.MayReceiveGroup(parameters.sender, receiver->GetGroup()))
            return;
        int32_t first = 0;
        int32_t second = 0;
        stream.Read(first);
        stream.Read(second);
        ScriptingMethodPtr method = ScriptingFindMethodInHierarchy(klass, parameters.functionName, kScriptingSearchInstanceOnly);
        void* slots[] = {&first, &second};
        ScriptingExceptionPtr exception = nullptr;
        ScriptingMethodInvoke(method, script->GetInstance(), slots, &exception);
        benchmark::DoNotOptimize(exception);
    };
    for (auto _ : state)
        receive();
    ReportSpeedup(state, receive, facade, 20000);

    DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_TwoIntRPCThroughTheReceiveHandler);
}
