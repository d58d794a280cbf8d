/*
 * Builds the fixtures listed in the scene's course layout: trigger zones, windmills, the striped
 * start board and, for the remaining kinds, the course pieces made by AddRidingCoursePiece.
 * AddRidingCourseFixtures finds the layout and AddFixtures walks its table in order, stopping at
 * the first fixture that fails. One cube mesh and a few striped materials, made when first needed,
 * are shared along the way. A fixture's length and value change meaning with its kind, so each
 * helper reads them in its own way. FindRidingLevelColour builds nothing and only looks up the
 * board's colour for other content.
 */
#include "Tools/ContentBuilder/Scenes/RidingCourseFixturesContent.h"

#include <string>

#include "Game/Scene/CameraModeTrigger.h"
#include "Game/Scene/RendererScripts.h"
#include "Game/Scene/SceneRotators.h"
#include "Game/World/Triggers/ChallengeZone.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingCoursePiecesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"

namespace ridingcoursefixturescontent
{
using namespace ridingcoursefixtures;
using ridingcourses::Fixture;
using ridingcourses::FixtureKind;
using ridingcourses::Layout;

// The zones stand across the run as the checkpoint's does, as tall as the highest air.
constexpr float kZoneCentreY = 5.0f;
// Centred at 5, a zone reaches from 1 below the ground to 11 above it.
constexpr float kZoneHeight = 12.0f;
constexpr float kZoneDepth = 4.0f;
// A windmill: its mast, its hub atop it on the side the rider comes from, and two crossed sails.
constexpr float kMastHeight = 3.5f;
// The hub is also set this far in front of the mast's centre. The mast's face is at 0.3 and the
// sails fill 0.5 to 0.7, so they turn clear of it by 0.2.
constexpr float kMastWidth = 0.6f;
// Half of it, 2.25, hangs below the hub at 3.5, so a sail's tip passes 1.25 above the ground.
constexpr float kSailLength = 4.5f;
constexpr float kSailWidth = 0.6f;
constexpr float kSailDepth = 0.2f;
// The board stands beside the run on the camera's side of it, facing the run.
const Vector3f kBoardSize(6.0f, 1.2f, 0.2f);
// With a height of 1.2 the board spans 0.3 to 1.5 above the ground.
constexpr float kBoardCentreY = 0.9f;
constexpr int32_t kStripeTexels = 4;
// The levels' colours, level 1 first: each level of an area wears its own.
const ColorRGBA32 kLevelColours[kLevelColourCount] = {
    {220, 50, 40, 255},  {240, 140, 30, 255}, {240, 210, 40, 255}, {150, 210, 50, 255},  {40, 170, 80, 255},
    {30, 180, 170, 255}, {60, 150, 230, 255}, {50, 70, 200, 255},  {140, 70, 200, 255}, {230, 90, 170, 255},
};
const ColorRGBA32 kWhite(240, 240, 240, 255);
const ColorRGBA32 kDark(40, 40, 44, 255);

std::string NumberedName(const char* kind, int32_t number)
{
    return std::string(kind) + std::to_string(number);
}

ColorRGBA32 LevelColour(float value)
{
    // Levels count from 1 and the table from 0: 1 gives entry 0 and 10 gives entry 9. Anything
    // outside, such as 0 or 11, takes level 1's colour instead of reading past the table.
    const int32_t index = int32_t(value) - 1;
    return kLevelColours[index >= 0 && index < kLevelColourCount ? index : 0];
}

// The level's number, as the start board shows it (1 for a course without one).
float LevelOf(const Layout& layout)
{
    // The first board in the table decides, wherever it stands among the fixtures.
    for (int32_t i = 0; i < layout.fixtureCount; ++i)
        if (layout.fixtures[i].kind == FixtureKind::kScrollingBoard)
            return layout.fixtures[i].value;
    return 1.0f;
}

// A lit material over stripes of the level's colour and the second one.
Material* MakeStripedMaterial(SceneContent& scene, const char* name, ColorRGBA32 first, ColorRGBA32 second)
{
    Texture2D* texture = MakeStripeTexture(FormatString("%s Stripes", name).c_str(), 4 * kStripeTexels, kStripeTexels, first, second);
    Material* material = texture != nullptr ? MakeSceneryMaterial(name, "Vorna/Lit Texture", *texture, "_Color", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f))
                                            : nullptr;
    // The texture joins the scene's shared assets before the material that uses it. Null comes
    // back if any step fails, so callers need just one check.
    return material != nullptr && scene.AddSharedAsset(*texture) && scene.AddSharedAsset(*material) ? material : nullptr;
}

