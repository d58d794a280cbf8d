/*
 * Receives script RPCs, passes them on to other players and invokes the matching script methods.
 * Names collected from scripts are registered with the peer, which calls ReceiveScriptRPC for an
 * arriving message. That reads the header (view ID, mode, for some modes a relay bit and target),
 * then either forwards the call to one player or finds the view, relays the call and hands the
 * arguments to InvokeRPC. From there FindRPCMethod checks the script's method and InvokeRPCMethod
 * decodes the arguments by its declared parameter types. The stream's read offset is shared along
 * this path, so it is saved and restored around each use.
 */
#include "Runtime/Network/NetworkViewRPC.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptMessageNames.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace networkviewrpc
{
// Compared with the low two bits of the mode, so modes 3 and 7 both match; only for these does a
// relay bit follow the mode.
constexpr uint8_t kRelayModes = 3;
constexpr int32_t kModeBits = 3;
constexpr size_t kArenaBlockSize = 1024;

// The argument values of one call (none larger than a quaternion or a message info): blocks of
// 1024 bytes, the first on the stack, freed with the arena.
class ArgumentArena
{
public:
    // Sizes are rounded up to 16, which keeps each address aligned to 16: a 1-byte bool and a
    // 12-byte vector both take 16, so 64 such arguments fill a block. The size must not exceed one
    // block, since a fresh block is not checked again.
    void* Allocate(size_t size)
    {
        size = (size + 15) & ~size_t(15);
        if (m_Used + size > kArenaBlockSize)
        {
            // Blocks are held by pointer, so the addresses already handed out stay valid when the
            // vector grows. The rest of the previous block is left unused.
            m_Blocks.push_back(std::make_unique<Block>());
            m_Current = m_Blocks.back().get();
            m_Used = 0;
        }
        void* address = m_Current->bytes + m_Used;
        m_Used += size;
        // The first block starts uninitialised; zeroing gives a slot a defined value even if the
        // read into it fails.
        std::memset(address, 0, size);
        return address;
    }

private:
    struct Block
    {
        alignas(16) unsigned char bytes[kArenaBlockSize];
    };
    Block m_First;
    // Points into the arena itself until the first overflow, so an arena has to stay at the
    // address where it was built.
    Block* m_Current = &m_First;
    std::vector<std::unique_ptr<Block>> m_Blocks;
    size_t m_Used = 0;
};

// The wire size of one array element, 0 for an element type no RPC carries.
int32_t ArrayElementSize(ScriptingClassPtr element)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (element == nullptr)
        return 0;
    if (element == classes.networkPlayer)
        return 4;
    // Inside an array the ID travels as the raw struct of three 32-bit fields, 12 bytes, and not
    // in the bit form of NetworkViewID::Write.
    if (element == classes.networkViewID)
        return int32_t(sizeof(NetworkViewID));
    if (element == classes.vector3)
        return 12;
    if (element == classes.quaternion)
        return 16;
    switch (ScriptingTypeGetTypeCode(element))
    {
        case kScriptingTypeBoolean:
        case kScriptingTypeUInt8: return 1;
        case kScriptingTypeInt32:
        case kScriptingTypeFloat: return 4;
        // Strings and nested arrays end up here too, so an array of them makes ReadArgument refuse
        // the call.
        default: return 0;
    }
}

