/*
 * Converts positions and rotations to 16-bit fixed point and back, and gives each track its lists.
 * Both Pack functions go through PackValue; Unpack divides by the same scale, so changing kScale
 * would make data packed earlier unpack wrongly.
 */
#include "Game/Rider/RecordingTrack.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"

namespace
{
constexpr float kScale = 90.0f;

// Truncates toward zero; out-of-range values (and NaN) are clamped.
int16_t PackValue(float value, bool& clamped)
{
    const float scaled = value * kScale;
    // Written as a negated range test so that NaN, which fails the comparisons, also lands here
    // and becomes 0. The lower bound lies below INT16_MIN because truncation still brings -32768.5
    // to -32768.
    if (!(scaled > -32769.0f && scaled < 32768.0f))
    {
        clamped = true;
        return scaled > 0.0f ? INT16_MAX : (scaled < 0.0f ? INT16_MIN : 0);
    }
    return static_cast<int16_t>(scaled);
}
}

// clamped is set but never cleared, so one flag started at false can cover a whole run.
PackedPosition PackedPosition::Pack(const VornaEngine::Vector3& position, bool& clamped)
{
    return {PackValue(position.x, clamped), PackValue(position.y, clamped), PackValue(position.z, clamped)};
}

VornaEngine::Vector3 PackedPosition::Unpack() const
{
    // Example: 1.24 packs as 111 (111.6 truncated) and returns as about 1.2333.
    return {x / kScale, y / kScale, z / kScale};
}

PackedRotation PackedRotation::Pack(const VornaEngine::Quaternion& rotation)
{
    // Components of a unit quaternion stay within ±90 after scaling, so the flag is dropped.
    bool clamped = false;
    return {PackValue(rotation.w, clamped), PackValue(rotation.x, clamped), PackValue(rotation.y, clamped), PackValue(rotation.z, clamped)};
}

VornaEngine::Quaternion PackedRotation::Unpack() const
{
    // Reordered from w first to w last. The result is not normalised again: 0.7071 comes back as
    // 0.7.
    return {x / kScale, y / kScale, z / kScale, w / kScale};
}

void RecordingTrack::Construct()
{
    Positions = Managed::New<PositionList>();
    Rotations = Managed::New<RotationList>();
}

VORNA_VALUE_TYPE_BEGIN(PackedPosition, "", "PackedPosition", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(PackedRotation, "", "PackedRotation", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(w).Public();
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RecordingTrack, "", "RecordingTrack", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Positions).Public();
    VORNA_FIELD(Rotations).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
