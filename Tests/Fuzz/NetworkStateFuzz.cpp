// A network view's state as a peer sends it: the observed transform's values read from the bytes
// after the message header, whole (unreliable views) or against a previous state of its own
// (delta-compressed views, the first half of the input being that state). A state cut short
// changes nothing and is reported; the digest is the transform's values after each read.
#include <cstring>

#include "Platform/RakNet/BitStream.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
void RegisterNetworkClasses()
{
    InvokeTransformClassRegistrations();
    NetworkView::StaticRegisterClassID();
    NetworkManager::StaticRegisterClassID();
}

void AppendTransform(std::string& digest, Transform& transform)
{
    const Vector3f position = transform.GetLocalPosition();
    const Quaternionf rotation = transform.GetLocalRotation();
    const Vector3f scale = transform.GetLocalScale();
    AppendToDigest(digest, position);
    AppendToDigest(digest, rotation);
    AppendToDigest(digest, scale);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&RegisterNetworkClasses), true);
    (void)s_Classes;
    GameObject* gameObject = CreateGameObject("Synced");
    auto* view = static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
    Transform& transform = *gameObject->GetTransform<Transform>();
    view->SetObserved(&transform);
    bool read = true;
    for (int32_t mode : {NetworkView::kUnreliable, NetworkView::kReliableDeltaCompressed})
    {
        view->SetStateSynchronization(mode);
        const int32_t errors = CountFuzzErrorRecords();
        // The delta view first takes half the input as its initial state, then the rest as an update.
        const size_t half = mode == NetworkView::kReliableDeltaCompressed ? size / 2 : size;
        RakNet::BitStream first(data, half);
        view->ReceiveState(first, 1.0, NetworkManager::kStateUpdateInitial);
        if (half < size)
        {
            RakNet::BitStream second(data + half, size - half);
            view->ReceiveState(second, 2.0, NetworkManager::kStateUpdate);
        }
        read = read && CountFuzzErrorRecords() == errors;
        AppendTransform(digest, transform);
    }
    DestroyObjectHighLevel(gameObject);
    return read;
}
} // namespace

VORNA_FUZZ_READ(Read)