// One argument of the declared type into its slot (the value's address, or the object for a text
// or an array); false for a type no RPC carries, or when the stream cannot hold it.
bool ReadArgument(ScriptingClassPtr type, RakNet::BitStream& stream, BitstreamPacker& packer, ArgumentArena& arena,
                  const NetworkMessageInfoRecord& info, void*& slot)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // This argument takes nothing from the stream: it is filled from the record made on arrival,
    // so a method may declare it at any position without shifting the others.
    if (type == classes.networkMessageInfo)
    {
        slot = arena.Allocate(sizeof(NetworkMessageInfoRecord));
        std::memcpy(slot, &info, sizeof(info));
        return true;
    }
    if (type == classes.networkViewID)
    {
        slot = arena.Allocate(sizeof(NetworkViewID));
        // A failed read is not reported by this function. True only says that the type is
        // supported; the packer remembers the failure and InvokeRPCMethod asks for it after the
        // last argument.
        packer.Serialize(*static_cast<NetworkViewID*>(slot));
        return true;
    }
    if (type == classes.networkPlayer)
    {
        slot = arena.Allocate(sizeof(int32_t));
        packer.Serialize(*static_cast<int32_t*>(slot));
        return true;
    }
    if (type == classes.vector3)
    {
        slot = arena.Allocate(sizeof(Vector3f));
        packer.Serialize(*static_cast<Vector3f*>(slot));
        return true;
    }
    if (type == classes.quaternion)
    {
        slot = arena.Allocate(sizeof(Quaternionf));
        packer.Serialize(*static_cast<Quaternionf*>(slot));
        return true;
    }
    switch (ScriptingTypeGetTypeCode(type))
    {
        case kScriptingTypeBoolean:
            slot = arena.Allocate(1);
            packer.Serialize(*static_cast<bool*>(slot));
            return true;
        case kScriptingTypeInt32:
            slot = arena.Allocate(sizeof(int32_t));
            packer.Serialize(*static_cast<int32_t*>(slot));
            return true;
        case kScriptingTypeFloat:
            slot = arena.Allocate(sizeof(float));
            packer.Serialize(*static_cast<float*>(slot));
            return true;
        case kScriptingTypeString:
        {
            // The decoder refuses a length beyond the buffer or the bits left before copying.
            std::vector<char> buffer(BitstreamPacker::kMaxStringLength);
            if (!RakNet::StringCompressor::Instance()->DecodeString(buffer.data(), BitstreamPacker::kMaxStringLength, &stream))
                return false;
            // The slot takes the new string object itself, which does not depend on the local
            // buffer.
            slot = ScriptingStringNew(buffer.data());
            return true;
        }
        case kScriptingTypeSingleDimensionArray:
        {
            ScriptingClassPtr element = ScriptingClassGetElementClass(type);
            const int32_t elementSize = ArrayElementSize(element);
            // The size test is done in 64 bits so that a large count cannot wrap: 100 vectors need
            // 100 * 12 * 8 = 9600 unread bits, and the largest int32 count times 16 bytes still
            // fits easily.
            int32_t count = 0;
            // The count is checked against the bits left before the array is made.
            if (elementSize == 0 || !stream.Read(count) || count < 0 ||
                uint64_t(count) * uint64_t(elementSize) * 8 > stream.GetNumberOfUnreadBits())
                return false;
            ScriptingArrayPtr array = ScriptingArrayNew(element, elementSize, count);
            // An empty array is valid and skips the read, since it has no element 0 whose address
            // could be taken.
            if (array == nullptr || (count > 0 && !stream.ReadBytes(ScriptingArrayElementPtr(array, 0, elementSize), size_t(count) * elementSize)))
                return false;
            slot = array;
            return true;
        }
        default: return false;
    }
}

// Every script RPC name seen, for peers made later; cache building may run on the loading thread.
std::mutex s_NamesMutex;
std::set<std::string> s_Names;
} // namespace networkviewrpc

NetworkMessageInfoRecord MakeNetworkMessageInfo(const RakNet::SystemAddress& sender, double timestamp, const NetworkViewID& viewID)
{
    NetworkMessageInfoRecord info;
    info.timestamp = timestamp;
    NetworkManager* manager = GetNetworkManager();
    // A sender of -1 marks that there was no manager to translate the address into a player index.
    info.sender = manager != nullptr ? manager->GetIndexFromSystemAddress(sender) : -1;
    info.viewID = viewID;
    return info;
}

void CallOnNetworkInstantiate(GameBehaviour& script, const NetworkMessageInfoRecord& info)
{
    // The script cache keeps the handler only when it takes one NetworkMessageInfo.
    ScriptingMethodPtr method = script.GetMethod(kScriptOnNetworkInstantiate);
    if (method == nullptr || script.GetInstance() == nullptr)
        return;
    // The invocation takes pointers to mutable data, so the handler gets a local copy and the
    // caller's const record is left alone. The address of slot serves as an argument list with one
    // entry.
    NetworkMessageInfoRecord copy = info;
    void* slot = &copy;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(method, script.GetInstance(), &slot, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, script.GetInstanceID());
}

void RegisterScriptRPCName(const char* name)
{
    {
        // The lock covers only the set and is released before the manager and peer are used. A
        // name seen before returns at once; a new one that finds no peer stays in the set until
        // RegisterKnownScriptRPCs runs for a later peer.
        std::lock_guard<std::mutex> lock(networkviewrpc::s_NamesMutex);
        if (!networkviewrpc::s_Names.insert(name).second)
            return;
    }
    NetworkManager* manager = GetNetworkManager();
    if (manager != nullptr && manager->GetPeer() != nullptr)
        manager->GetPeer()->RegisterAsRemoteProcedureCall(name, &ReceiveScriptRPC, nullptr);
}

void RegisterKnownScriptRPCs(RakNet::RakPeerInterface& peer)
{
    // Held for the whole loop so that no name is inserted while the set is walked. The mutex is
    // not recursive, so nothing called from the loop may register a name through
    // RegisterScriptRPCName.
    std::lock_guard<std::mutex> lock(networkviewrpc::s_NamesMutex);
    for (const std::string& name : networkviewrpc::s_Names)
        peer.RegisterAsRemoteProcedureCall(name.c_str(), &ReceiveScriptRPC, nullptr);
}

