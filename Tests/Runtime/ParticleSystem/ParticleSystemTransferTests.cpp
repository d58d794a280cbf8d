/*
 * Checks the stored form of a particle system: that values survive writing and reading, that the
 * type tree keeps its layout, that reads repair values out of range, that older versions are
 * upgraded and that references are remapped. Systems are produced without a game object, written
 * to bytes or to a type tree and read into another system, whose fields are then compared. Older
 * data is imitated by small structs that write only the fields an upgrade looks at, each with its
 * own version number. Produced systems are not owned by anything else, so a test deletes them
 * itself with Object::DeleteLocked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// A system not attached to a game object, so its owner link stays empty through reads.
ParticleSystem& ProduceSystem()
{
    // The caller owns the result and has to pass it to Object::DeleteLocked.
    return *static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Adds a key to both curves, with different times and values, whatever the mode. Both curves are
// part of the stored form, so a maximum and minimum that were swapped or dropped would show even
// in constant mode.
void SetCurve(MinMaxCurve& curve, int16_t mode, float scalar)
{
    curve.GetMaxCurve().AddKey(Keyframe(0.5f, 2.0f));
    curve.GetMinCurve().AddKey(Keyframe(0.25f, -1.0f));
    curve.SetScalar(scalar);
    curve.SetMode(mode);
}

// Every module and setting off its default, within the valid ranges. Colour words keep their byte
// order in byte-swapped data, which a reversal by type tree does not know; palindromic colours
// read back the same either way.
void SetOffDefaults(ParticleSystem& system)
{
    // The values must also stay clear of the repairs a read makes, or the round trip would change
    // them. A length of 7.5 lies between the limits 0.1 and 100000, and prewarm stays off, because
    // it would drop the start delay set here.
    PlaybackSettings& settings = system.GetSettings();
    settings.lengthInSec = 7.5f;
    SetCurve(settings.startDelay, kMinMaxCurveRandomBetweenConstants, 0.5f);
    settings.speed = 2.0f;
    settings.looping = false;
    settings.playOnAwake = false;
    settings.moveWithTransform = false;
    settings.autoRandomSeed = false;
    settings.scalingMode = kParticleScalingHierarchy;
    // Has its top bit set. The seed is unsigned in memory but stored as an int, so this value
    // shows that no bit is lost on the way.
    settings.randomSeed = 0xDEADBEEFu;

    InitialModule& initial = system.GetInitialModule();
    SetCurve(initial.m_StartLifetime, kMinMaxCurveRandomBetweenCurves, 3.0f);
    SetCurve(initial.m_StartSpeed, kMinMaxCurveCurve, -2.0f);
    initial.m_StartColor.m_MinMaxState = kMinMaxGradientRandomBetweenColors;
    initial.m_StartColor.m_MinColor = ColorRGBA32(1, 2, 2, 1);
    initial.m_StartColor.GetMaxGradient().SetKey(0, ColorRGBA32(9, 8, 8, 9));
    SetCurve(initial.m_StartRotation, kMinMaxCurveCurve, 1.5f);
    initial.m_RandomizeRotationDirection = 0.25f;
    initial.m_GravityModifier = -3.0f;
    initial.m_MaxNumParticles = 77;
    initial.m_Size3D = true;
    initial.m_Rotation3D = true;

    ShapeModule& shape = system.GetShapeModule();
    shape.m_Enabled = false;
    shape.m_Type = kParticleShapeBox;
    shape.m_Radius = 2.0f;
    shape.m_Angle = 40.0f;
    shape.m_BoxZ = 3.0f;
    shape.m_Arc = 90.0f;
    shape.m_PlacementMode = 2;
    // The IDs 12, 44, 66 and 88 name no real objects; the transfer carries just the number. They
    // differ from one another so that a reference read into the wrong module is noticed.
    shape.m_Mesh = PPtr<Object>(12);
    shape.m_MeshMaterialIndex = 3;
    shape.m_UseMeshColors = false;
    shape.m_RandomDirection = true;

    EmissionModule& emission = system.GetEmissionModule();
    emission.m_Type = 1;
    SetCurve(emission.m_Rate, kMinMaxCurveCurve, 4.0f);
    // Two bursts with only the second slot filled in, so an index that is off by one shows. The
    // minimum of 3 stays below the maximum of 9, since a read would otherwise raise the maximum.
    emission.m_BurstCount = 2;
    emission.m_BurstTime[1] = 0.5f;
    emission.m_BurstMinCount[1] = 3;
    emission.m_BurstMaxCount[1] = 9;

    system.GetSizeModule().m_Enabled = true;
    system.GetSizeModule().m_SeparateAxes = true;
    SetCurve(system.GetSizeModule().m_Z, kMinMaxCurveRandomBetweenCurves, 2.0f);
    system.GetRotationModule().m_Enabled = true;
    SetCurve(system.GetRotationModule().m_Y, kMinMaxCurveConstant, 0.1f);
    system.GetColorModule().m_Enabled = true;
    system.GetColorModule().m_Gradient.m_MaxColor = ColorRGBA32(10, 20, 20, 10);
    UVModule& uv = system.GetUVModule();
    uv.m_Enabled = true;
    // Chosen to fit together: row 1 exists in a sheet of two rows, and the 3 cycles are a whole
    // number. A row beyond the sheet or a fraction of a cycle would be changed by the read.
    uv.m_TilesX = 4;
    uv.m_TilesY = 2;
    uv.m_RowIndex = 1;
    uv.m_Cycles = 3.0f;
    uv.m_RandomRow = false;
    uv.m_UVChannelMask = 5;
    system.GetVelocityModule().m_Enabled = true;
    system.GetVelocityModule().m_InWorldSpace = true;
    SetCurve(system.GetVelocityModule().m_X, kMinMaxCurveCurve, 6.0f);
    system.GetInheritVelocityModule().m_Mode = kInheritVelocityCurrent;
    SetCurve(system.GetInheritVelocityModule().m_Curve, kMinMaxCurveConstant, 0.5f);
    system.GetForceModule().m_RandomizePerFrame = true;
    SetCurve(system.GetForceModule().m_Y, kMinMaxCurveConstant, -9.81f);
    system.GetExternalForcesModule().m_Multiplier = 0.5f;
    ClampVelocityModule& clamp = system.GetClampVelocityModule();
    clamp.m_SeparateAxis = true;
    clamp.m_Dampen = 0.25f;
    SetCurve(clamp.m_Magnitude, kMinMaxCurveCurve, 3.0f);
    // The lower end stays below the upper one in all three ranges; a read moves ends that meet or
    // cross.
    system.GetSizeBySpeedModule().m_Range = Vector2f(1.0f, 4.0f);
    system.GetRotationBySpeedModule().m_Range = Vector2f(-1.0f, 2.0f);
    system.GetColorBySpeedModule().m_Range = Vector2f(2.0f, 3.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.m_Enabled = true;
    collision.m_Type = kParticleCollisionWorld;
    collision.m_CollisionMode = kParticleCollision2D;
    collision.m_Planes[2] = PPtr<Object>(44);
    SetCurve(collision.m_Bounce, kMinMaxCurveConstant, 0.5f);
    collision.m_MinKillSpeed = 1.0f;
    collision.m_RadiusScale = 0.5f;
    collision.m_CollidesWith.m_Bits = 0x5u;
    collision.m_Quality = 2;
    collision.m_VoxelSize = 0.25f;
    collision.m_CollisionMessages = true;
    collision.m_InteriorCollisions = false;
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_CollisionShapes[3] = PPtr<Object>(66);
    trigger.m_Exit = kParticleOverlapCallback;
    trigger.m_RadiusScale = 2.0f;
    system.GetSubModule().m_SubEmitters[1] = PPtr<Object>(88);
}

// Gives the direct children as "name:type" in stored order, so that a single vector comparison
// covers names, types and order, and a failure prints both lists.
std::vector<std::string> ChildrenOf(const TypeTreeIterator& node)
{
    std::vector<std::string> out;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        out.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    return out;
}

// Looks at direct children only. A missing name gives a null iterator, so a check on it fails
// instead of quietly using another node.
TypeTreeIterator ChildNamed(const TypeTreeIterator& node, const char* name)
{
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        if (std::string(child.GetName()) == name)
            return child;
    }
    return TypeTreeIterator();
}
}

TEST(ParticleSystemTransfer, EveryKindRoundTripsByteForByte)
{
    ParticleSystem& source = ProduceSystem();
    SetOffDefaults(source);
    const std::vector<uint8_t> bytes = WriteObject(source);

    ParticleSystem& copy = ProduceSystem();
    ReadObject(copy, bytes);
    // Comparing the bytes of a second write covers every stored field at once. The single checks
    // below are still needed, because a field that was neither written nor read would leave the
    // bytes equal.
    EXPECT_EQ(WriteObject(copy), bytes);
    EXPECT_EQ(copy.GetShapeModule().m_Mesh.GetInstanceID(), 12);
    EXPECT_EQ(copy.GetSettings().randomSeed, 0xDEADBEEFu);
    // Being optimized is not part of the stored curve, whose fields are the scalar, the two curves
    // and the state. The read therefore has to work it out again.
    EXPECT_TRUE(copy.GetInitialModule().m_StartLifetime.IsOptimized());
    // The read replaced the settings, so it must raise these flags. While settingsDirty is set the
    // system does not predict its bounds from settings.
    EXPECT_TRUE(copy.GetState().settingsDirty);
    EXPECT_TRUE(copy.GetState().notifyScaleChange);

    // Imitates data of the other byte order: the type tree gives the size of each value, its bytes
    // are turned round, and the swapping read has to turn them back. ASSERT, because reading a
    // half-built buffer would only add misleading failures.
    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    ParticleSystem& swapped = ProduceSystem();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(WriteObject(swapped), bytes);

    // A converting read with the system's own tree reads the same.
    ParticleSystem& converted = ProduceSystem();
    // The converting read takes the engine's own array type, so the bytes are copied over first.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(converted, tree, buffer);
    EXPECT_EQ(WriteObject(converted), bytes);

    for (ParticleSystem* system : {&source, &copy, &swapped, &converted})
        Object::DeleteLocked(system);
}

TEST(ParticleSystemTransfer, TypeTreeFollowsTheStoredLayout)
{
    ParticleSystem& system = ProduceSystem();
    const TypeTree tree = BuildTypeTree(system);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.GetName(), "Base");
    EXPECT_STREQ(root.GetTypeName(), "ParticleSystem");
    EXPECT_EQ(root.GetNode().m_Version, 4);
    // The order matters as much as the names: a plain read without a type tree takes the fields
    // one after another, so a moved or inserted field would shift everything behind it in existing
    // data. Such a change also calls for a new version number. The seed appears as int although
    // the setting is unsigned.
    const std::vector<std::string> expected = {
        "m_GameObject:PPtr<GameObject>", "lengthInSec:float", "startDelay:MinMaxCurve", "speed:float", "looping:bool",
        "prewarm:bool", "playOnAwake:bool", "moveWithTransform:bool", "autoRandomSeed:bool", "scalingMode:int",
        "randomSeed:int", "InitialModule:InitialModule", "ShapeModule:ShapeModule", "EmissionModule:EmissionModule",
        "SizeModule:SizeModule", "RotationModule:RotationModule", "ColorModule:ColorModule", "UVModule:UVModule",
        "VelocityModule:VelocityModule", "InheritVelocityModule:InheritVelocityModule", "ForceModule:ForceModule",
        "ExternalForcesModule:ExternalForcesModule", "ClampVelocityModule:ClampVelocityModule",
        "SizeBySpeedModule:SizeBySpeedModule", "RotationBySpeedModule:RotationBySpeedModule",
        "ColorBySpeedModule:ColorBySpeedModule", "CollisionModule:CollisionModule", "TriggerModule:TriggerModule",
        "SubModule:SubModule"};
    EXPECT_EQ(ChildrenOf(root), expected);

    EXPECT_EQ(ChildrenOf(ChildNamed(root, "startDelay")),
              (std::vector<std::string>{"scalar:float", "maxCurve:AnimationCurve", "minCurve:AnimationCurve", "minMaxState:SInt16"}));
    const TypeTreeIterator emission = ChildNamed(root, "EmissionModule");
    EXPECT_EQ(emission.GetNode().m_Version, 2);
    // The four burst slots are stored as separate fields grouped by kind: first the minimum
    // counts, then the maximum counts, then the times, and the number of used bursts last. They
    // are not stored as one record per burst.
    EXPECT_EQ(ChildrenOf(emission),
              (std::vector<std::string>{"enabled:bool", "m_Type:int", "rate:MinMaxCurve", "cnt0:int", "cnt1:int", "cnt2:int",
                                        "cnt3:int", "cntmax0:int", "cntmax1:int", "cntmax2:int", "cntmax3:int", "time0:float",
                                        "time1:float", "time2:float", "time3:float", "m_BurstCount:int"}));
    // The flag takes one byte; a wider one would move all the fields after it.
    EXPECT_EQ(ChildNamed(emission, "enabled").GetNode().m_ByteSize, 1);
    const TypeTreeIterator collision = ChildNamed(root, "CollisionModule");
    EXPECT_EQ(collision.GetNode().m_Version, 3);
    // The three response values are curves named with the m_ prefix here. The version 1 data in
    // the upgrade test stores them as plain floats without the prefix, which is how the two forms
    // can be told apart by name.
    EXPECT_EQ(ChildrenOf(collision),
              (std::vector<std::string>{"enabled:bool", "type:int", "collisionMode:int", "plane0:PPtr<Transform>",
                                        "plane1:PPtr<Transform>", "plane2:PPtr<Transform>", "plane3:PPtr<Transform>",
                                        "plane4:PPtr<Transform>", "plane5:PPtr<Transform>", "m_Dampen:MinMaxCurve",
                                        "m_Bounce:MinMaxCurve", "m_EnergyLossOnCollision:MinMaxCurve", "minKillSpeed:float",
                                        "maxKillSpeed:float", "radiusScale:float", "collidesWith:BitField",
                                        "maxCollisionShapes:int", "quality:int", "voxelSize:float", "collisionMessages:bool",
                                        "collidesWithDynamic:bool", "interiorCollisions:bool"}));
    EXPECT_EQ(ChildrenOf(ChildNamed(collision, "collidesWith")), (std::vector<std::string>{"m_Bits:unsigned int"}));
    const TypeTreeIterator shape = ChildNamed(root, "ShapeModule");
    EXPECT_EQ(ChildrenOf(shape),
              (std::vector<std::string>{"enabled:bool", "type:int", "radius:float", "angle:float", "length:float", "boxX:float",
                                        "boxY:float", "boxZ:float", "arc:float", "placementMode:int", "m_Mesh:PPtr<Mesh>",
                                        "m_MeshRenderer:PPtr<MeshRenderer>", "m_SkinnedMeshRenderer:PPtr<SkinnedMeshRenderer>",
                                        "m_MeshMaterialIndex:int", "m_MeshNormalOffset:float", "m_UseMeshMaterialIndex:bool",
                                        "m_UseMeshColors:bool", "randomDirection:bool"}));
    const TypeTreeIterator color = ChildNamed(ChildNamed(root, "ColorModule"), "gradient");
    EXPECT_EQ(color.GetNode().m_Version, 2);
    EXPECT_EQ(ChildrenOf(color), (std::vector<std::string>{"maxGradient:GradientNEW", "minGradient:GradientNEW", "minColor:ColorRGBA",
                                                           "maxColor:ColorRGBA", "minMaxState:SInt16"}));
    // Version 2 of the gradient stores a colour as four floats, although the field in memory holds
    // four bytes. The upgrade test covers version 1, where the colour is a single word.
    EXPECT_EQ(ChildrenOf(ChildNamed(color, "minColor")), (std::vector<std::string>{"r:float", "g:float", "b:float", "a:float"}));
    // The names come in pairs for birth, collision and death, in the order of the six slots of
    // m_SubEmitters. Swapping two of them would make stored effects fire on the wrong event.
    EXPECT_EQ(ChildrenOf(ChildNamed(root, "SubModule")),
              (std::vector<std::string>{"enabled:bool", "subEmitterBirth:PPtr<ParticleSystem>", "subEmitterBirth1:PPtr<ParticleSystem>",
                                        "subEmitterCollision:PPtr<ParticleSystem>", "subEmitterCollision1:PPtr<ParticleSystem>",
                                        "subEmitterDeath:PPtr<ParticleSystem>", "subEmitterDeath1:PPtr<ParticleSystem>"}));
    // Only the start of the trigger module is checked here; its full field list is in
    // ModuleTypeTreesListTheirFields.
    EXPECT_EQ(ChildrenOf(ChildNamed(root, "TriggerModule")).front(), "enabled:bool");
    EXPECT_EQ(ChildrenOf(ChildNamed(root, "TriggerModule"))[1], "collisionShape0:PPtr<Component>");
    Object::DeleteLocked(&system);
}

TEST(ParticleSystemTransfer, ReadsRepairSettingsAndModules)
{
    ParticleSystem& source = ProduceSystem();
    PlaybackSettings& settings = source.GetSettings();
    // A repair case: set puts a bad value straight into the fields and check looks at the system
    // that was read from it. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct Case
    {
        const char* name;
        void (*set)(ParticleSystem&);
        bool (*check)(ParticleSystem&);
    };
    // Most cases clamp to a limit: a length of 0 becomes 0.1 and one of 200000 becomes 100000. The
    // two speed ranges are mended from different ends. For colour (5, 2) the lower end is pulled
    // down to 1.999, while for rotation (2, 2) the upper end is pushed to 2.001; either way the
    // range keeps a width above zero. Crossed kill speeds of 20 and 10 bring the minimum down to
    // 10.
    const Case cases[] = {
        {"length 0", [](ParticleSystem& s) { s.GetSettings().lengthInSec = 0.0f; },
         [](ParticleSystem& s) { return s.GetSettings().lengthInSec == 0.1f; }},
        {"length 200000", [](ParticleSystem& s) { s.GetSettings().lengthInSec = 200000.0f; },
         [](ParticleSystem& s) { return s.GetSettings().lengthInSec == 100000.0f; }},
        {"negative speed", [](ParticleSystem& s) { s.GetSettings().speed = -2.0f; },
         [](ParticleSystem& s) { return s.GetSettings().speed == 0.0f; }},
        {"negative delay", [](ParticleSystem& s) { s.GetSettings().startDelay.SetScalar(-1.0f); },
         [](ParticleSystem& s) { return s.GetSettings().startDelay.GetScalar() == 0.0f; }},
        {"prewarm without looping",
         [](ParticleSystem& s) {
             // Prewarm is dropped when the system does not loop; looping itself is left as stored.
             s.GetSettings().looping = false;
             s.GetSettings().prewarm = true;
         },
         [](ParticleSystem& s) { return !s.GetSettings().prewarm; }},
        {"prewarm drops the delay",
         [](ParticleSystem& s) {
             // Looping is on by default, so prewarm survives here and the delay is what gives way.
             // The curve with scalar 3 has to become a constant 0, not merely a curve scaled to 0.
             s.GetSettings().prewarm = true;
             s.GetSettings().startDelay.SetMode(kMinMaxCurveCurve);
             s.GetSettings().startDelay.SetScalar(3.0f);
         },
         [](ParticleSystem& s) {
             // Checks the mode as well as the value, since a curve could also happen to give 0 at
             // this one point.
             return s.GetSettings().startDelay.GetMode() == kMinMaxCurveConstant && s.GetSettings().startDelay.Evaluate(0.5f, 0.5f) == 0.0f;
         }},
        {"lifetime", [](ParticleSystem& s) { s.GetInitialModule().m_StartLifetime.SetScalar(0.0f); },
         [](ParticleSystem& s) { return s.GetInitialModule().m_StartLifetime.GetScalar() == 0.05f; }},
        {"max particles", [](ParticleSystem& s) { s.GetInitialModule().m_MaxNumParticles = -4; },
         [](ParticleSystem& s) { return s.GetInitialModule().m_MaxNumParticles == 0; }},
        {"burst count above the slots", [](ParticleSystem& s) { s.GetEmissionModule().m_BurstCount = 7; },
         [](ParticleSystem& s) { return s.GetEmissionModule().m_BurstCount == 4; }},
        {"negative burst counts",
         [](ParticleSystem& s) {
             // One burst is declared so that slot 0 is in use. The maximum is even lower than the
             // minimum, and both must end at 0.
             s.GetEmissionModule().m_BurstCount = 1;
             s.GetEmissionModule().m_BurstMinCount[0] = -5;
             s.GetEmissionModule().m_BurstMaxCount[0] = -9;
             s.GetEmissionModule().m_BurstTime[0] = -1.0f;
         },
         [](ParticleSystem& s) {
             const EmissionModule& e = s.GetEmissionModule();
             return e.m_BurstMinCount[0] == 0 && e.m_BurstMaxCount[0] == 0 && e.m_BurstTime[0] == 0.0f;
         }},
        {"burst maximum below minimum",
         [](ParticleSystem& s) {
             // The maximum gives way, not the minimum: 12 and 10 become 12 and 12.
             s.GetEmissionModule().m_BurstCount = 1;
             s.GetEmissionModule().m_BurstMinCount[0] = 12;
             s.GetEmissionModule().m_BurstMaxCount[0] = 10;
         },
         [](ParticleSystem& s) { return s.GetEmissionModule().m_BurstMaxCount[0] == 12; }},
        {"shape", [](ParticleSystem& s) { s.GetShapeModule().m_Radius = 0.0f, s.GetShapeModule().m_Angle = 120.0f, s.GetShapeModule().m_Type = 20; },
         [](ParticleSystem& s) {
             // A radius of 0 rises to 0.01, the angle of 120 falls to 90 and the type 20 falls to
             // 14, the highest accepted one.
             return s.GetShapeModule().m_Radius == 0.01f && s.GetShapeModule().m_Angle == 90.0f && s.GetShapeModule().m_Type == 14;
         }},
        {"dampen low", [](ParticleSystem& s) { s.GetClampVelocityModule().m_Dampen = -0.5f; },
         [](ParticleSystem& s) { return s.GetClampVelocityModule().m_Dampen == 0.0f; }},
        {"dampen high", [](ParticleSystem& s) { s.GetClampVelocityModule().m_Dampen = 3.0f; },
         [](ParticleSystem& s) { return s.GetClampVelocityModule().m_Dampen == 1.0f; }},
        {"inherit share", [](ParticleSystem& s) { s.GetInheritVelocityModule().m_Curve.SetScalar(1e6f); },
         [](ParticleSystem& s) { return s.GetInheritVelocityModule().m_Curve.GetScalar() == 100000.0f; }},
        {"colour by speed range", [](ParticleSystem& s) { s.GetColorBySpeedModule().m_Range = Vector2f(5.0f, 2.0f); },
         [](ParticleSystem& s) { return s.GetColorBySpeedModule().m_Range == Vector2f(2.0f - 0.001f, 2.0f); }},
        {"rotation by speed range", [](ParticleSystem& s) { s.GetRotationBySpeedModule().m_Range = Vector2f(2.0f, 2.0f); },
         [](ParticleSystem& s) { return s.GetRotationBySpeedModule().m_Range == Vector2f(2.0f, 2.0f + 0.001f); }},
        {"kill speeds", [](ParticleSystem& s) { s.GetCollisionModule().m_MinKillSpeed = 20.0f, s.GetCollisionModule().m_MaxKillSpeed = 10.0f; },
         [](ParticleSystem& s) { return s.GetCollisionModule().m_MinKillSpeed == 10.0f; }},
        {"collision radius", [](ParticleSystem& s) { s.GetCollisionModule().m_RadiusScale = 0.0f; },
         [](ParticleSystem& s) { return s.GetCollisionModule().m_RadiusScale == 0.01f; }},
        {"trigger radius", [](ParticleSystem& s) { s.GetTriggerModule().m_RadiusScale = 0.0f; },
         [](ParticleSystem& s) { return s.GetTriggerModule().m_RadiusScale == 0.01f; }},
        {"texture sheet",
         [](ParticleSystem& s) {
             UVModule& uv = s.GetUVModule();
             // The row limit depends on the tiles: with 3 rows the highest index is 2, so 7
             // becomes 2. The 2.7 cycles are cut to 2, not rounded to 3, and the 0 tiles in x
             // become 1.
             uv.m_TilesX = 0, uv.m_TilesY = 3, uv.m_RowIndex = 7, uv.m_Cycles = 2.7f, uv.m_AnimationType = 5;
             uv.m_FrameOverTime.SetScalar(2.0f);
         },
         [](ParticleSystem& s) {
             const UVModule& uv = s.GetUVModule();
             // The frame curve is held just below 1, at 0.9999, so that scaling it by a number of
             // frames cannot reach the frame past the last.
             return uv.m_TilesX == 1 && uv.m_RowIndex == 2 && uv.m_Cycles == 2.0f && uv.m_AnimationType == 1 &&
                    uv.m_FrameOverTime.GetScalar() == 0.9999f;
         }},
    };
    (void)settings;
    // Each case gets two new systems, so one repair cannot hide or cause another. The name in the
    // message tells which case failed, because the loop goes on after a failure.
    for (const Case& c : cases)
    {
        ParticleSystem& stored = ProduceSystem();
        c.set(stored);
        ParticleSystem& read = ProduceSystem();
        ReadObject(read, WriteObject(stored));
        EXPECT_TRUE(c.check(read)) << c.name;
        Object::DeleteLocked(&stored);
        Object::DeleteLocked(&read);
    }
    Object::DeleteLocked(&source);
}

namespace
{
// Older stored forms: only the fields that changed, each node with its stored version.
struct StoredInitialV1
{
    // In version 1 this value sits in the initial module as a plain float. The upgrade has to
    // carry it over to the curve of the inherit velocity module and switch that module on.
    float inheritVelocity = 0.5f;
    static const char* GetTypeString() { return "InitialModule"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    }
};

// A version 1 system with a plain float as start delay and no scalingMode field. It nests the old
// initial module, so both levels are upgraded in the same read.
struct StoredSystemV1
{
    float startDelay = 2.5f;
    int32_t randomSeed = 7;
    StoredInitialV1 initial;
    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(initial, "InitialModule");
    }
};

// Version 3 already stores a scaling mode but has no autoRandomSeed field, so the read has to
// derive that flag from the seed.
struct StoredSystemV3
{
    int32_t randomSeed = 0;
    int32_t scalingMode = 0;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(scalingMode, "scalingMode");
        transfer.Transfer(randomSeed, "randomSeed");
    }
};

// Stores only the one count per burst that version 1 has; there is no separate maximum.
struct StoredEmissionV1
{
    int32_t cnt0 = 5;
    static const char* GetTypeString() { return "EmissionModule"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(cnt0, "cnt0");
    }
};

// Holds nothing but the type, so a random direction flag found after the read can come only from
// the upgrade.
struct StoredShapeV1
{
    int32_t type = kParticleShapeCone;
    static const char* GetTypeString() { return "ShapeModule"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(type, "type");
    }
};

// The same fields under a version that can be chosen, so two reads of equal data show which
// conversions depend on the version alone.
struct StoredCollision
{
    int32_t version = 1;
    int32_t type = kParticleCollisionWorld;
    float dampen = 0.25f;
    float bounce = 0.75f;
    float energyLossOnCollision = 0.5f;
    float radiusScale = 3.0f;
    static const char* GetTypeString() { return "CollisionModule"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(type, "type");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(radiusScale, "radiusScale");
    }
};

// A colour module whose gradient is stored with colours as words (version 1) or floats.
struct StoredGradient
{
    // Selects which of the two colours below is written.
    int32_t version = 1;
    ColorRGBA32 minWord = ColorRGBA32(1, 2, 3, 4);
    // Two channels lie outside 0 to 1 on purpose, so that the conversion to bytes has to clamp
    // them.
    ColorRGBAf minFloat = ColorRGBAf(0.5f, 1.2f, -0.1f, 1.0f);
    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        // Both forms use the same field name. Version and type are all that tell the reader which
        // conversion to apply.
        if (version == 1)
            transfer.Transfer(minWord, "minColor");
        else
            transfer.Transfer(minFloat, "minColor");
    }
};

// Sets no version of its own: the version under test is that of the gradient nested inside.
struct StoredColorModule
{
    StoredGradient gradient;
    static const char* GetTypeString() { return "ColorModule"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(gradient, "gradient");
    }
};

// Wraps a single module in a system of the current version 4, so that none of the system's own
// upgrades run and the result depends on the module alone. The name is kept as a pointer, so it
// must outlive the read; the callers pass literals.
template<class Module>
struct StoredSystemWith
{
    Module module;
    const char* name;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(module, name);
    }
};

// The returned system belongs to the caller, who has to delete it. Modules that are not in the
// stored data keep their defaults.
template<class Module>
ParticleSystem& ReadSystemWith(const Module& module, const char* name)
{
    StoredSystemWith<Module> stored {module, name};
    ParticleSystem& system = ProduceSystem();
    StoreAndSafeRead(stored, "ParticleSystem", system);
    return system;
}
}

TEST(ParticleSystemTransfer, OlderVersionsAreUpgraded)
{
    {
        StoredSystemV1 stored;
        ParticleSystem& system = ProduceSystem();
        StoreAndSafeRead(stored, "ParticleSystem", system);
        const PlaybackSettings& settings = system.GetSettings();
        // The plain float must arrive as a constant curve, giving 2.5 whatever time or random
        // value is passed in.
        EXPECT_EQ(settings.startDelay.GetMode(), kMinMaxCurveConstant);
        EXPECT_EQ(settings.startDelay.Evaluate(0.0f, 0.3f), 2.5f);
        // No scaling mode is stored in version 1; the upgrade chooses shape scaling, not the value
        // a new system would happen to hold.
        EXPECT_EQ(settings.scalingMode, kParticleScalingShape);
        EXPECT_EQ(settings.randomSeed, 7u);
        // A stored seed other than 0 counts as chosen by hand, so 7 turns the automatic seed off.
        EXPECT_FALSE(settings.autoRandomSeed);
        EXPECT_TRUE(system.GetInheritVelocityModule().m_Enabled);
        EXPECT_EQ(system.GetInheritVelocityModule().m_Curve.GetScalar(), 0.5f);
        EXPECT_EQ(system.GetInheritVelocityModule().m_Mode, kInheritVelocityInitial);
        Object::DeleteLocked(&system);
    }
    // One stored seed with the two results expected from it: 0 means an automatic seed, while any
    // other value such as 5 is kept as a fixed one.
    struct SeedCase
    {
        int32_t stored;
        uint32_t seed;
        bool automatic;
    };
    for (const SeedCase& c : {SeedCase {0, 0u, true}, SeedCase {5, 5u, false}})
    {
        StoredSystemV3 stored;
        stored.randomSeed = c.stored;
        ParticleSystem& system = ProduceSystem();
        // Both fields start out opposite to the expected result, so the case passes only if the
        // read really writes them.
        system.GetSettings().randomSeed = 99;
        system.GetSettings().autoRandomSeed = !c.automatic;
        StoreAndSafeRead(stored, "ParticleSystem", system);
        EXPECT_EQ(system.GetSettings().randomSeed, c.seed);
        EXPECT_EQ(system.GetSettings().autoRandomSeed, c.automatic);
        EXPECT_EQ(system.GetSettings().scalingMode, kParticleScalingHierarchy);
        Object::DeleteLocked(&system);
    }
    {
        ParticleSystem& system = ReadSystemWith(StoredEmissionV1 {}, "EmissionModule");
        // The single stored count of 5 has to fill both ends of the burst's range; otherwise the
        // burst would lose its fixed size.
        EXPECT_EQ(system.GetEmissionModule().m_BurstMinCount[0], 5);
        EXPECT_EQ(system.GetEmissionModule().m_BurstMaxCount[0], 5);
        Object::DeleteLocked(&system);
    }
    {
        ParticleSystem& system = ReadSystemWith(StoredShapeV1 {}, "ShapeModule");
        // Version 1 data without the flag must turn random direction on for the stored cone.
        EXPECT_TRUE(system.GetShapeModule().m_RandomDirection);
        Object::DeleteLocked(&system);
    }
    {
        ParticleSystem& system = ReadSystemWith(StoredCollision {}, "CollisionModule");
        const CollisionModule& collision = system.GetCollisionModule();
        // The three version 1 floats become curves with the same scalar. They differ from one
        // another, so a mix-up between them would show.
        EXPECT_EQ(collision.m_Dampen.GetScalar(), 0.25f);
        EXPECT_EQ(collision.m_Bounce.GetScalar(), 0.75f);
        EXPECT_EQ(collision.m_EnergyLossOnCollision.GetScalar(), 0.5f);
        EXPECT_TRUE(collision.m_Bounce.IsOptimized());
        // The stored radius scale of 3 is not taken over from version 1; the result is 0.01, the
        // same lower limit that the repair test expects.
        EXPECT_EQ(collision.m_RadiusScale, 0.01f);
        Object::DeleteLocked(&system);
    }
    {
        StoredCollision stored;
        // The same data marked as version 3 turns both results round. The radius scale of 3 is
        // read as it stands, while the float named "dampen" matches no current field and is not
        // converted, so m_Dampen stays at 0.
        stored.version = 3;
        ParticleSystem& system = ReadSystemWith(stored, "CollisionModule");
        EXPECT_EQ(system.GetCollisionModule().m_RadiusScale, 3.0f);
        EXPECT_EQ(system.GetCollisionModule().m_Dampen.GetScalar(), 0.0f);
        Object::DeleteLocked(&system);
    }
    {
        ParticleSystem& system = ReadSystemWith(StoredColorModule {}, "ColorModule");
        // A version 1 word already holds the four channel bytes, so they must arrive unscaled and
        // in the same order.
        EXPECT_EQ(system.GetColorModule().m_Gradient.m_MinColor, ColorRGBA32(1, 2, 3, 4));
        Object::DeleteLocked(&system);
    }
    {
        StoredColorModule stored;
        stored.gradient.version = 2;
        ParticleSystem& system = ReadSystemWith(stored, "ColorModule");
        // Each channel is clamped, multiplied by 255 and rounded: 0.5 gives 127.5 and so 128, 1.2
        // is cut to 255, -0.1 is raised to 0, and 1.0 gives 255.
        EXPECT_EQ(system.GetColorModule().m_Gradient.m_MinColor, ColorRGBA32(128, 255, 0, 255));
        Object::DeleteLocked(&system);
    }
}

namespace
{
// Records each ID it is asked about and answers with that ID plus 1000, so the test can see both
// that a reference was visited and that the answer was written back.
struct ShiftingIDFunctor : GenerateIDFunctor
{
    std::vector<int32_t> seen;
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
};
}

TEST(ParticleSystemTransfer, RemappingVisitsEveryModuleReference)
{
    ParticleSystem& system = ProduceSystem();
    // Gives one reference in each of four modules an ID other than 0, which makes the shifted
    // results below traceable to their fields.
    SetOffDefaults(system);
    ShiftingIDFunctor functor;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    system.TransferRemapReferences(transfer);
    // The owner link, the three shape references, six planes, six trigger shapes, six sub-emitters.
    EXPECT_EQ(functor.seen.size(), 22u);
    // The original 12 plus 1000. The other three modules follow in the same way, for instance 44
    // becoming 1044.
    EXPECT_EQ(system.GetShapeModule().m_Mesh.GetInstanceID(), 1012);
    EXPECT_EQ(system.GetCollisionModule().m_Planes[2].GetInstanceID(), 1044);
    EXPECT_EQ(system.GetTriggerModule().m_CollisionShapes[3].GetInstanceID(), 1066);
    EXPECT_EQ(system.GetSubModule().m_SubEmitters[1].GetInstanceID(), 1088);
    // An empty reference is visited as well: its ID 0 goes through the functor and comes back as
    // 1000. That is also why the count above takes in the unset slots.
    EXPECT_EQ(system.GetSubModule().m_SubEmitters[0].GetInstanceID(), 1000);
    Object::DeleteLocked(&system);
}

TEST(ParticleSystemTransfer, ModuleTypeTreesListTheirFields)
{
    struct Case
    {
        const char* module;
        std::vector<std::string> fields;
    };
    // The suffix shared by the curve fields; adding it to a literal works because this is a
    // std::string.
    const std::string curve = ":MinMaxCurve";
    // The main curve does not stand in the same place everywhere. The size modules store "curve"
    // first, followed by y and z, whereas the rotation modules store x and y first and "curve"
    // third. The place of separateAxes differs too: it comes after range in SizeBySpeedModule and
    // before it in RotationBySpeedModule.
    const Case cases[] = {
        {"InitialModule",
         {"enabled:bool", "startLifetime" + curve, "startSpeed" + curve, "startColor:MinMaxGradient", "startSize" + curve,
          "startSizeY" + curve, "startSizeZ" + curve, "startRotationX" + curve, "startRotationY" + curve, "startRotation" + curve,
          "randomizeRotationDirection:float", "gravityModifier:float", "maxNumParticles:int", "size3D:bool", "rotation3D:bool"}},
        {"SizeModule", {"enabled:bool", "curve" + curve, "y" + curve, "z" + curve, "separateAxes:bool"}},
        {"RotationModule", {"enabled:bool", "x" + curve, "y" + curve, "curve" + curve, "separateAxes:bool"}},
        {"ColorModule", {"enabled:bool", "gradient:MinMaxGradient"}},
        {"UVModule",
         {"enabled:bool", "frameOverTime" + curve, "startFrame" + curve, "tilesX:int", "tilesY:int", "animationType:int",
          "rowIndex:int", "cycles:float", "uvChannelMask:int", "randomRow:bool"}},
        {"VelocityModule", {"enabled:bool", "x" + curve, "y" + curve, "z" + curve, "inWorldSpace:bool"}},
        {"InheritVelocityModule", {"enabled:bool", "m_Mode:int", "m_Curve" + curve}},
        {"ForceModule", {"enabled:bool", "x" + curve, "y" + curve, "z" + curve, "inWorldSpace:bool", "randomizePerFrame:bool"}},
        {"ExternalForcesModule", {"enabled:bool", "multiplier:float"}},
        {"ClampVelocityModule",
         {"enabled:bool", "x" + curve, "y" + curve, "z" + curve, "magnitude" + curve, "separateAxis:bool", "inWorldSpace:bool",
          "dampen:float"}},
        {"SizeBySpeedModule", {"enabled:bool", "curve" + curve, "y" + curve, "z" + curve, "range:Vector2f", "separateAxes:bool"}},
        {"RotationBySpeedModule", {"enabled:bool", "x" + curve, "y" + curve, "curve" + curve, "separateAxes:bool", "range:Vector2f"}},
        {"ColorBySpeedModule", {"enabled:bool", "gradient:MinMaxGradient", "range:Vector2f"}},
        {"TriggerModule",
         {"enabled:bool", "collisionShape0:PPtr<Component>", "collisionShape1:PPtr<Component>", "collisionShape2:PPtr<Component>",
          "collisionShape3:PPtr<Component>", "collisionShape4:PPtr<Component>", "collisionShape5:PPtr<Component>", "inside:int",
          "outside:int", "enter:int", "exit:int", "radiusScale:float"}},
    };
    ParticleSystem& system = ProduceSystem();
    const TypeTree tree = BuildTypeTree(system);
    // One tree serves all the cases, since building it does not depend on the values in the
    // system.
    for (const Case& c : cases)
        EXPECT_EQ(ChildrenOf(ChildNamed(tree.Root(), c.module)), c.fields) << c.module;
    // These numbers separate current data from the version 1 forms in the upgrade test. If one of
    // them stayed at 1, a read could not tell that an upgrade is needed.
    EXPECT_EQ(ChildNamed(tree.Root(), "InitialModule").GetNode().m_Version, 2);
    EXPECT_EQ(ChildNamed(tree.Root(), "ShapeModule").GetNode().m_Version, 2);
    Object::DeleteLocked(&system);
}
