/*
 * Passes script values to and from the engine's network stream. Each method takes its value by
 * reference and gives the engine its address, so the same call can serve for reading and for
 * writing; GetIsReading and GetIsWriting ask the engine which one applies. Most types have an
 * internal call of their own, but a player travels as its integer index through SerializeInt. The
 * registration at the end exposes the methods to scripts.
 */
#include "ScriptingAPI/Networking/BitStream.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void BitStream::SerializeBool(bool& value)
{
    static Managed::InternalCall<void(BitStream*, int32_t*)> s_Call("VornaEngine.BitStream::Serializeb(System.Int32&)");
    // The engine call takes a 32-bit integer, so the bool goes through a local word; passing the
    // address of the one-byte bool would let the engine write past it.
    int32_t word = value ? 1 : 0;
    s_Call(this, &word);
    // Copies the word back in case the engine changed it. Any nonzero word counts as true, so 1
    // and 2 both give true.
    value = word != 0;
}

void BitStream::SerializeChar(char16_t& value)
{
    static Managed::InternalCall<void(BitStream*, char16_t*)> s_Call("VornaEngine.BitStream::Serializec(System.Char&)");
    s_Call(this, &value);
}

void BitStream::SerializeShort(int16_t& value)
{
    static Managed::InternalCall<void(BitStream*, int16_t*)> s_Call("VornaEngine.BitStream::Serializes(System.Int16&)");
    s_Call(this, &value);
}

void BitStream::SerializeInt(int32_t& value)
{
    static Managed::InternalCall<void(BitStream*, int32_t*)> s_Call("VornaEngine.BitStream::Serializei(System.Int32&)");
    s_Call(this, &value);
}

void BitStream::SerializeFloatWithDelta(float& value, float maxDelta)
{
    // The tolerance goes to the engine unchanged; nothing is compared or rounded here.
    // SerializeFloat reaches this same call with the default tolerance.
    static Managed::InternalCall<void(BitStream*, float*, float)> s_Call("VornaEngine.BitStream::Serializef(System.Single&,System.Single)");
    s_Call(this, &value, maxDelta);
}

void BitStream::SerializeQuaternionWithDelta(Quaternion& value, float maxDelta)
{
    // The signature names the stream as its first parameter, whereas those of the scalar calls
    // leave it out. In both forms the stream is passed first.
    static Managed::InternalCall<void(BitStream*, Quaternion*, float)> s_Call(
        "VornaEngine.BitStream::INTERNAL_CALL_Serializeq(VornaEngine.BitStream,VornaEngine.Quaternion&,System.Single)");
    s_Call(this, &value, maxDelta);
}

void BitStream::SerializeVector3WithDelta(Vector3& value, float maxDelta)
{
    static Managed::InternalCall<void(BitStream*, Vector3*, float)> s_Call(
        "VornaEngine.BitStream::INTERNAL_CALL_Serializev(VornaEngine.BitStream,VornaEngine.Vector3&,System.Single)");
    s_Call(this, &value, maxDelta);
}

void BitStream::SerializePlayer(NetworkPlayer& value)
{
    int32_t index = value.index;
    SerializeInt(index);
    // Without this copy back, an index read from the stream would stay in the local and the
    // caller's player would keep its old one.
    value.index = index;
}

void BitStream::SerializeViewID(NetworkViewID& value)
{
    static Managed::InternalCall<void(BitStream*, NetworkViewID*)> s_Call(
        "VornaEngine.BitStream::INTERNAL_CALL_Serializen(VornaEngine.BitStream,VornaEngine.NetworkViewID&)");
    s_Call(this, &value);
}

void BitStream::SerializeText(Managed::Ref<System::String>& value)
{
    static Managed::InternalCall<void(BitStream*, Managed::Ref<System::String>*)> s_Call("VornaEngine.BitStream::Serialize(System.String&)");
    // Hands over the address of the reference, not of the characters, so the engine can put a
    // different string in the caller's variable.
    s_Call(this, &value);
}

bool BitStream::GetIsReading()
{
    static Managed::InternalCall<bool(BitStream*)> s_Call("VornaEngine.BitStream::get_isReading()");
    return s_Call(this);
}

bool BitStream::GetIsWriting()
{
    static Managed::InternalCall<bool(BitStream*)> s_Call("VornaEngine.BitStream::get_isWriting()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::BitStream, "VornaEngine", "BitStream", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_METHOD(SerializeBool);
    VORNA_METHOD(SerializeChar);
    VORNA_METHOD(SerializeShort);
    VORNA_METHOD(SerializeInt);
    VORNA_METHOD(SerializeFloat);
    // Shares its managed name with the method registered above; the two are told apart by the
    // extra tolerance parameter.
    VORNA_NAMED_METHOD("SerializeFloat", SerializeFloatWithDelta);
    VORNA_METHOD(SerializeQuaternion);
    VORNA_NAMED_METHOD("SerializeQuaternion", SerializeQuaternionWithDelta);
    VORNA_METHOD(SerializeVector3);
    VORNA_NAMED_METHOD("SerializeVector3", SerializeVector3WithDelta);
    VORNA_METHOD(SerializePlayer);
    VORNA_METHOD(SerializeViewID);
    VORNA_METHOD(SerializeText);
    // The get_ prefix is the .NET naming of property getters.
    VORNA_NAMED_METHOD("get_isReading", GetIsReading);
    VORNA_NAMED_METHOD("get_isWriting", GetIsWriting);
VORNA_CLASS_END
