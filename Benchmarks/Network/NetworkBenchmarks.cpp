// The idle network manager's frame update with 1,000 views against an empty loop over them, delta
// packing of 1,000 floats against plain bit-stream writes of the same floats, and a server sending
// 100 transform views' states to one client over 127.0.0.1 against packing the same values into a
// plain bit stream and sending it there; the "speedup" counter is baseline time / measured time.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Network/LoopbackPair.h"
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Must run before a benchmark produces managers, game objects or views, as these are created by
// class ID. The delta-packing benchmark creates none and does without it.
void EnsureClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        NetworkView::StaticRegisterClassID();
        NetworkManager::StaticRegisterClassID();
    });
}

// The manager is neither started as a server nor connected to one, so the update has no traffic to
// handle and what remains is its fixed cost and whatever it spends on the views.
void BM_IdleNetworkUpdateWith1000Views(benchmark::State& state)
{
    EnsureClassesRegistered();
    auto* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    // The manager becomes the current one before the first view is created and stays so until the
    // last is destroyed.
    GetManagerContext().managers[kNetworkManagerSlot] = manager;
    std::vector<GameObject*> objects;
    std::vector<NetworkView*> views;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        GameObject* gameObject = CreateGameObject("View");
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
        view->SetViewID(NetworkViewID::Allocated(i));
        objects.push_back(gameObject);
        views.push_back(view);
    }
    for (auto _ : state)
        manager->NetworkUpdate();
    ReportSpeedup(
        state, [&] { manager->NetworkUpdate(); },
        [&] {
            // Passing each pointer to DoNotOptimize keeps the compiler from dropping a loop that
            // has no other effect.
            for (NetworkView* view : views)
                benchmark::DoNotOptimize(view);
        },
        2000);
    // The order matters: the views go while their manager is still current, then the slot is
    // cleared so that it does not point to a deleted object, and the manager goes last.
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
    GetManagerContext().managers[kNetworkManagerSlot] = nullptr;
    manager->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
}
BENCHMARK(BM_IdleNetworkUpdateWith1000Views);

// Both forms write the same 1,000 floats, 0 to 499.5 in steps of 0.5, into one reused stream. The
// previous state is not updated between passes, so each pass makes the same comparisons.
void BM_DeltaPack1000Floats(benchmark::State& state)
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i) * 0.5f;
    // Half the values drift past the tolerance since the previous state.
    std::vector<uint8_t> previous(values.size() * sizeof(float));
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Against the tolerance of 0.1 used below, an even index differs by 0.01 and counts as
        // unchanged, while an odd one differs by 1. For example, value 3 is 1.5 and its prior 2.5.
        float prior = values[i] + (i % 2 == 0 ? 0.01f : 1.0f);
        // The previous state is a flat run of bytes, four per float, in the order in which the
        // values are serialized later.
        std::memcpy(previous.data() + i * sizeof(float), &prior, sizeof(float));
    }
    std::vector<uint8_t> next;
    // Clearing a vector keeps its capacity, so with 4,000 bytes set aside here the timed passes
    // need not grow it for a state of this size.
    next.reserve(previous.size());
    RakNet::BitStream stream;
    auto delta = [&] {
        stream.Reset();
        next.clear();
        // A new packer for each pass starts again at the beginning of the previous state; the
        // stream and the next state were emptied just before for the same reason.
        BitstreamPacker packer(stream, &next, previous.data(), int32_t(previous.size()), false);
        for (float value : values)
            packer.Serialize(value, 0.1f);
        benchmark::DoNotOptimize(packer.HasChanged());
    };
    auto plain = [&] {
        stream.Reset();
        for (float value : values)
            stream.Write(value);
        benchmark::DoNotOptimize(stream.GetData());
    };
    for (auto _ : state)
        delta();
    ReportSpeedup(state, delta, plain, 200);
}
BENCHMARK(BM_DeltaPack1000Floats);

// Measures the sending side alone: the client is not updated during the passes, so receiving and
// applying the states is not part of the time.
void BM_Synchronise100TransformViewsToALoopbackClient(benchmark::State& state)
{
    EnsureClassesRegistered();
    // Leaves the server as the current manager, so the views below are created under it. Being a
    // local, the pair is destroyed after the objects have been, and both managers outlive the
    // views.
    LoopbackPair pair;
    NetworkManager& server = pair.server;
    std::vector<GameObject*> objects;
    std::vector<NetworkView*> views;
    for (uint32_t i = 0; i < 100; ++i)
    {
        GameObject* gameObject = CreateGameObject("Rider");
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
        // Scene IDs run from 1 to 100, one for each view.
        view->SetViewID(NetworkViewID::Scene(i + 1));
        view->SetStateSynchronization(NetworkView::kUnreliable);
        // The observed component is the transform, so the state sent is its position, rotation and
        // scale, the three values the plain form packs by hand.
        view->SetObserved(gameObject->GetTransform<Transform>());
        objects.push_back(gameObject);
        views.push_back(view);
    }
    float step = 0.0f;
    auto synchronise = [&] {
        // Both forms advance the same counter, so x is a new value in every pass (1, 2, 3 and so
        // on) and no pass finds the position it left behind.
        step += 1.0f;
        for (NetworkView* view : views)
        {
            view->GetGameObject().GetTransform<Transform>()->SetLocalPosition(Vector3f(step, 0, 0));
            view->SendStateToAll();
        }
    };
    RakNet::BitStream stream;
    // Looked up once, outside the timed code.
    const RakNet::SystemAddress clientAddress = pair.ClientAddress();
    auto plain = [&] {
        step += 1.0f;
        for (NetworkView* view : views)
        {
            Transform& transform = *view->GetGameObject().GetTransform<Transform>();
            // The plain form moves the transform too, so that this cost falls on both sides of the
            // comparison.
            transform.SetLocalPosition(Vector3f(step, 0, 0));
            // The stream is emptied for each view, which makes 100 small messages per pass instead
            // of one large one.
            stream.Reset();
            BitstreamPacker packer(stream, false);
            Vector3f position = transform.GetLocalPosition();
            Quaternionf rotation = transform.GetLocalRotation();
            Vector3f scale = transform.GetLocalScale();
            packer.Serialize(position);
            packer.Serialize(rotation);
            packer.Serialize(scale);
            // With broadcast false, the address names the one receiver. The message is unreliable
            // and sequenced on channel 0, so a lost one is not sent again.
            server.GetPeer()->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::UNRELIABLE_SEQUENCED, 0, clientAddress, false);
        }
    };
    for (auto _ : state)
        synchronise();
    ReportSpeedup(state, synchronise, plain, 100);
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_Synchronise100TransformViewsToALoopbackClient);
}
