/*
 * Dresses the courses of areas 1 to 5 with moving scenery. The scene's layout name gives the area
 * and the level; the area picks a set of movers and a paint colour, and the level shifts the
 * movers along the run. The cube, the paint, the line material and the rider travel through the
 * builders in one Kit. Each mover is built whole under its own root, and only then is that root
 * added to the scene. The first failure is logged and ends the step, while a scene outside these
 * areas is left as it is and counts as a success.
 */
#include "Tools/ContentBuilder/Scenes/RidingSceneryMoversContent.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Game/EffectObjects/Rotator.h"
#include "Game/GameNames.h"
#include "Game/Scene/LoopingTweenSequence.h"
#include "Game/Scene/SceneRotators.h"
#include "Game/Scene/ScreenYawBillboard.h"
#include "Game/World/Geometry/RandomOffsetLine.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace ridingscenerymoverscontent
{
// Picks the builder that AddMover runs. A new kind needs a case there too: without one the switch
// falls out to false and the scene's scenery fails.
enum class Mover
{
    kCameraBanner,
    kYawBillboard,
    kPointingFlag,
    kTurningFlag,
    kOrbitBalloon,
    kFan,
    kWheel,
    kPinwheel,
    kBunting,
    kHopper
};

// Each area's set, placed in this order along the course.
struct AreaSet
{
    // How many of the five slots are filled. A set of four leaves the last slot zero, which reads
    // as kCameraBanner, so loops must stop at the count and not at the array's end.
    int32_t count;
    Mover movers[5];
};
// Indexed by the area less one, as kAreaColours is, so both tables need a row for each area that
// AreaOf accepts. A mover's place in its row decides how far along the run it stands and in which
// depth row.
const AreaSet kAreaSets[] = {
    {4, {Mover::kHopper, Mover::kCameraBanner, Mover::kFan, Mover::kBunting}},
    {4, {Mover::kYawBillboard, Mover::kWheel, Mover::kPointingFlag, Mover::kPinwheel}},
    {4, {Mover::kBunting, Mover::kOrbitBalloon, Mover::kTurningFlag, Mover::kFan}},
    {4, {Mover::kHopper, Mover::kPinwheel, Mover::kCameraBanner, Mover::kOrbitBalloon}},
    {5, {Mover::kTurningFlag, Mover::kWheel, Mover::kYawBillboard, Mover::kPointingFlag, Mover::kBunting}},
};
// The areas' paint and its stripes.
const ColorRGBA32 kAreaColours[] = {{230, 70, 50, 255}, {250, 180, 40, 255}, {60, 160, 230, 255}, {150, 80, 200, 255}, {40, 180, 110, 255}};
const ColorRGBA32 kWhite(245, 245, 245, 255);

// The first mover stands this far along the run, the others spread to the finish; the level's
// number shifts them along and the rows alternate in depth, all beyond the run's far edge (the
// chase camera looks across the run toward +z).
constexpr float kFirstX = 22.0f;
constexpr float kShiftPerLevel = 3.0f;
constexpr float kNearZ = 6.5f;
constexpr float kFarZ = 9.5f;
constexpr float kPoleWidth = 0.15f;
// The hopper stands by the start, where the ride is while its eight seconds play.
constexpr float kHopperX = 8.0f;
// The fan's and the wheel's turn, degrees a second; the balloon's orbit radius and height (its
// tower's), low enough for the chase camera's view near the start.
constexpr float kFanDegreesPerSecond = 120.0f;
constexpr float kWheelDegreesPerSecond = 60.0f;
constexpr float kOrbitRadius = 2.5f;
constexpr float kOrbitHeight = 3.0f;
constexpr float kOrbitSpeed = 40.0f;
// The bunting's span, its sway on each end (the far end's half the near one's) and its beats.
constexpr float kBuntingSpan = 8.0f;
constexpr float kBuntingSway = 0.35f;
constexpr float kBeatSeconds = 0.25f;
constexpr int32_t kBeats = 4;

// The members are references, so a Kit can be made only once each of them exists;
// AddRidingSceneryMovers checks its pointers before it fills one in.
struct Kit
{
    SceneContent& scene;
    Mesh& cube;
    Material& paint;
    Material& line;
    GameObject& rider;
};

// The position is that of the block's middle within its parent, which is why callers lift poles
// and towers by half their height.
GameObject* Block(Kit& kit, const char* name, GameObject* parent, const Vector3f& position, const Vector3f& size)
{
    return AddSceneryBlock(name, parent, kit.cube, kit.paint, position, size);
}

// A pole up to the height from the root's ground.
bool AddPole(Kit& kit, GameObject& root, float height)
{
    // Half the height puts the foot on the root's ground: a 3.0 pole is centred at 1.5 and reaches
    // from 0 to 3.
    return Block(kit, "Pole", &root, Vector3f(0.0f, height * 0.5f, 0.0f), Vector3f(kPoleWidth, height, kPoleWidth)) != nullptr;
}

template<class Script>
Script* AddScript(Kit& kit, GameObject& object)
{
    return AddContentScriptOf<Script>(kit.scene.GetBuild(), object);
}

// A flat banner on a pole, the script on the banner's pivot.
template<class Script>
Script* AddBanner(Kit& kit, GameObject& root, const char* name)
{
    // The cloth hangs on a pivot of its own so that the script turns it and leaves the pole still.
    // At 2.6 with a height of 1.2 the cloth spans 2.0 to 3.2, overlapping the top of the 2.4 pole.
    GameObject& pivot = kit.scene.CreateGameObject(name, &root, Vector3f(0.0f, 2.6f, 0.0f));
    return AddPole(kit, root, 2.4f) && Block(kit, "Cloth", &pivot, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(3.0f, 1.2f, 0.08f)) != nullptr
               ? AddScript<Script>(kit, pivot)
               : nullptr;
}

// A flag whose arrow (its forward) the script aims.
template<class Script>
Script* AddFlag(Kit& kit, GameObject& root)
{
    // The arrow is laid along the pivot's +z, so aiming the pivot aims the arrow. The shaft runs
    // from z -0.2 to 1.4 and the head from 1.35 to 1.65, a small overlap that leaves no gap
    // between them.
    GameObject& pivot = kit.scene.CreateGameObject(kFlagArrowName, &root, Vector3f(0.0f, 3.2f, 0.0f));
    if (!AddPole(kit, root, 3.0f) || Block(kit, "Shaft", &pivot, Vector3f(0.0f, 0.0f, 0.6f), Vector3f(0.2f, 0.2f, 1.6f)) == nullptr ||
        Block(kit, "Head", &pivot, Vector3f(0.0f, 0.0f, 1.5f), Vector3f(0.6f, 0.6f, 0.3f)) == nullptr)
        return nullptr;
    Script* script = AddScript<Script>(kit, pivot);
    // Script is a template parameter, so a type used with AddFlag must have a lookTarget field
    // that takes a transform.
    if (script != nullptr)
        script->lookTarget = ManagedTransform(kit.rider);
    return script;
}

// Blades in the plane the chase camera faces, on a hub atop a pole.
GameObject* AddBlades(Kit& kit, GameObject& root, float height, float span)
{
    // The hub sits 0.2 nearer the chase camera than the pole. The blades' back is then at z -0.175
    // and the pole's front at -0.075, so they pass in front of it without cutting in.
    GameObject& hub = kit.scene.CreateGameObject("Hub", &root, Vector3f(0.0f, height, -0.2f));
    if (!AddPole(kit, root, height) || Block(kit, "BladeA", &hub, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(span, 0.35f, 0.05f)) == nullptr ||
        Block(kit, "BladeB", &hub, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.35f, span, 0.05f)) == nullptr)
        return nullptr;
    // The hub comes back without a script: the caller decides what turns it, and whether that
    // script goes on the hub or on the root.
    return &hub;
}