void ReceiveScriptRPC(RakNet::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        return;
    const char* name = parameters->functionName;
    // The byte length is rounded up, 21 bits giving (21 + 7) / 8 = 3 bytes, while the bit count
    // still marks where the data ends.
    RakNet::BitStream stream(parameters->input, (parameters->numberOfBitsOfData + 7) / 8, parameters->numberOfBitsOfData);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Read(stream) || !stream.ReadBits(&mode, networkviewrpc::kModeBits, true))
        return manager->NetworkError(0, "RPC '%s' from %s has malformed arguments", name, parameters->sender.ToString().c_str());
    if (manager->GetDebugLevel() >= 2)
        manager->NetworkLog(0, "Received RPC '%s'- mode %d - sender %s", name, mode & 3, parameters->sender.ToString().c_str());

    bool relay = false;
    // If the message ends right after the mode, relay stays false and the call is handled here.
    if ((mode & 3) == networkviewrpc::kRelayModes && stream.GetNumberOfUnreadBits() > 0)
        stream.ReadBit(relay);
    if (relay)
    {
        int32_t target = 0;
        if (!stream.Read(target))
            return manager->NetworkError(0, "RPC '%s' from %s has malformed arguments", name, parameters->sender.ToString().c_str());
        manager->NetworkLog(0, "Relay RPC to specifc target - player ID %s", std::to_string(target).c_str());
        // The forwarded message repeats the view ID and mode but drops the target and carries a 0
        // relay bit, so the receiver takes it as a call for itself and does not forward it again.
        RakNet::BitStream relayed;
        viewID.Write(relayed);
        relayed.WriteBits(&mode, networkviewrpc::kModeBits, true);
        relayed.Write0();
        while (stream.GetNumberOfUnreadBits() > 0)
        {
            uint8_t bits = 0;
            // Copies in pieces of up to 8 bits because the arguments need not start or end on a
            // byte boundary: 21 remaining bits go as 8, 8 and 5.
            const size_t count = stream.GetNumberOfUnreadBits() < 8 ? stream.GetNumberOfUnreadBits() : 8;
            stream.ReadBits(&bits, count, true);
            relayed.WriteBits(&bits, count, true);
        }
        // Leaves before the view lookup, so the forwarding machine neither needs the view nor
        // invokes the method.
        return manager->RelaySpecificTargetRPC(name, relayed, target);
    }

    NetworkView* view = manager->FindView(viewID);
    if (view == nullptr)
        return manager->NetworkError(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                                     viewID.ToString().c_str());
    // Tested before RelayRPC, so a call for a disabled group is neither relayed nor invoked.
    if (!manager->MayReceiveGroup(parameters->sender, view->GetGroup()))
        return manager->NetworkInfo(0, "RPC %s is ignored since the group of the network view is disabled.", name);

    // RelayRPC gets the stream rewound to its start, header included. The saved offset then brings
    // it back to the first argument for the local call.
    const size_t argumentsStart = stream.GetReadOffset();
    // A timestamp of 0 means that the message carried none, which RelayRPC is told with a null
    // pointer.
    const uint64_t* timestamp = parameters->remoteTimestamp != 0 ? &parameters->remoteTimestamp : nullptr;
    stream.ResetReadPointer();
    manager->RelayRPC(name, mode, viewID, view->GetGroup(), timestamp, parameters->sender, stream);
    stream.SetReadOffset(argumentsStart);
    // The remote timestamp is in milliseconds and scripts get seconds: 2500 becomes 2.5.
    // Converting to double before the division keeps the fraction.
    if (GameObject* gameObject = view->GetGameObjectPtr())
        InvokeRPC(*gameObject, name, stream, parameters->sender, viewID, double(parameters->remoteTimestamp) / 1000.0, *view);
}

