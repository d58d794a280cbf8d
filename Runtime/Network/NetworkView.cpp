/*
 * Keeps a view's identity, its owner and its per-player bits, and links the component into the
 * network manager's lists. Loading puts the view into the list of all views and settles its scene
 * ID, while AddToManager and RemoveFromManager deal with synchronisation only. m_Scope and
 * m_InitialStateSent are indexed by the same player index and grow on demand; a missing entry is
 * taken as in scope by CheckScope and as not sent by GetInitialStateSent. The class hooks at the
 * top also connect script RPC names to their registration.
 */
#include "Runtime/Network/NetworkView.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace networkview
{
IMPLEMENT_OBJECT_SERIALIZE(NetworkView, s_NetworkViewTransfer);

constexpr int32_t kTransformClassID = 4;
constexpr int32_t kRectTransformClassID = 224;

void InitializeClass()
{
    RegisterObjectTransferFunctions(NetworkView::kClassID, &s_NetworkViewTransfer);
    SetRPCRegistrationHook(&RegisterScriptRPCName);
}

void CleanupClass()
{
    // Passing null takes back both pointers that InitializeClass handed out.
    RegisterObjectTransferFunctions(NetworkView::kClassID, nullptr);
    SetRPCRegistrationHook(nullptr);
}

int32_t DebugLevel()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

// The index must not be negative, since the cast to size_t would turn -1 into a huge size; the
// callers sort that out first. Growing gives skipped entries the fill value: with 1 entry, index 3
// resizes to 4, entries 1 and 2 take fill, and entry 3 then takes value.
void SetBit(std::vector<bool>& bits, int32_t index, bool value, bool fill)
{
    if (size_t(index) >= bits.size())
        bits.resize(size_t(index) + 1, fill);
    bits[size_t(index)] = value;
}
} // namespace networkview

IMPLEMENT_OBJECT_CLASS(NetworkView, &networkview::InitializeClass, nullptr, &networkview::CleanupClass)

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_StateSynchronization(kReliableDeltaCompressed)
    , m_OwnerAddress{0, 0, 0}
    , m_Group(0)
    , m_InitialStateReceived(false)
    , m_SyncNode(this)
    , m_AllNode(this)
{
}

NetworkView::~NetworkView()
{
    // The lists link through nodes stored inside this object, so it has to leave both before its
    // memory goes.
    m_SyncNode.RemoveFromList();
    m_AllNode.RemoveFromList();
}

void NetworkView::CleanupBeforeDestroy()
{
    // Unlinking comes before the base class cleanup, so a walk over the manager's lists no longer
    // meets a view that is being taken down.
    m_SyncNode.RemoveFromList();
    m_AllNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void NetworkView::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    NetworkManager* manager = GetNetworkManager();
    if (manager != nullptr)
        manager->AddToAllViews(*this);
    if (IsActive())
        SetupSceneViewID();
    // NetworkViewID transfers only its id and type, so a loaded scene ID has no level prefix of
    // its own and takes the manager's current one. This runs after SetupSceneViewID, which may
    // just have replaced the ID.
    if ((mode & 1) != 0 && m_ViewID.IsScene() && manager != nullptr)
        m_ViewID.levelPrefix = manager->GetLevelPrefix();
}

void NetworkView::SetupSceneViewID()
{
    NetworkManager* manager = GetNetworkManager();
    if (IsWorldPlaying() || manager == nullptr)
        return;
    // Unassigned means that all three fields are 0, so an allocated ID with number 0 counts as no
    // ID too.
    if (m_ViewID.IsUnassigned())
    {
        if (manager->GetDebugLevel() >= 1)
            LogStringObject("Allocating scene view ID to new object", GetInstanceID());
        m_ViewID = manager->NextSceneViewID();
        return;
    }
    m_ViewID = manager->ValidateSceneViewID(*this, m_ViewID);
}

void NetworkView::Reset()
{
    Super::Reset();
    // An observed component that is already set survives the reset.
    if (m_Observed.Get() != nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject->GetComponentAtIndex(i);
        int32_t classID = component.GetClassID();
        // The first transform of either kind in component order wins; if there is none, m_Observed
        // stays null.
        if (classID == networkview::kTransformClassID || classID == networkview::kRectTransformClassID)
        {
            m_Observed = &component;
            return;
        }
    }
}

