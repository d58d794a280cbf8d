// A demo run's samples of one tracked object: local positions and rotations packed as 16-bit
// values of 1/90 unit (truncated toward zero; rotations stored w first). Positions beyond
// ±364.07 do not fit and are clamped to the 16-bit range.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

struct PackedPosition
{
    int16_t x;
    int16_t y;
    int16_t z;

    // clamped is set when a component did not fit.
    static PackedPosition Pack(const VornaEngine::Vector3& position, bool& clamped);
    VornaEngine::Vector3 Unpack() const;
};
VORNA_DECLARE_VALUE_TYPE(PackedPosition)

struct PackedRotation
{
    int16_t w;
    int16_t x;
    int16_t y;
    int16_t z;

    static PackedRotation Pack(const VornaEngine::Quaternion& rotation);
    VornaEngine::Quaternion Unpack() const;
};
VORNA_DECLARE_VALUE_TYPE(PackedRotation)

class RecordingTrack : public System::Object
{
    VORNA_CLASS(RecordingTrack, System::Object)
public:
    using PositionList = System::Collections::Generic::List<PackedPosition>;
    using RotationList = System::Collections::Generic::List<PackedRotation>;

    // Two empty lists.
    void Construct();

    Managed::Ref<PositionList> Positions;
    Managed::Ref<RotationList> Rotations;
};