// A trigger zone across the run over the fixture's length, with the script on it.
template<class Script>
Script* AddZoneScript(SceneContent& scene, const std::string& name, const Fixture& fixture)
{
    // A fixture's x is where its zone starts, while the object stands at the zone's centre: x 100
    // with length 6 puts it at 103, covering 100 to 106.
    GameObject& zone = scene.CreateGameObject(name.c_str(), nullptr, Vector3f(fixture.x + fixture.length * 0.5f, kZoneCentreY, 0.0f));
    if (AddTriggerZone(zone, Vector3f(fixture.length, kZoneHeight, kZoneDepth)) == nullptr)
        return nullptr;
    Script* script = AddContentScriptOf<Script>(scene.GetBuild(), zone);
    // The zone has already joined the scene when its script is returned; the callers then set the
    // script's own field.
    return script != nullptr && scene.AddHierarchy(zone) ? script : nullptr;
}

bool AddCameraZone(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    auto* trigger = AddZoneScript<CameraModeTrigger>(scene, NumberedName(kCameraZoneName, number), fixture);
    if (trigger != nullptr)
        trigger->mode = int32_t(fixture.value);
    return trigger != nullptr;
}

bool AddNoTouchZone(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    auto* zone = AddZoneScript<ChallengeZone>(scene, NumberedName(kNoTouchZoneName, number), fixture);
    if (zone != nullptr)
        zone->zoneCode = int32_t(fixture.value);
    return zone != nullptr;
}

bool AddWindmill(SceneContent& scene, int32_t number, const Fixture& fixture, Mesh& cube, Material& mast, Material& sails)
{
    // A windmill has no length along the run: its fixture's length holds the sideways offset from
    // the run, as the board's does.
    GameObject& root = scene.CreateGameObject(NumberedName(kWindmillName, number).c_str(), nullptr, Vector3f(fixture.x, 0.0f, fixture.length));
    GameObject& hub = scene.CreateGameObject(kSailsName, &root, Vector3f(-kMastWidth, kMastHeight, 0.0f));
    // The spinner sits on the hub, not the root, so the sails turn and the mast stands still.
    auto* spinner = AddContentScriptOf<Spinner>(scene.GetBuild(), hub);
    // Both sails are thin along the run and swap length and width between y and z, which makes a
    // cross facing the rider.
    if (spinner == nullptr || AddSceneryBlock("Mast", &root, cube, mast, Vector3f(0.0f, kMastHeight * 0.5f, 0.0f), Vector3f(kMastWidth, kMastHeight, kMastWidth)) == nullptr ||
        AddSceneryBlock("SailA", &hub, cube, sails, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kSailDepth, kSailLength, kSailWidth)) == nullptr ||
        AddSceneryBlock("SailB", &hub, cube, sails, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kSailDepth, kSailWidth, kSailLength)) == nullptr)
        return false;
    // At 0.2 turns a second a full turn takes five seconds.
    spinner->speed = VornaEngine::Vector3{kSailTurnsPerSecond, 0.0f, 0.0f};
    return scene.AddHierarchy(root);
}

bool AddScrollingBoard(SceneContent& scene, const Fixture& fixture, Mesh& cube)
{
    Material* stripes = MakeStripedMaterial(scene, "Level Board", LevelColour(fixture.value), kWhite);
    GameObject* board =
        stripes != nullptr ? AddSceneryBlock(kScrollingBoardName, nullptr, cube, *stripes, Vector3f(fixture.x, kBoardCentreY, fixture.length), kBoardSize)
                           : nullptr;
    auto* scroller = board != nullptr ? AddContentScriptOf<UVScroller>(scene.GetBuild(), *board) : nullptr;
    if (scroller == nullptr)
        return false;
    // The stripes take four seconds to travel the board's length.
    scroller->scrollSpeed = VornaEngine::Vector2{kBoardScrollSpeed, 0.0f};
    return scene.AddHierarchy(*board);
}