void NetworkView::AddToManager()
{
    // The mode counts as it is at this moment: SetStateSynchronization only stores a value and
    // moves no view between lists itself.
    if (NetworkManager* manager = GetNetworkManager())
        manager->AddToSyncLists(*this, m_StateSynchronization != kSynchronizationOff);
}

void NetworkView::RemoveFromManager()
{
    // m_AllNode stays linked, so the view remains in the list of all views until it is destroyed.
    m_SyncNode.RemoveFromList();
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManager();
    if (networkview::DebugLevel() >= 2)
        LogStringObject(FormatString("Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                                     m_ViewID.ToString().c_str(), viewID.ToString().c_str()).c_str(),
                        GetInstanceID());
    // The zero address stands unless a branch below finds the owner. On a client that means a view
    // owned by another player keeps it, because only the server looks up other players' addresses.
    m_OwnerAddress = RakNet::SystemAddress{0, 0, 0};
    if (manager != nullptr)
    {
        int32_t owner = manager->GetViewIDAllocator().FindOwner(viewID);
        if (owner == manager->GetPlayerID())
            m_OwnerAddress = manager->GetOwnAddress();
        else if (manager->IsServer() && manager->GetPlayerAddress(owner) != RakNet::kUnassignedSystemAddress)
            m_OwnerAddress = manager->GetPlayerAddress(owner);
        // The scope set follows the number of init indices in use. Entries that survive the resize
        // keep their value and new ones start in scope: going from 2 to 4 players leaves entries 0
        // and 1 alone and sets 2 and 3 to true.
        size_t players = manager->GetUsedInitIndices().size();
        if (players == 0)
            m_Scope.clear();
        else
            m_Scope.resize(players, true);
    }
    m_ViewID = viewID;
}

void NetworkView::SetScope(int32_t index, bool inScope)
{
    if (index < 0)
    {
        m_Scope.clear();
        return;
    }
    // Has to be worked out before SetBit, which enlarges the set; afterwards a new index would
    // look like an old one in the log.
    bool grew = size_t(index) >= m_Scope.size();
    networkview::SetBit(m_Scope, index, inScope, false);
    if (networkview::DebugLevel() >= 1)
        LogStringObject(FormatString(grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                                     index, inScope ? "in" : "out of", m_ViewID.ToString().c_str()).c_str(),
                        GetInstanceID());
}

bool NetworkView::CheckScope(int32_t index)
{
    if (index >= 0 && size_t(index) < m_Scope.size())
        return m_Scope[size_t(index)];
    SetScope(index, true);
    return true;
}

void NetworkView::SetInitialStateSent(int32_t index, bool sent)
{
    if (index < 0)
    {
        m_InitialStateSent.clear();
        return;
    }
    // Clearing the bit of an index beyond the end stores nothing, because GetInitialStateSent
    // already reads a missing entry as false.
    if (size_t(index) < m_InitialStateSent.size())
    {
        m_InitialStateSent[size_t(index)] = sent;
        if (networkview::DebugLevel() >= 1)
            LogStringObject(FormatString("Initial state being sent to index %d", index).c_str(), GetInstanceID());
    }
    else if (sent)
        networkview::SetBit(m_InitialStateSent, index, true, false);
}

bool NetworkView::GetInitialStateSent(int32_t index) const
{
    return index >= 0 && size_t(index) < m_InitialStateSent.size() && m_InitialStateSent[size_t(index)];
}

void NetworkView::ClearInitialState()
{
    m_InitialStateSent.clear();
    m_OwnerAddress = RakNet::SystemAddress{0, 0, 0};
}

void NetworkView::ResetPlayerIndex(int32_t index)
{
    if (index < 0)
        return;
    if (size_t(index) < m_InitialStateSent.size())
        m_InitialStateSent[size_t(index)] = false;
    // Filling with true puts indices skipped by the growth in scope as well, whereas SetScope
    // leaves them out of it.
    networkview::SetBit(m_Scope, index, true, true);
}

