/*
 * Turns two small key tables into recording files. For each ride, KeyAt blends the keys at every
 * sample time, PoseAt turns the blended key and the distance ridden so far into local positions
 * and rotations, and RecordRide packs those into one track per object. AddDemoRecordings then
 * encodes the tracks and writes the bytes to disk. Samples must be taken in time order, because
 * the wheels and crank turn by a distance that is summed from one sample to the next.
 */
#include "Tools/ContentBuilder/Assets/DemoRecordingContent.h"

#include <cmath>
#include <iterator>

#include "Game/GameNames.h"
#include "Game/Rider/RecordingTrack.h"
#include "Game/Rider/RunRecorder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace
{
using VornaEngine::Quaternion;
using VornaEngine::Vector3;
namespace Recording = GameNames::Recording;

// Metres of travel per crank turn.
constexpr float kCrankTravel = 1.8f;
constexpr float kTwoPi = 6.2831853f;
// Degrees in a radian.
constexpr float kDegrees = 57.29578f;

// The ride's keys: the rider root's place along the run (z forward), its height, pitch and yaw
// (degrees), and how far the rider tucks (0 riding, 1 fully tucked in the air).
struct RideKey
{
    // Seconds from the ride's start. A ride's keys begin at 0 and strictly increase, which KeyAt
    // relies on when it divides by the gap between two keys.
    float time;
    float z;
    float y;
    float pitch;
    float yaw;
    float tuck;
};

// A hop over the middle of the run, and a higher jump with a full turn.
constexpr RideKey kHopRide[] = {{0.0f, -6.0f, 0.0f, 0.0f, 0.0f, 0.0f},    {3.0f, -1.6f, 0.0f, 0.0f, 0.0f, 0.0f},
                                {3.35f, -1.0f, 0.7f, -14.0f, 0.0f, 0.6f}, {3.8f, -0.2f, 0.9f, 4.0f, 0.0f, 1.0f},
                                {4.3f, 0.6f, 0.0f, 0.0f, 0.0f, 0.2f},     {kDemoRecordingSeconds, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
// The yaw climbs to 360 and stays there. The blend is plain arithmetic, so a last key of 0 would
// spin the rider back through the full turn during the final 3.4 seconds.
constexpr RideKey kSpinRide[] = {{0.0f, -5.0f, 0.0f, 0.0f, 0.0f, 0.0f},     {2.8f, -1.4f, 0.0f, 0.0f, 0.0f, 0.0f},
                                 {3.2f, -0.8f, 1.0f, -10.0f, 90.0f, 0.8f},  {3.7f, 0.0f, 1.4f, 0.0f, 200.0f, 1.0f},
                                 {4.2f, 0.8f, 0.9f, 6.0f, 310.0f, 0.8f},    {4.6f, 1.3f, 0.0f, 0.0f, 360.0f, 0.2f},
                                 {kDemoRecordingSeconds, 5.0f, 0.0f, 0.0f, 360.0f, 0.0f}};

// Points into one of the key tables above without owning it; those tables last as long as the
// program.
struct DemoRide
{
    const char* name;
    const RideKey* keys;
    size_t keyCount;
};
constexpr DemoRide kRides[] = {{Recording::kDemoRecordings[0], kHopRide, std::size(kHopRide)},
                               {Recording::kDemoRecordings[1], kSpinRide, std::size(kSpinRide)}};
// Rides and names are paired by index, so a recording added to the name list without a ride here
// stops the build.
static_assert(std::size(kRides) == std::size(Recording::kDemoRecordings));

// The linear blend of the keys at the time (held past the last key).
RideKey KeyAt(const DemoRide& ride, float time)
{
    // Finds the first segment that ends at or after the time. In the hop ride, 3.175 s lies
    // halfway between the keys at 3.0 and 3.35, so t = 0.5 and the blend gives y = 0.35, pitch =
    // -7 and tuck = 0.3.
    for (size_t i = 1; i < ride.keyCount; ++i)
    {
        const RideKey& a = ride.keys[i - 1];
        const RideKey& b = ride.keys[i];
        if (time > b.time)
            continue;
        const float t = (time - a.time) / (b.time - a.time);
        const auto mix = [t](float from, float to) { return from + (to - from) * t; };
        return {time, mix(a.z, b.z), mix(a.y, b.y), mix(a.pitch, b.pitch), mix(a.yaw, b.yaw), mix(a.tuck, b.tuck)};
    }
    return ride.keys[ride.keyCount - 1];
}

constexpr size_t kTrackedCount = std::size(kRiderSkeleton);

// The object's rest local position under its parent.
Vector3 Rest(size_t part)
{
    return Vector3{kRiderSkeleton[part].x, kRiderSkeleton[part].y, kRiderSkeleton[part].z};
}

// One sample of every tracked object (the rig's own root is the caller's): local positions and
// rotations for the pose at the key, the wheels and crank turned by the distance ridden.
void PoseAt(const RideKey& key, float distance, Vector3 (&positions)[kTrackedCount], Quaternion (&rotations)[kTrackedCount])
{
    // The wheel angle is in degrees, but the crank stays in radians because the sines below use
    // it; it is converted where it is passed to turn. At 1.8 m the crank has made one turn, 2 pi
    // or 360 degrees.
    const float wheel = distance / kRiderRigWheelRadius * kDegrees;
    const float crank = distance / kCrankTravel * kTwoPi;
    // Fades the pedalling motion out as the rider tucks: full at tuck 0, gone at tuck 1.
    const float pedalling = 1.0f - key.tuck;
    // Every part is reset first, since the caller reuses the arrays and the lines below set just
    // some of the parts.
    for (size_t i = 0; i < kTrackedCount; ++i)
    {
        positions[i] = Rest(i);
        rotations[i] = Quaternion::EulerFromAngles(0.0f, 0.0f, 0.0f);
    }
    // Replaces a part's rotation instead of adding to it, so each call must pass the complete
    // angles. Part numbers are indices into kRiderSkeleton; reordering that table would put these
    // angles on other parts.
    const auto turn = [&](size_t part, float x, float y, float z) { rotations[part] = Quaternion::EulerFromAngles(x, y, z); };
    positions[0] = Vector3{0.0f, key.y, key.z};
    turn(0, key.pitch, key.yaw, 0.0f);
    // Sways up to 6 degrees either way, about once in 4.8 seconds, and straightens as the tuck
    // grows.
    const float steer = 6.0f * std::sin(key.time * 1.3f) * pedalling;
    turn(3, 0.0f, steer, 0.0f);
    turn(4, 0.0f, steer, 0.0f);
    turn(5, wheel, 0.0f, 0.0f);
    turn(6, wheel, 0.0f, 0.0f);
    turn(7, crank * kDegrees, 0.0f, 0.0f);
    // The pedals stay level as the crank turns.
    turn(8, -crank * kDegrees, 0.0f, 0.0f);
    turn(9, -crank * kDegrees, 0.0f, 0.0f);
    // The body bobs with the pedalling and crouches into the tuck.
    positions[11].y = Rest(11).y + 0.02f * std::sin(2.0f * crank) * pedalling - 0.25f * key.tuck;
    turn(12, 12.0f + 20.0f * key.tuck, 0.0f, 0.0f);
    turn(13, 8.0f + 10.0f * key.tuck, 0.0f, 0.0f);
    turn(15, -15.0f - 10.0f * key.tuck, 0.0f, 0.0f);
    turn(17, -50.0f, 0.0f, 10.0f);
    turn(21, -50.0f, 0.0f, -10.0f);
    turn(18, -25.0f - 25.0f * key.tuck, 0.0f, 0.0f);
    turn(22, -25.0f - 25.0f * key.tuck, 0.0f, 0.0f);
    for (int side = 0; side < 2; ++side)
    {
        // The two sides are half a crank turn apart, so one leg rises while the other falls.
        const float phase = crank + (side == 0 ? 0.0f : kTwoPi / 2.0f);
        const size_t thigh = side == 0 ? 24 : 28;
        // Riding, this angle swings between -20 and -70 degrees; fully tucked it rests at -80. The
        // next part swings between 30 and 80 and rests at 100.
        turn(thigh, -(45.0f + 25.0f * std::sin(phase)) * pedalling - 80.0f * key.tuck, 0.0f, 0.0f);
        turn(thigh + 1, (55.0f + 25.0f * std::cos(phase)) * pedalling + 100.0f * key.tuck, 0.0f, 0.0f);
        turn(thigh + 2, -10.0f * std::sin(phase) * pedalling, 0.0f, 0.0f);
    }
    turn(32, 60.0f, 0.0f, 0.0f);
    turn(33, 60.0f, 0.0f, 0.0f);
}

// The ride's tracks (the rig's root still, then the tracked objects), sampled at the rate.
Managed::Ref<System::Array> RecordRide(const DemoRide& ride, int32_t sampleCount)
{
    const int32_t trackCount = int32_t(kTrackedCount) + 1;
    Managed::Ref<System::Array> tracks = System::Array::NewOf<Managed::Ref<RecordingTrack>>(trackCount);
    for (int32_t i = 0; i < trackCount; ++i)
        tracks->At<Managed::Ref<RecordingTrack>>(i) = Managed::New<RecordingTrack>();
    Vector3 positions[kTrackedCount];
    Quaternion rotations[kTrackedCount];
    bool clamped = false;
    float distance = 0.0f;
    // Starting from the first key's z makes the first sample add no distance; starting from 0
    // would add 6 m to the hop ride before it moved.
    float previousZ = KeyAt(ride, 0.0f).z;
    for (int32_t j = 0; j < sampleCount; ++j)
    {
        // The time comes from the sample index, not from a running sum, so rounding errors do not
        // build up. Sample 96 is at 3.2 s.
        const RideKey key = KeyAt(ride, float(j) / float(kDemoRecordingRate));
        // Only travel along z counts, so the height of a jump does not turn the wheels. The sum
        // must be updated before PoseAt reads it.
        distance += std::fabs(key.z - previousZ);
        previousZ = key.z;
        PoseAt(key, distance, positions, rotations);
        // Track 0 is the rig's root, held at the origin; tracked object i therefore goes to track
        // i + 1.
        RecordingTrack& root = *tracks->At<Managed::Ref<RecordingTrack>>(0);
        root.Positions->Add(PackedPosition::Pack(Vector3{0.0f, 0.0f, 0.0f}, clamped));
        root.Rotations->Add(PackedRotation::Pack(Quaternion::EulerFromAngles(0.0f, 0.0f, 0.0f)));
        for (size_t i = 0; i < kTrackedCount; ++i)
        {
            RecordingTrack& track = *tracks->At<Managed::Ref<RecordingTrack>>(int32_t(i) + 1);
            track.Positions->Add(PackedPosition::Pack(positions[i], clamped));
            track.Rotations->Add(PackedRotation::Pack(rotations[i]));
        }
    }
    return tracks;
}
}

bool AddDemoRecordings(const core::string& dataFolder)
{
    const core::string folder = JoinPath(dataFolder, kStreamingAssetsFolderName);
    if (!IsDirectoryPath(folder.c_str()) && !CreateDirectoryAtPath(folder.c_str()))
    {
        ErrorString(FormatString("The streaming-assets folder '%s' could not be made.", folder.c_str()).c_str());
        return false;
    }
    // The extra sample covers both ends of the ride: 8 s at 30 a second gives 241 samples, the
    // last one at exactly 8.0 s.
    const int32_t sampleCount = int32_t(kDemoRecordingSeconds * float(kDemoRecordingRate)) + 1;
    try
    {
        // The first failure ends the loop, and a ride written before it stays on disk.
        for (const DemoRide& ride : kRides)
        {
            Managed::Ref<System::Array> tracks = RecordRide(ride, sampleCount);
            Managed::Ref<System::Array> bytes = RunRecorder::EncodeRecording(*tracks, kDemoRecordingRate, sampleCount);
            const core::string path = JoinPath(folder, core::string(ride.name) + Recording::kExtension);
            if (!WriteBytesToFile(bytes->GetElementAddress(0, 1), uint64_t(bytes->GetLength()), path.c_str()))
            {
                ErrorString(FormatString("The demo recording '%s' could not be written.", path.c_str()).c_str());
                return false;
            }
        }
    }
    catch (const Managed::ManagedException& exception)
    {
        ErrorString(FormatString("The demo recordings could not be made: %s", exception.what()).c_str());
        return false;
    }
    return true;
}
