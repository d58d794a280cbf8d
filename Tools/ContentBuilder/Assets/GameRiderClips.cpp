/*
 * Makes the rider's animation clips from short lists of bone angles and hangs them on two
 * Animation components: one on the bike model for riding poses, one on the animation holder for
 * tricks. The riding clips are written out key by key, whereas each trick name is matched to a
 * family of poses and expanded into three clips. Both ways end in MakeClip, which turns the keys
 * into rotation curves and adds the clip to the scene's shared assets. The first failure ends the
 * work with false, and what was added before it stays.
 */
#include "Tools/ContentBuilder/Assets/GameRiderClips.h"

#include <cstring>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderModel.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace gameriderclips
{
namespace Clips = GameNames::RiderAnimation;
namespace Tricks = GameNames::Tricks;

// The pitch clips also divide their frame numbers by this rate, so changing it moves their poses
// in time.
constexpr float kSampleRate = 30.0f;
// The legacy wrap modes: once, loop, and held at the end.
constexpr int32_t kWrapOnce = 0;
constexpr int32_t kWrapLoop = 2;
constexpr int32_t kWrapHold = 8;

// A bone's local Euler angles (degrees) at a time.
struct BoneKey
{
    // An index into the model's bones. In a trick's pose it may also be kNoBone, which must be
    // caught before the index is used.
    int32_t bone;
    float time;
    Vector3f angles;
};

// The path of the skeleton's bone from the animated object, which is one of its ancestors.
core::string PathFrom(const GameObject& animated, const GameObject& bone)
{
    core::string path;
    // The walk goes upwards and puts each name in front, leaving out the animated object: a bone B
    // under A under that object gives "A/B". The animated object itself gives an empty path. If it
    // were not an ancestor, the walk would run on to the root and the path would not resolve.
    for (const Transform* at = bone.GetTransform<Transform>(); at != nullptr && &at->GetGameObject() != &animated; at = at->GetParent())
        path = path.empty() ? core::string(at->GetGameObject().GetName()) : core::string(at->GetGameObject().GetName()) + "/" + path;
    return path;
}

AnimationClip* MakeClip(SceneContent& scene, const RiderModel& model, const GameObject& animated, const char* name, int32_t wrap,
                        const std::vector<BoneKey>& keys)
{
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    clip.SetName(name);
    clip.m_Legacy = true;
    clip.m_WrapMode = wrap;
    clip.m_SampleRate = kSampleRate;
    for (const BoneKey& key : keys)
    {
        const core::string path = PathFrom(animated, *model.bones[key.bone]);
        Vector3Curve* curve = nullptr;
        // Keys of one bone are gathered into one curve by path, so they need not stand together in
        // the list. The curve is looked up afresh for each key because adding another may move the
        // earlier ones in memory.
        for (Vector3Curve& existing : clip.m_EulerCurves)
            if (existing.path == path)
                curve = &existing;
        if (curve == nullptr)
        {
            curve = &clip.m_EulerCurves.emplace_back();
            curve->path = path;
        }
        // The callers list each bone's keys in rising time, and new key lists should do the same.
        curve->curve.AddKey(KeyframeTpl<Vector3f>(key.time, key.angles));
    }
    // Callers must check for null before adding the clip to a component; the clip's object has
    // been produced by then even if it could not be added.
    return scene.AddSharedAsset(clip) ? &clip : nullptr;
}

Animation* AddAnimation(GameObject& object)
{
    auto* animation = static_cast<Animation*>(AddComponentByClassID(object, Animation::kClassID));
    // A missing component is logged here, so callers only pass the failure on. Automatic play is
    // turned off so that no clip starts before the game asks for one.
    if (animation == nullptr)
        ErrorString(FormatString("The Animation of '%s' could not be added.", object.GetName()).c_str());
    else
        animation->SetPlayAutomatically(false);
    return animation;
}

// Keys hold the bone's local angles themselves, not offsets from the pose the model was built in,
// so rest means unrotated.
const Vector3f kRest(0.0f, 0.0f, 0.0f);

// The pitch poses: frame 0 leans fully forward (nose down), frame 31 is level and frame 62 leans
// fully back (nose up); the slow clip leans half as far.
std::vector<BoneKey> PitchKeys(float reach)
{
    // At 30 frames a second, frame 31 falls at about 1.03 seconds and frame 62 at about 2.07, so
    // the level pose sits exactly halfway.
    const float level = 31.0f / kSampleRate;
    const float end = 62.0f / kSampleRate;
    // Reach scales the two ends but not the level pose in the middle: at 0.5 the spine goes from
    // 15 to -12.5 degrees and the chest from 7.5 to -5.
    return {{RiderBones::kSpine, 0.0f, Vector3f(30.0f * reach, 0.0f, 0.0f)},  {RiderBones::kSpine, level, kRest},
            {RiderBones::kSpine, end, Vector3f(-25.0f * reach, 0.0f, 0.0f)},  {RiderBones::kChest, 0.0f, Vector3f(15.0f * reach, 0.0f, 0.0f)},
            {RiderBones::kChest, level, kRest},                                {RiderBones::kChest, end, Vector3f(-10.0f * reach, 0.0f, 0.0f)}};
}

// A start clip: the rider stands on the pedals with the leg given and pushes off.
std::vector<BoneKey> StartKeys(int32_t thigh, int32_t shin, float lean)
{
    // The leg is bent furthest at 0.4 seconds, together with the lean, and everything is back at
    // rest at 0.8. Only the lean differs between the gentle and the strong starts, at 20 and 35
    // degrees.
    return {{thigh, 0.0f, kRest},
            {thigh, 0.4f, Vector3f(-60.0f, 0.0f, 0.0f)},
            {thigh, 0.8f, kRest},
            {shin, 0.0f, kRest},
            {shin, 0.4f, Vector3f(70.0f, 0.0f, 0.0f)},
            {shin, 0.8f, kRest},
            {RiderBones::kSpine, 0.0f, kRest},
            {RiderBones::kSpine, 0.4f, Vector3f(lean, 0.0f, 0.0f)},
            {RiderBones::kSpine, 0.8f, kRest}};
}

bool AddModelClips(SceneContent& scene, const RiderModel& model)
{
    // Bone paths are taken from this object, so every bone keyed in the clips below has to lie
    // beneath it.
    GameObject& bikeModel = *model.bones[RiderBones::kBikeModel];
    Animation* animation = AddAnimation(bikeModel);
    if (animation == nullptr)
        return false;
    struct ModelClip
    {
        const char* name;
        int32_t wrap;
        std::vector<BoneKey> keys;
    };
    // The pitch clips hold at their ends because they serve as a range of poses. The idle clip
    // starts and ends at rest, so it repeats without a jump, and each clip played once also
    // returns to rest, leaving no bone turned when it stops.
    const ModelClip clips[] = {
        {Clips::kPitchClip, kWrapHold, PitchKeys(1.0f)},
        {Clips::kSlowPoseClip, kWrapHold, PitchKeys(0.5f)},
        {Clips::kIdleClip,
         kWrapLoop,
         {{RiderBones::kChest, 0.0f, kRest},
          {RiderBones::kChest, 1.0f, Vector3f(4.0f, 0.0f, 0.0f)},
          {RiderBones::kChest, 2.0f, kRest},
          {RiderBones::kHead, 0.0f, kRest},
          {RiderBones::kHead, 1.0f, Vector3f(0.0f, 8.0f, 0.0f)},
          {RiderBones::kHead, 2.0f, kRest}}},
        {Clips::kStartClips[0], kWrapOnce, StartKeys(RiderBones::kThighL, RiderBones::kShinL, 20.0f)},
        {Clips::kStartClips[1], kWrapOnce, StartKeys(RiderBones::kThighR, RiderBones::kShinR, 20.0f)},
        {Clips::kStartClips[2], kWrapOnce, StartKeys(RiderBones::kThighL, RiderBones::kShinL, 35.0f)},
        {Clips::kStartClips[3], kWrapOnce, StartKeys(RiderBones::kThighR, RiderBones::kShinR, 35.0f)},
        {Clips::kCelebrationClip,
         kWrapOnce,
         {{RiderBones::kUpperArmR, 0.0f, kRest},
          {RiderBones::kUpperArmR, 0.5f, Vector3f(-170.0f, 0.0f, 0.0f)},
          {RiderBones::kUpperArmR, 1.5f, Vector3f(-170.0f, 0.0f, 0.0f)},
          {RiderBones::kUpperArmR, 2.0f, kRest},
          {RiderBones::kHead, 0.0f, kRest},
          {RiderBones::kHead, 0.5f, Vector3f(-20.0f, 0.0f, 0.0f)},
          {RiderBones::kHead, 2.0f, kRest}}},
        {Clips::kRideEndClip,
         kWrapOnce,
         {{RiderBones::kSpine, 0.0f, kRest}, {RiderBones::kSpine, 0.5f, Vector3f(-15.0f, 0.0f, 0.0f)}, {RiderBones::kSpine, 1.0f, kRest}}},
        {Clips::kRideStartClip,
         kWrapOnce,
         {{RiderBones::kSpine, 0.0f, kRest}, {RiderBones::kSpine, 0.5f, Vector3f(25.0f, 0.0f, 0.0f)}, {RiderBones::kSpine, 1.0f, kRest}}},
    };
    for (const ModelClip& entry : clips)
    {
        // The clip becomes a shared asset before the component refers to it; if that fails, the
        // component keeps the clips added so far.
        AnimationClip* clip = MakeClip(scene, model, bikeModel, entry.name, entry.wrap, entry.keys);
        if (clip == nullptr)
            return false;
        animation->AddClip(clip);
    }
    return true;
}

// A family of tricks (the clip bases that start with its stem): a pose of up to four bones, or,
// when it turns, a full turn of its bones through the angles over the main clip.
struct TrickFamily
{
    // Compared with the start of a clip base only, so "barspin" also covers "barspin_2".
    const char* stem;
    // Chooses between a pose that is reached and then held and a steady turn that fills the main
    // clip; it also keeps the angles from growing with the variant.
    bool turns;
    // Only the bone and the angles are read; the times come from AddTrickClips. A pose of fewer
    // than four bones must end in kPoseEnd, because entries left out are zeroed and would count as
    // keys for bone 0.
    BoneKey pose[4];
};
// Negative, so it cannot be mistaken for a bone's index.
constexpr int32_t kNoBone = -1;
// Ends a pose of fewer than four bones.
const BoneKey kPoseEnd = {kNoBone, 0.0f, Vector3f(0.0f, 0.0f, 0.0f)};
// The first matching stem wins, so a longer stem must stand before one it begins with: with
// "superman" listed first, "superman_seat" would never be reached.
const TrickFamily kFamilies[] = {
    {"superman_seat", false, {{RiderBones::kThighL, 0, {70, 0, 0}}, {RiderBones::kThighR, 0, {70, 0, 0}}, {RiderBones::kSpine, 0, {-20, 0, 0}}, kPoseEnd}},
    {"superman", false, {{RiderBones::kThighL, 0, {80, 0, 0}}, {RiderBones::kThighR, 0, {80, 0, 0}}, {RiderBones::kSpine, 0, {-15, 0, 0}}, kPoseEnd}},
    {"nothing", false, {{RiderBones::kUpperArmL, 0, {0, 0, -80}}, {RiderBones::kUpperArmR, 0, {0, 0, 80}}, {RiderBones::kThighL, 0, {0, 0, -30}}, {RiderBones::kThighR, 0, {0, 0, 30}}}},
    {"tailwhip", true, {{RiderBones::kFrame, 0, {0, 360, 0}}, kPoseEnd}},
    {"barspin", true, {{RiderBones::kFork, 0, {0, 360, 0}}, kPoseEnd}},
    {"candybar", false, {{RiderBones::kThighR, 0, {-110, 0, 0}}, {RiderBones::kShinR, 0, {20, 0, 0}}, kPoseEnd}},
    {"tabletop", false, {{RiderBones::kFrame, 0, {0, 0, 55}}, {RiderBones::kSpine, 0, {0, 0, -15}}, kPoseEnd}},
    {"turndown", false, {{RiderBones::kFork, 0, {0, 70, 0}}, {RiderBones::kFrame, 0, {0, 0, -30}}, kPoseEnd}},
    {"decade", true, {{RiderBones::kPelvis, 0, {0, 360, 0}}, kPoseEnd}},
    {"can_can", false, {{RiderBones::kThighL, 0, {-40, 0, -70}}, kPoseEnd}},
    {"cancan_lander", false, {{RiderBones::kThighL, 0, {-40, 0, -60}}, {RiderBones::kSpine, 0, {10, 0, 0}}, kPoseEnd}},
    {"double_can", false, {{RiderBones::kThighL, 0, {-40, 0, -70}}, {RiderBones::kThighR, 0, {-40, 0, -70}}, kPoseEnd}},
    {"no_footer", false, {{RiderBones::kThighL, 0, {0, 0, -60}}, {RiderBones::kThighR, 0, {0, 0, 60}}, kPoseEnd}},
    {"one_footer", false, {{RiderBones::kThighL, 0, {0, 0, -60}}, kPoseEnd}},
    {"x_up", true, {{RiderBones::kFork, 0, {0, 180, 0}}, kPoseEnd}},
    {"seat_grab", false, {{RiderBones::kUpperArmL, 0, {40, 0, 0}}, {RiderBones::kSpine, 0, {25, 0, 0}}, kPoseEnd}},
    {"lookback", false, {{RiderBones::kFrame, 0, {0, 0, 80}}, {RiderBones::kSpine, 0, {0, 40, 0}}, kPoseEnd}},
    {"one_hander", false, {{RiderBones::kUpperArmL, 0, {0, 0, -90}}, kPoseEnd}},
    {"heel_clicker", false, {{RiderBones::kThighL, 0, {-60, 0, 0}}, {RiderBones::kThighR, 0, {-60, 0, 0}}, {RiderBones::kShinL, 0, {-20, 0, 0}}, {RiderBones::kShinR, 0, {-20, 0, 0}}}},
    {"crankflip", true, {{RiderBones::kCrank, 0, {360, 0, 0}}, kPoseEnd}},
    {"toboggan", false, {{RiderBones::kFork, 0, {0, 90, 0}}, {RiderBones::kUpperArmL, 0, {-60, 0, 0}}, kPoseEnd}},
    {"tuck_no_hander", false, {{RiderBones::kUpperArmL, 0, {-40, 0, -40}}, {RiderBones::kUpperArmR, 0, {-40, 0, 40}}, {RiderBones::kThighL, 0, {-50, 0, 0}}, {RiderBones::kThighR, 0, {-50, 0, 0}}}},
    {"suicide_no_hander", false, {{RiderBones::kUpperArmL, 0, {50, 0, 0}}, {RiderBones::kUpperArmR, 0, {50, 0, 0}}, kPoseEnd}},
    {"rocket", false, {{RiderBones::kThighL, 0, {-120, 0, 0}}, {RiderBones::kThighR, 0, {-120, 0, 0}}, {RiderBones::kSpine, 0, {-20, 0, 0}}, kPoseEnd}},
    {"nac_nac", false, {{RiderBones::kThighR, 0, {60, 0, -60}}, kPoseEnd}},
    {"fakie_grab", false, {{RiderBones::kUpperArmR, 0, {30, 0, 0}}, {RiderBones::kSpine, 0, {30, 0, 0}}, kPoseEnd}},
    {"truck_driver", true, {{RiderBones::kFrame, 0, {0, 360, 0}}, {RiderBones::kFork, 0, {0, 360, 0}}, kPoseEnd}},
    {"bike_flip", true, {{RiderBones::kFrame, 0, {360, 0, 0}}, kPoseEnd}},
    {"hang_five", false, {{RiderBones::kThighR, 0, {-30, 0, 0}}, {RiderBones::kSpine, 0, {35, 0, 0}}, kPoseEnd}},
    {"pedal_grab", false, {{RiderBones::kUpperArmL, 0, {20, 0, 0}}, {RiderBones::kSpine, 0, {45, 0, 0}}, kPoseEnd}},
    {"half_spin", false, {{RiderBones::kSpine, 0, {0, 20, 0}}, kPoseEnd}},
    {"spin", false, {{RiderBones::kSpine, 0, {0, 30, 0}}, {RiderBones::kHead, 0, {0, 30, 0}}, kPoseEnd}},
    {"flip", false, {{RiderBones::kSpine, 0, {25, 0, 0}}, {RiderBones::kThighL, 0, {-40, 0, 0}}, {RiderBones::kThighR, 0, {-40, 0, 0}}, kPoseEnd}},
    {"nose_manual", false, {{RiderBones::kSpine, 0, {30, 0, 0}}, kPoseEnd}},
    {"manual", false, {{RiderBones::kSpine, 0, {-25, 0, 0}}, {RiderBones::kUpperArmL, 0, {-30, 0, 0}}, {RiderBones::kUpperArmR, 0, {-30, 0, 0}}, kPoseEnd}},
    {"grind", false, {{RiderBones::kSpine, 0, {15, 0, 0}}, {RiderBones::kThighL, 0, {-20, 0, 0}}, {RiderBones::kThighR, 0, {-20, 0, 0}}, kPoseEnd}},
    {"wall_ride", false, {{RiderBones::kFrame, 0, {0, 0, -35}}, {RiderBones::kSpine, 0, {0, 0, 15}}, kPoseEnd}},
};

const TrickFamily* FamilyOf(const char* clipBase)
{
    // Comparing over the stem's length alone lets any ending through. A base that fits no stem
    // gives null, which the caller reports as an error.
    for (const TrickFamily& family : kFamilies)
        if (std::strncmp(clipBase, family.stem, std::strlen(family.stem)) == 0)
            return &family;
    return nullptr;
}

// The variant's level: 1 for a base name, n for one ending in "_n".
int32_t VariantOf(const char* clipBase)
{
    const size_t length = std::strlen(clipBase);
    // Only the endings "_2" to "_5" count: "barspin_3" gives 3, while "can_can", "barspin_1" and
    // "barspin_6" all give 1. The length test keeps both indexes inside the string and requires
    // something before the ending.
    return length > 2 && clipBase[length - 2] == '_' && clipBase[length - 1] >= '2' && clipBase[length - 1] <= '5' ? clipBase[length - 1] - '0' : 1;
}

// The trick's three clips: the main one reaches the pose (or turns through it) and holds, the
// exit returns to rest, the end settles at rest. Higher variants hold longer and reach further.
// A first variant's main clip is short enough that two tricks of the spin-free families, one
// after the other, fit in the air of a course's launch ramp (a level's combo asks for two).
bool AddTrickClips(SceneContent& scene, const RiderModel& model, Animation& animation, const Tricks::TrickName& trick)
{
    const TrickFamily* family = FamilyOf(trick.clipBase);
    if (family == nullptr)
    {
        ErrorString(FormatString("The trick '%s' has no pose family.", trick.clipBase).c_str());
        return false;
    }
    const int32_t variant = VariantOf(trick.clipBase);
    // A third variant reaches 1.3 times as far, so an 80-degree thigh goes to 104. Turns keep a
    // reach of 1, since 1.15 times 360 would stop at 414 degrees, past the full turn.
    const float reach = family->turns ? 1.0f : 1.0f + 0.15f * float(variant - 1);
    // The first variant lasts 0.3 seconds and the fifth 0.7. It must stay above the 0.2 seconds at
    // which a pose is reached, or the keys below would fall out of order.
    const float length = 0.3f + 0.1f * float(variant - 1);
    std::vector<BoneKey> main, exit, end;
    for (const BoneKey& pose : family->pose)
    {
        if (pose.bone == kNoBone)
            break;
        const Vector3f reached = pose.angles * reach;
        main.push_back({pose.bone, 0.0f, kRest});
        // A pose is reached at 0.2 seconds and held for the remainder, 0.1 seconds in a first
        // variant. A turn gets no key here and so runs evenly over the whole clip, which makes it
        // slower in higher variants.
        if (!family->turns)
            main.push_back({pose.bone, 0.2f, reached});
        main.push_back({pose.bone, length, reached});
        // A pose's exit must begin at the angles its main clip ended on, or the bone would jump.
        // After a 360-degree turn the bone already faces as it does at rest, so starting from zero
        // avoids winding the whole turn back.
        exit.push_back({pose.bone, 0.0f, family->turns ? kRest : reached});
        exit.push_back({pose.bone, 0.25f, kRest});
        // Two equal keys give the clip a length of 0.2 seconds in which the posed bones stay
        // still.
        end.push_back({pose.bone, 0.0f, kRest});
        end.push_back({pose.bone, 0.2f, kRest});
    }
    const std::string base = trick.clipBase;
    const std::pair<const char*, std::vector<BoneKey>*> parts[] = {{Tricks::kMainSuffix, &main}, {Tricks::kExitSuffix, &exit}, {Tricks::kEndSuffix, &end}};
    for (const auto& [suffix, keys] : parts)
    {
        const std::string name = base + suffix;
        // The main clip is told apart by the address of its key list. Only a posed main clip is
        // held at its end; turns, exits and ends play once.
        const bool held = keys == &main && !family->turns;
        // Paths start from the animation holder here, not from the bike model, so the bones of
        // every family must lie beneath the holder.
        AnimationClip* clip = MakeClip(scene, model, *model.animationHolder, name.c_str(), held ? kWrapHold : kWrapOnce, *keys);
        if (clip == nullptr)
            return false;
        animation.AddClip(clip);
    }
    return true;
}
} // namespace gameriderclips

bool AddRiderClips(SceneContent& scene, const RiderModel& model)
{
    using namespace gameriderclips;
    // Riding poses go on the bike model and tricks on the holder, each with a component of its
    // own, so a clip has to be looked up on the object it was made for.
    if (!AddModelClips(scene, model))
        return false;
    Animation* tricks = AddAnimation(*model.animationHolder);
    if (tricks == nullptr)
        return false;
    // Every trick name must find a family: a new name without a matching stem in kFamilies fails
    // the whole call rather than being passed over.
    for (const Tricks::TrickName& trick : Tricks::kTrickNames)
        if (!AddTrickClips(scene, model, *tricks, trick))
            return false;
    return true;
}