// The balloon is the tower's sibling and not its child, and carries the script itself. The orbit
// radius enters only as the balloon's starting place, 2.5 from the tower; the script is handed
// just the target and the speed.
bool AddOrbitBalloon(Kit& kit, GameObject& root)
{
    GameObject& tower = kit.scene.CreateGameObject("Tower", &root, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject* balloon = Block(kit, "Balloon", &root, Vector3f(kOrbitRadius, kOrbitHeight, 0.0f), Vector3f(0.9f, 1.1f, 0.9f));
    if (Block(kit, "TowerBody", &tower, Vector3f(0.0f, kOrbitHeight * 0.5f, 0.0f), Vector3f(0.8f, kOrbitHeight, 0.8f)) == nullptr || balloon == nullptr)
        return false;
    auto* orbit = AddScript<OrbitAroundTarget>(kit, *balloon);
    if (orbit == nullptr)
        return false;
    orbit->orbitTarget = ManagedTransform(tower);
    orbit->orbitSpeed = kOrbitSpeed;
    return true;
}

// The line's clip: it calls RandomOffset on each beat, looping; the line's alpha stays the one
// set here, since the clip animates no colour.
bool AddBuntingClip(Kit& kit, GameObject& object)
{
    // The clip gets its curve and events before AddSharedAsset takes it into the scene, and the
    // Animation component is added only if that succeeds.
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    clip.SetName(GameNames::OffsetLine::kClip);
    clip.m_Legacy = true;
    clip.m_WrapMode = 2;
    clip.m_SampleRate = 30.0f;
    // Both keys hold a scale of one, so nothing is seen to change, but they stretch the curve over
    // all four beats: 0.25 times 4 is one second.
    Vector3Curve& still = clip.m_ScaleCurves.emplace_back();
    still.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1.0f, 1.0f, 1.0f)));
    still.curve.AddKey(KeyframeTpl<Vector3f>(kBeatSeconds * float(kBeats), Vector3f(1.0f, 1.0f, 1.0f)));
    for (int32_t i = 0; i < kBeats; ++i)
    {
        AnimationEvent& event = clip.m_Events.emplace_back();
        // Each event falls in the middle of its beat: 0.125, 0.375, 0.625 and 0.875 seconds. None
        // lies on the loop's seam, and the gap across the seam, 0.875 to 1.125, is the same
        // quarter second as the others.
        event.time = kBeatSeconds * (float(i) + 0.5f);
        // The method is named by text, so the compiler does not notice here if RandomOffset is
        // renamed in the script.
        event.functionName = "RandomOffset";
    }
    auto* animation = kit.scene.AddSharedAsset(clip) ? static_cast<Animation*>(AddComponentByClassID(object, Animation::kClassID)) : nullptr;
    if (animation == nullptr)
        return false;
    animation->SetClip(&clip);
    animation->AddClip(&clip);
    animation->SetPlayAutomatically(true);
    return true;
}