bool InvokeRPC(GameObject& gameObject, const char* name, RakNet::BitStream& arguments, const RakNet::SystemAddress& sender,
               const NetworkViewID& viewID, double timestamp, NetworkView& view)
{
    // Marks the first argument, so that a further script on the same object can read the arguments
    // from the beginning.
    const size_t start = arguments.GetReadOffset();
    bool found = false;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.GetClassID() != GameBehaviour::kClassID)
            continue;
        ScriptingMethodPtr method = nullptr;
        const int32_t result = FindRPCMethod(component, name, view, method);
        // FindRPCMethod has already logged the reason, so the search ends without a second
        // message.
        if (result == kRPCMethodFailed)
            return false;
        // A script without the method is no error in itself, as another component may have it.
        if (result == kRPCMethodMissing)
            continue;
        // Decoding for an earlier script may have moved the offset.
        arguments.SetReadOffset(start);
        if (InvokeRPCMethod(static_cast<GameBehaviour&>(component), method, arguments, sender, viewID, timestamp))
            return false;
        found = true;
    }
    // Reached only when no script component has the method or the object has no script component
    // at all.
    if (!found)
    {
        if (NetworkManager* manager = GetNetworkManager())
            manager->NetworkError(view.GetInstanceID(), "RPC call failed because the function '%s' does not exist in any script attached to'%s'",
                                  name, gameObject.GetName());
        return false;
    }
    return true;
}

// Tells three outcomes apart: found, missing, which is silent so that the caller can try other
// scripts, and failed, which is logged here. The method is non-null on return only when it was
// found.
int32_t FindRPCMethod(Vorna::Component& script, const char* name, NetworkView& view, ScriptingMethodPtr& method)
{
    method = nullptr;
    NetworkManager* manager = GetNetworkManager();
    // The finished text goes through "%s", so a percent sign in a function or class name is not
    // read as a format.
    auto fail = [&](const std::string& text) {
        if (manager != nullptr)
            manager->NetworkError(view.GetInstanceID(), "%s", text.c_str());
        return kRPCMethodFailed;
    };
    // This test is what makes the cast to GameBehaviour below valid.
    if (script.GetClassID() != GameBehaviour::kClassID)
        return fail("RPC call failed because the observed object is not a script.");
    GameBehaviour& behaviour = static_cast<GameBehaviour&>(script);
    ScriptingClassPtr klass = behaviour.GetScriptClass();
    if (behaviour.GetInstance() == nullptr || klass == nullptr)
        return fail(std::string("RPC call failed because the script couldn't be loaded. The function was '") + name + "'.");
    // The search includes base classes but skips static methods, since the call needs a script
    // instance.
    method = ScriptingFindMethodInHierarchy(klass, name, kScriptingSearchInstanceOnly);
    if (method == nullptr)
        return kRPCMethodMissing;
    ScriptingClassPtr rpc = GetCommonScriptingClasses().rpc;
    // The attribute is what opens a method to remote calls. If the attribute class itself is not
    // available, the method is refused as well.
    if (rpc != nullptr && ScriptingMethodHasAttribute(method, rpc))
        return kRPCMethodFound;
    method = nullptr;
    return fail(std::string("RPC call failed because the function '") + name + "' in '" + behaviour.GetScriptClassName().c_str() +
                "' does not have the RPC attribute. You need to add the RPC attribute in front of the function declaration");
}

bool InvokeRPCMethod(GameBehaviour& script, ScriptingMethodPtr method, RakNet::BitStream& arguments, const RakNet::SystemAddress& sender,
                     const NetworkViewID& viewID, double timestamp)
{
    // The slots point into the arena, so it has to live until the invocation has returned.
    networkviewrpc::ArgumentArena arena;
    const NetworkMessageInfoRecord info = MakeNetworkMessageInfo(sender, timestamp, viewID);
    const int32_t count = ScriptingMethodGetParamCount(method);
    std::vector<void*> slots(size_t(count > 0 ? count : 0), nullptr);
    BitstreamPacker packer(arguments, true);
    bool supported = true;
    // Arguments carry no names or types on the wire; they are matched purely by the order of the
    // declared parameters. The loop ends at the first one that cannot be read, because the
    // position of the next would be unknown.
    for (int32_t i = 0; i < count && supported; ++i)
        supported = networkviewrpc::ReadArgument(ScriptingMethodGetParamType(method, i), arguments, packer, arena, info, slots[size_t(i)]);
    // Two kinds of failure meet here: a type or length refused by ReadArgument, and a short read
    // noted by the packer. In both cases the method is not called with partial arguments.
    if (!supported || !packer.NoErrors())
    {
        if (NetworkManager* manager = GetNetworkManager())
            manager->NetworkError(script.GetInstanceID(),
                                  "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of '%s'.",
                                  ScriptingMethodGetName(method), script.GetScriptClassName().c_str());
        return false;
    }
    ScriptingExceptionPtr exception = nullptr;
    // A method without parameters gets a null argument list instead of the data pointer of an
    // empty vector.
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, script.GetInstance(), count > 0 ? slots.data() : nullptr, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, script.GetInstanceID());
        return false;
    }
    // A handler may return an object, as a coroutine does; it is passed on together with its
    // script and method. A null result starts nothing.
    if (result != nullptr)
        Coroutine::StartChecked(script, method, result);
    return true;
}
