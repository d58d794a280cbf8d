// VornaEngine.BitStream: the stream a script's OnSerializeNetworkView reads its state from or writes
// it to. It holds the engine's packer for the one call; every value goes through an internal call.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Networking/NetworkPlayer.h"
#include "ScriptingAPI/Networking/NetworkViewID.h"

namespace System
{
class String;
}

namespace VornaEngine
{
// The change tolerance of floats when a script gives none: the float nearest to 0.00001.
constexpr float kBitStreamDefaultMaxDelta = 1e-05f;

class BitStream : public System::Object
{
    VORNA_CLASS(BitStream, System::Object)
public:
    void SerializeBool(bool& value);
    void SerializeChar(char16_t& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    void SerializeFloat(float& value) { SerializeFloatWithDelta(value, kBitStreamDefaultMaxDelta); }
    void SerializeFloatWithDelta(float& value, float maxDelta);
    void SerializeQuaternion(Quaternion& value) { SerializeQuaternionWithDelta(value, kBitStreamDefaultMaxDelta); }
    void SerializeQuaternionWithDelta(Quaternion& value, float maxDelta);
    void SerializeVector3(Vector3& value) { SerializeVector3WithDelta(value, kBitStreamDefaultMaxDelta); }
    void SerializeVector3WithDelta(Vector3& value, float maxDelta);
    void SerializePlayer(NetworkPlayer& value);
    void SerializeViewID(NetworkViewID& value);
    void SerializeText(Managed::Ref<System::String>& value);
    bool GetIsReading();
    bool GetIsWriting();

    void* m_Ptr = nullptr;
};
}