bool AddFixtures(SceneContent& scene, const Layout& layout)
{
    Mesh& cube = ProduceContentObject<Mesh>();
    BuildLitFixtureCubeMesh(cube);
    cube.SetName("Course Fixture Block");
    if (!scene.AddSharedAsset(cube))
        return false;
    Material* mast = nullptr;
    Material* sails = nullptr;
    // The course pieces wear the level's colour and the windmills' dark stripes.
    Material* level = nullptr;
    Material* dark = nullptr;
    // Indexed by the kind's enum value, so kFixtureKindCount must stay above the highest kind.
    int32_t numbers[ridingcourses::kFixtureKindCount] = {};
    for (int32_t i = 0; i < layout.fixtureCount; ++i)
    {
        const Fixture& fixture = layout.fixtures[i];
        // Counted up before use, so names start at 1 and each kind has its own run of numbers.
        const int32_t number = ++numbers[int32_t(fixture.kind)];
        bool added = false;
        switch (fixture.kind)
        {
            case FixtureKind::kCameraZone: added = AddCameraZone(scene, number, fixture); break;
            case FixtureKind::kNoTouchZone: added = AddNoTouchZone(scene, number, fixture); break;
            case FixtureKind::kWindmill:
                // Every windmill of a course wears its level's colour.
                if (sails == nullptr)
                {
                    // Made once, from the first windmill's value; later windmills reuse the pair
                    // whatever their own value says. If either material is null the build ends
                    // below, so there is no second try.
                    mast = MakeStripedMaterial(scene, "Windmill Mast", kDark, kWhite);
                    sails = MakeStripedMaterial(scene, "Windmill Sails", LevelColour(fixture.value), kWhite);
                }
                added = mast != nullptr && sails != nullptr && AddWindmill(scene, number, fixture, cube, *mast, *sails);
                break;
            case FixtureKind::kScrollingBoard: added = AddScrollingBoard(scene, fixture, cube); break;
            // A kind without a case of its own lands here, so a newly added one goes to
            // AddRidingCoursePiece.
            default:
                if (level == nullptr)
                {
                    // The colour comes from the board's level through LevelOf, not from this
                    // fixture's value.
                    level = MakeStripedMaterial(scene, "Course Piece", LevelColour(LevelOf(layout)), kWhite);
                    dark = MakeStripedMaterial(scene, "Course Piece Dark", kDark, kWhite);
                }
                if (level != nullptr && dark != nullptr)
                {
                    CoursePieceKit kit{cube, *level, *dark};
                    added = AddRidingCoursePiece(scene, fixture, number, kit);
                }
                break;
        }
        if (!added)
        {
            // The number logged is the place in the whole table, not the one in the object's name:
            // a second camera zone listed third is logged as 3 but named CameraZone2.
            ErrorString(FormatString("The course fixture %d of '%s' could not be made.", i + 1, layout.scene).c_str());
            return false;
        }
    }
    return true;
}
}

bool AddRidingCourseFixtures(SceneContent& scene)
{
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    return layout != nullptr && ridingcoursefixturescontent::AddFixtures(scene, *layout);
}

// Unlike LevelOf, this passes over a board of level 1 and reports no colour for it; level 2 gives
// the table's second entry. On false outColour is left untouched, so the caller must check the
// result before using it.
bool FindRidingLevelColour(const ridingcourses::Layout& layout, ColorRGBA32& outColour)
{
    for (int32_t i = 0; i < layout.fixtureCount; ++i)
        if (layout.fixtures[i].kind == ridingcourses::FixtureKind::kScrollingBoard && layout.fixtures[i].value > 1.0f)
        {
            outColour = ridingcoursefixturescontent::LevelColour(layout.fixtures[i].value);
            return true;
        }
    return false;
}