// The strand carries the line, the clip and the sway script together. The two end objects draw
// nothing: they only mark the line's ends for the script. The near pole stands on the root, and
// the far one gets a parent of its own because AddPole builds at its parent's origin.
bool AddBunting(Kit& kit, GameObject& root)
{
    GameObject& first = kit.scene.CreateGameObject("BuntingStart", &root, Vector3f(0.0f, 3.0f, 0.0f));
    GameObject& second = kit.scene.CreateGameObject("BuntingEnd", &root, Vector3f(kBuntingSpan, 3.0f, 0.0f));
    GameObject& strand = kit.scene.CreateGameObject("Bunting", &root, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& farPole = kit.scene.CreateGameObject("FarPole", &root, Vector3f(kBuntingSpan, 0.0f, 0.0f));
    auto* line = static_cast<LineRenderer*>(AddComponentByClassID(strand, LineRenderer::kClassID));
    if (!AddPole(kit, root, 3.0f) || !AddPole(kit, farPole, 3.0f) || line == nullptr || !AddBuntingClip(kit, strand))
        return false;
    const Vector3f ends[] = {Vector3f(0.0f, 3.0f, 0.0f), Vector3f(kBuntingSpan, 3.0f, 0.0f)};
    line->SetUseWorldSpace(true);
    line->SetPositions(ends, 2);
    line->SetMaterial(0, kit.line.GetInstanceID());
    auto* sway = AddScript<RandomOffsetLine>(kit, strand);
    if (sway == nullptr)
        return false;
    sway->firstEnd = ManagedObject(first);
    sway->secondEnd = ManagedObject(second);
    sway->startColour = VornaEngine::Color{1.0f, 0.3f, 0.2f, 1.0f};
    sway->endColour = VornaEngine::Color{0.2f, 0.5f, 1.0f, 1.0f};
    sway->alpha = 1.0f;
    sway->startWidth = 0.35f;
    sway->endWidth = 0.35f;
    sway->xRange = 0.0f;
    sway->yRange = kBuntingSway;
    sway->zRange = kBuntingSway;
    // With xRange at zero no offset runs along the course. The half scale brings the far end's y
    // and z ranges down from 0.35 to 0.175.
    sway->secondEndOffsetScale = 0.5f;
    return true;
}

// Builds one mover under the given root and tells whether it is complete. Movers whose script
// moves its own object carry it on the moving part, while the pinwheel and the hopper carry it on
// the root and point it at the part. On false the root may hold half a mover, so the caller must
// not add it to the scene.
bool AddMover(Kit& kit, Mover mover, GameObject& root)
{
    switch (mover)
    {
        case Mover::kCameraBanner: return AddBanner<FlatCameraFacer>(kit, root, kCameraBannerName) != nullptr;
        case Mover::kYawBillboard: return AddBanner<ScreenYawBillboard>(kit, root, "YawBanner") != nullptr;
        case Mover::kPointingFlag: return AddFlag<LookAtTransform>(kit, root) != nullptr;
        case Mover::kTurningFlag: return AddFlag<SmoothLookAt>(kit, root) != nullptr;
        case Mover::kOrbitBalloon: return AddOrbitBalloon(kit, root);
        case Mover::kFan:
        {
            GameObject* hub = AddBlades(kit, root, 3.5f, 2.6f);
            auto* fan = hub != nullptr ? AddScript<Rotator>(kit, *hub) : nullptr;
            if (fan != nullptr)
                fan->degreesPerSecond = kFanDegreesPerSecond;
            return fan != nullptr;
        }
        case Mover::kWheel:
        {
            GameObject* hub = AddBlades(kit, root, 3.0f, 3.2f);
            auto* wheel = hub != nullptr ? AddScript<ConstantRotator>(kit, *hub) : nullptr;
            // The blades lie in x and y, so a turn about z alone keeps them in their plane.
            if (wheel != nullptr)
                wheel->speed = VornaEngine::Vector3{0.0f, 0.0f, -kWheelDegreesPerSecond};
            return wheel != nullptr;
        }
        case Mover::kPinwheel:
        {
            GameObject* hub = AddBlades(kit, root, 3.0f, 1.6f);
            auto* spinner = hub != nullptr ? AddScript<RandomSpinner>(kit, root) : nullptr;
            if (spinner != nullptr)
                spinner->spun = ManagedObject(*hub);
            return spinner != nullptr;
        }
        case Mover::kBunting: return AddBunting(kit, root);
        case Mover::kHopper:
        {
            GameObject* box = Block(kit, "HopBox", &root, Vector3f(0.0f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
            auto* tween = box != nullptr ? AddScript<LoopingTweenSequence>(kit, root) : nullptr;
            if (tween != nullptr)
                tween->target = ManagedTransform(*box);
            return tween != nullptr;
        }
    }
    return false;
}

// The area (1 … 5) and the level (1 …) of an area's course named "AreaN" or "AreaN_L"; 0 for
// the rest.
int32_t AreaOf(const char* scene, int32_t& level)
{
    // The order of the tests keeps the reads inside the string: the fifth character is looked at
    // only after "Area" has matched, and the sixth only after a digit from 1 to 5. "Area12" fails
    // on its sixth character and returns 0, with the level left untouched.
    if (std::strncmp(scene, "Area", 4) != 0 || scene[4] < '1' || scene[4] > '5' || (scene[5] != '\0' && scene[5] != '_'))
        return 0;
    // "Area3_2" gives area 3 and level 2, while plain "Area3" is level 1.
    level = scene[5] == '_' ? std::atoi(scene + 6) : 1;
    return scene[4] - '0';
}
}

// The rider and the course must be in place before this runs, since the flags aim at the rider and
// the layout gives the finish.
bool AddRidingSceneryMovers(SceneContent& scene, Mesh& cube)
{
    using namespace ridingscenerymoverscontent;
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    int32_t level = 0;
    const int32_t area = layout != nullptr ? AreaOf(layout->scene, level) : 0;
    // No layout, or a name outside the five areas, is no error: such a scene simply has no movers.
    if (area == 0)
        return true;
    GameObject* rider = scene.FindRoot(GameNames::Rider::kRiderObject);
    Texture2D* stripes = MakeStripeTexture("Mover Paint Stripes", 16, 4, kAreaColours[area - 1], kWhite);
    Material* paint = stripes != nullptr ? MakeSceneryMaterial("Mover Paint", "Vorna/Lit Texture", *stripes, "_Color", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)) : nullptr;
    Material* line = AddTrailMaterial(scene);
    // The stripes need no test of their own, because the paint is made only when they exist. The
    // tests come first in the chain, so neither asset is added unless the rider and both materials
    // are there.
    if (rider == nullptr || paint == nullptr || line == nullptr || !scene.AddSharedAsset(*stripes) || !scene.AddSharedAsset(*paint))
    {
        ErrorString("The course's moving scenery could not be made.");
        return false;
    }
    Kit kit{scene, cube, *paint, *line, *rider};
    const AreaSet& set = kAreaSets[area - 1];
    // The last mover stands one spacing short of the finish before the level's shift. With a
    // finish at 102 and four movers the spacing is 20, giving 22, 42, 62 and 82 on level 1, and 3
    // more for each on level 2.
    const float spacing = (layout->finishX - kFirstX) / float(set.count);
    for (int32_t i = 0; i < set.count; ++i)
    {
        const Mover mover = set.movers[i];
        // The hopper ignores spacing and level but still uses up its slot, so in areas 1 and 4 the
        // next mover stands one spacing beyond kFirstX.
        const float x = mover == Mover::kHopper ? kHopperX : kFirstX + spacing * float(i) + kShiftPerLevel * float(level - 1);
        // Even indices take the near row: SceneryMover1 stands at z 6.5, SceneryMover2 at 9.5.
        GameObject& root = scene.CreateGameObject(FormatString("%s%d", kSceneryMoverName, i + 1).c_str(), nullptr, Vector3f(x, 0.0f, i % 2 == 0 ? kNearZ : kFarZ));
        if (!AddMover(kit, mover, root) || !scene.AddHierarchy(root))
        {
            ErrorString(FormatString("The moving scenery %d of '%s' could not be made.", i + 1, layout->scene).c_str());
            return false;
        }
    }
    return true;
}
