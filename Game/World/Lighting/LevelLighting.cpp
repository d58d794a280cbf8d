/*
 * Computes light values from the scene's lights and sends the shaders those that changed. A
 * rebuild resets the pushed copies, then sorts the lights into a main entry, a point entry and a
 * linked list of vertex entries; while lighting is active, LateUpdate reads those entries again
 * and pushes the differences. LightToggle companions call back into the static methods to join or
 * leave the list and to zero a colour. Entries, list and most pushed copies are static and so
 * shared by all instances, and a copy must change together with the shader value it mirrors.
 */
#include "Game/World/Lighting/LevelLighting.h"

#include <cmath>

#include "Game/EffectObjects/BatchScope.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/World/Lighting/LightToggle.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Mathf.h"

using gamerequire::Require;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
namespace LightingNames = GameNames::Lighting;

namespace levellighting
{
// Indexed by FourLightVector, so the order here must follow that enum.
constexpr const char* kFourNames[LevelLighting::kFourCount] = {LightingNames::kFourRed, LightingNames::kFourGreen, LightingNames::kFourBlue,
                                                               LightingNames::kFourX,   LightingNames::kFourY,     LightingNames::kFourZ,
                                                               LightingNames::kFourRange};
// What a rebuild starts from: values no light gives, so the first apply pushes what it finds.
constexpr Vector4 kWorkingColour{-1.0f, -1.0f, 0.0f, 0.0f};
constexpr Vector4 kWorkingPlace{-9999.5f, 128.128f, 1.0f, -1.0f};
// Differs from the working place in z alone, 9 against 1, which is enough for Differs to report a
// change.
constexpr Vector4 kPushedPlace{-9999.5f, 128.128f, 9.0f, -1.0f};
constexpr Vector4 kPushedLightPlace{-9999.5f, 9999.5f, 1.0f, -1.0f};
}

void LevelLighting::Construct()
{
    // The point and vertex light flags and the two push switches are not set here; they keep what
    // the new object holds.
    scopeRecord = true;
    scopeSize = 32;
    keepEngineLights = true;
    vertexReferenceDistance = 1.0f;
    ambientScale = 0.5f;
    mainLightFlag = true;
    mainIntensityScale = 1.0f;
    extraFloat = 0.5f;
    extraColour = VornaEngine::Color{1.0f, 0.5f, 0.1f, 1.0f};
    pointIntensityScale = 1.0f;
    vertexIntensityScale = 1.0f;
}

bool LevelLighting::Differs(const Vector4& a, const Vector4& b)
{
    // The test is against the last pushed value, not the last frame's, so slow drift adds up:
    // steps of 0.0004 are held back twice and go out on the third, at 0.0012.
    return std::fabs(a.x - b.x) > kChangeThreshold || std::fabs(a.y - b.y) > kChangeThreshold ||
           std::fabs(a.z - b.z) > kChangeThreshold || std::fabs(a.w - b.w) > kChangeThreshold;
}

// Writes unconditionally and leaves the pushed copy alone, so a caller that does not go through
// PushIfChanged has to keep the copy in step itself. Positions and directions travel this way too,
// with x to w carried as r to a.
void LevelLighting::PushColour(const char* name, const Vector4& value)
{
    VornaEngine::Shader::SetGlobalColorByName(System::String::New(name).Get(), VornaEngine::Color{value.x, value.y, value.z, value.w});
}

void LevelLighting::PushIfChanged(const char* name, const Vector4& value, Vector4& pushed)
{
    if (!Differs(value, pushed))
        return;
    pushed = value;
    PushColour(name, value);
}

void LevelLighting::Start()
{
    // The inventory is only requested here; LateUpdate takes it.
    s_RebuildRequested = true;
    BatchScope::Begin(scopeSize, scopeRecord);
}

void LevelLighting::LateUpdate()
{
    if (s_RebuildRequested)
    {
        // Cleared before the rebuild, so a request raised while it runs survives until the next
        // LateUpdate.
        s_RebuildRequested = false;
        Rebuild();
    }
    // In a frame with a rebuild this is the second apply, and the pushed copies keep it from
    // sending unchanged values again.
    if (s_LightingActive)
        ApplyLightGlobals();
}

void LevelLighting::OnDestroy()
{
    // The size is read again here, so changing it after Start can change whether End runs.
    if (scopeSize >= 1)
        BatchScope::End();
}

// Forgets what was pushed, blanks the colours in the shaders, takes a new inventory and applies it
// at once. The resets come before CollectLights so that the apply after it compares against them
// and not against values from the former set of lights.
void LevelLighting::Rebuild()
{
    // Copied first because each companion's Refresh, run during CollectLights, reads the static to
    // decide whether to switch its light off. This also overrides an earlier KeepEngineLights
    // call.
    s_KeepEngineLights = keepEngineLights;
    for (int32_t i = 0; i < kFourCount; ++i)
    {
        const bool colour = i <= kFourBlue;
        s_Four[i] = colour ? levellighting::kWorkingColour : levellighting::kWorkingPlace;
        s_FourPushed[i] = colour ? Vector4::GetZero() : levellighting::kPushedPlace;
    }
    // The zero copies match the zero colours sent further down, so an inactive light causes no
    // push of its own.
    s_MainColourPushed = Vector4::GetZero();
    s_PointColourPushed = Vector4::GetZero();
    // Positions are pushed with w = 1, so a copy with w = -1 counts as changed wherever the light
    // stands.
    s_MainPositionPushed = levellighting::kPushedLightPlace;
    s_MainDirectionPushed = levellighting::kPushedLightPlace;
    s_PointPositionPushed = levellighting::kPushedLightPlace;
    // Ranges are compared exactly, so any range other than -1 goes out on the next apply.
    s_PointRangePushed = -1.0f;
    s_AmbientPushed = VornaEngine::Color{-1.0f, 0.0f, 0.0f, 0.0f};
    ClearFourLightColours();
    PushColour(LightingNames::kMainColor, Vector4::GetZero());
    PushColour(LightingNames::kPointColor, Vector4::GetZero());
    CollectLights();
    if (s_LightingActive)
        ApplyLightGlobals();
}

// Blanks all four vertex slots at once, since each colour vector holds one channel of four lights.
// Places and ranges stay as they were, because a black light adds nothing wherever it is. The
// copies are zeroed along with the shader values, so the next real colour counts as a change.
void LevelLighting::ClearFourLightColours()
{
    for (int32_t i = kFourRed; i <= kFourBlue; ++i)
    {
        s_FourPushed[i] = Vector4::GetZero();
        s_Four[i] = Vector4::GetOne();
    }
    for (int32_t i = kFourRed; i <= kFourBlue; ++i)
        PushColour(levellighting::kFourNames[i], s_FourPushed[i]);
}

// Starts an empty list and gives every light that is not skipped a refreshed companion. When
// several lights qualify as main or as point, the last one in the array holds the place. With all
// three light flags off, it returns with lighting inactive and no companion touched.
void LevelLighting::CollectLights()
{
    Managed::Ref<VornaEngine::Camera> main = VornaEngine::Camera::GetMain();
    if (!VornaEngine::Object::OperatorBool(s_CameraTransform.Get()) && VornaEngine::Object::OperatorBool(main.Get()))
        s_CameraTransform = main->GetTransform();
    s_SceneLights = VornaEngine::Object::FindObjectsOfType<VornaEngine::Light>();
    s_HasVertexLights = false;
    s_LightingActive = false;
    s_FirstEntry = nullptr;
    s_LastEntry = nullptr;
    s_MainEntry = nullptr;
    s_PointEntry = nullptr;
    ClearFourLightColours();
    // ApplyVertexLights requires this array, so it has to exist before the first apply.
    s_Slots = System::Array::New(LightToggle::StaticClass(), kSlots);
    if (!mainLightFlag && !pointLightFlag && !vertexLightFlag)
        return;
    s_LightingActive = true;
    System::Array& lights = Require(s_SceneLights);
    for (int32_t i = 0; i < lights.GetLength(); ++i)
    {
        VornaEngine::Light& light = Require(static_cast<VornaEngine::Light*>(lights.GetRef(i)));
        // These lights get no companion here, and their own light is left as it is.
        if (light.GetBakedIndex() > 0)
            continue;
        VornaEngine::GameObject& object = Require(light.GetGameObject());
        Managed::Ref<LightToggle> toggle = object.GetComponent<LightToggle>();
        // A companion added now has registered itself into the fresh list on enable; an older one
        // still carries the flag of the list the rebuild dropped.
        const bool added = !VornaEngine::Object::OperatorBool(toggle.Get());
        if (added)
            toggle = object.AddComponentOfType<LightToggle>();
        LightToggle& entry = Require(toggle);
        // Baked lights count towards the length too. With two lights and vertexLightFlag off, a
        // light in vertex mode also takes the main or point place by its type; with three it does
        // not.
        if (light.GetRenderMode() == kVertexRenderMode && (lights.GetLength() > 2 || vertexLightFlag))
        {
            if (!added)
                entry.registered = false;
        }
        else if (light.GetType() == kPointLightType)
            s_PointEntry = toggle;
        else
            s_MainEntry = toggle;
        // Has to follow the clearing of the flag: an older companion then skips the unlinking,
        // whose stale links could disturb the new list, and registers afresh.
        entry.Refresh();
    }
}

Vector4 LevelLighting::ColourOf(LightToggle& entry, float scale)
{
    // Tested before the light is required, so an inactive entry gives zero without needing its
    // light.
    if (!entry.active)
        return Vector4::GetZero();
    VornaEngine::Light& light = Require(entry.light);
    const VornaEngine::Color c = light.GetColor();
    const float d = light.GetIntensity() * scale;
    // Colour (1, 0.5, 0) at intensity 2 and scale 1.5 has d = 3 and gives (3, 1.5, 0, 3); the last
    // component carries the strength, not the colour's alpha.
    return Vector4{c.r * d, c.g * d, c.b * d, d};
}

void LevelLighting::ApplyLightGlobals()
{
    if (LightToggle* main = s_MainEntry.Get())
    {
        VornaEngine::Transform& t = Require(main->lightTransform);
        const Vector3 position = t.GetPosition();
        const Vector3 forward = t.GetForwardAxis();
        PushIfChanged(LightingNames::kMainColor, ColourOf(*main, mainIntensityScale), s_MainColourPushed);
        PushIfChanged(LightingNames::kMainPosition, Vector4{position.x, position.y, position.z, 1.0f}, s_MainPositionPushed);
        // Points against the light's forward axis: a forward of (0, 0, 1) goes in as (0, 0, -1, 1)
        // before normalising.
        PushIfChanged(LightingNames::kMainDirection, Vector4{-forward.x, -forward.y, -forward.z, 1.0f}.GetNormalized(),
                      s_MainDirectionPushed);
        // The two free values are sent only while there is a main entry. Their pushed copies
        // belong to the instance and a rebuild does not reset them, so a rebuild alone does not
        // send them again.
        if (pushExtraFloat && extraFloat != extraFloatPushed)
        {
            extraFloatPushed = extraFloat;
            VornaEngine::Shader::SetGlobalFloatByName(System::String::New(LightingNames::kExtraFloat).Get(), extraFloat);
        }
        const Vector4 extra{extraColour.r, extraColour.g, extraColour.b, extraColour.a};
        const Vector4 extraPushed{extraColourPushed.r, extraColourPushed.g, extraColourPushed.b, extraColourPushed.a};
        if (pushExtraColour && Differs(extra, extraPushed))
        {
            extraColourPushed = extraColour;
            PushColour(LightingNames::kExtraColor, extra);
        }
    }
    if (LightToggle* point = s_PointEntry.Get())
    {
        VornaEngine::Light& light = Require(point->light);
        const Vector3 position = Require(point->lightTransform).GetPosition();
        PushIfChanged(LightingNames::kPointColor, ColourOf(*point, pointIntensityScale), s_PointColourPushed);
        PushIfChanged(LightingNames::kPointPosition, Vector4{position.x, position.y, position.z, 1.0f}, s_PointPositionPushed);
        const float range = light.GetRange();
        if (range != s_PointRangePushed)
        {
            s_PointRangePushed = range;
            VornaEngine::Shader::SetGlobalFloatByName(System::String::New(LightingNames::kPointRange).Get(), range);
        }
    }
    // The main camera may change between applies. When there is none, the last known transform
    // stays in use for as long as it tests true.
    Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetMain();
    if (VornaEngine::Object::OperatorBool(camera.Get()))
        s_CameraTransform = camera->GetTransform();
    if (s_HasVertexLights && VornaEngine::Object::OperatorBool(s_CameraTransform.Get()))
        ApplyVertexLights();
    const VornaEngine::Color ambient = VornaEngine::RenderSettings::GetAmbientLight();
    // The unscaled ambient is what gets compared and stored, so a new ambientScale takes effect
    // with the next change of ambient colour or the next rebuild.
    if (Differs(Vector4{ambient.r, ambient.g, ambient.b, ambient.a}, Vector4{s_AmbientPushed.r, s_AmbientPushed.g, s_AmbientPushed.b,
                                                                               s_AmbientPushed.a}))
    {
        s_AmbientPushed = ambient;
        const Vector4 scaled{ambient.r * ambientScale, ambient.g * ambientScale, ambient.b * ambientScale, ambient.a * ambientScale};
        PushColour(LightingNames::kAmbientA, scaled);
        PushColour(LightingNames::kAmbientB, scaled);
    }
}

// Offers one light to the table of four. The first four go in as they come; a later one must be
// nearer than a slotted light. With 5, 9, 3, 7 held and 6 arriving, 9 and 7 are farther, 9 gives
// way and the table reads 5, 6, 3, 7. It is never sorted, which lets the other lights keep their
// slots.
inline void LevelLighting::RankVertexLight(LightToggle& entry, VertexSlots& slots)
{
    const float distance = entry.distance;
    if (slots.count < kSlots)
    {
        slots.entries[slots.count] = &entry;
        slots.distances[slots.count++] = distance;
        return;
    }
    // Of the slotted entries farther than this one (each told its slot), the farthest gives up
    // its slot, the first found on equal distances; the choice needs no list of them. The
    // table's distances are the slotted entries' own, taken this pass.
    int32_t farthest = -1;
    for (int32_t i = 0; i < kSlots; ++i)
        if (slots.distances[i] > distance)
        {
            slots.entries[i]->slotIndex = i;
            if (farthest < 0 || slots.distances[i] > slots.distances[farthest])
                farthest = i;
        }
    // Still -1 when the newcomer is no nearer than any of the four; it is then left out.
    if (farthest >= 0)
    {
        slots.entries[farthest] = &entry;
        slots.distances[farthest] = distance;
    }
}

// Ranks the listed lights by distance, records the chosen ones in the slots array, then turns
// their data from one column per light into one vector per channel.
void LevelLighting::ApplyVertexLights()
{
    VornaEngine::Transform& camera = Require(s_CameraTransform);
    // Shifting the point forward favours lights in view: with the camera at the origin facing +z
    // and a distance of 1, a light at z = 3 is 2 away and one at z = -3 is 4 away.
    s_ReferencePoint = camera.GetPosition() + camera.GetForwardAxis() * vertexReferenceDistance;
    // The walk ranks into a local table; the slots array takes the result once, each changed
    // slot written (a store per replacement had cost two counted-reference changes).
    System::Array& slots = Require(s_Slots);
    VertexSlots chosen{};
    for (LightToggle* entry = s_FirstEntry.Get(); entry != nullptr; entry = entry->nextEntry.Get())
    {
        entry->distance = Vector3::DistanceBetween(Require(entry->lightTransform).GetPosition(), s_ReferencePoint);
        RankVertexLight(*entry, chosen);
    }
    const int32_t count = chosen.count;
    // Array slots past this count may still hold entries of an earlier pass, so the count says how
    // many are current.
    s_SlotCount = count;
    for (int32_t slot = 0; slot < count; ++slot)
        if (slots.GetRef(slot) != chosen.entries[slot])
            slots.SetRef(slot, chosen.entries[slot]);
    // Each slot's column of the seven vectors (zero past the slots in use).
    float values[kSlots][kFourCount] = {};
    for (int32_t slot = 0; slot < count; ++slot)
    {
        LightToggle& entry = *chosen.entries[slot];
        VornaEngine::Light& light = Require(entry.light);
        const VornaEngine::Color c = light.GetColor();
        const float d = light.GetIntensity() * vertexIntensityScale;
        const Vector3 position = Require(entry.lightTransform).GetPosition();
        const float channels[] = {c.r, c.g, c.b};
        float* column = values[slot];
        // The clamp comes after scaling: a channel of 0.5 with d = 20 makes 10 and is stored as 8.
        for (int32_t i = kFourRed; i <= kFourBlue; ++i)
            column[i] = VornaEngine::Mathf::ClampFloat(channels[i] * d, 0.0f, 8.0f);
        column[kFourX] = position.x;
        column[kFourY] = position.y;
        column[kFourZ] = position.z;
        column[kFourRange] = light.GetRange();
    }
    // Components x to w stand for slots 0 to 3. With two lights in use, the red vector is (red of
    // slot 0, red of slot 1, 0, 0).
    for (int32_t i = 0; i < kFourCount; ++i)
        s_Four[i] = Vector4{values[0][i], values[1][i], values[2][i], values[3][i]};
    // Each vector is tested on its own, so a light that moves but keeps its slot and colour sends
    // no colour vectors.
    for (int32_t i = 0; i < kFourCount; ++i)
        PushIfChanged(levellighting::kFourNames[i], s_Four[i], s_FourPushed[i]);
}

// Zeroes the colour of the main or point kind in the shaders and in its copy. Any other kind
// returns at once, as vertex lights share their vectors. Because the copy is zeroed too, an entry
// of that kind that is still active is pushed again on the next apply.
void LevelLighting::ClearLightColour(int32_t kind)
{
    Vector4* pushed = kind == LightToggle::kMainLight ? &s_MainColourPushed : (kind == LightToggle::kPointLight ? &s_PointColourPushed : nullptr);
    if (pushed == nullptr)
        return;
    *pushed = Vector4::GetZero();
    PushColour(kind == LightToggle::kMainLight ? LightingNames::kMainColor : LightingNames::kPointColor, *pushed);
}

// Appends the entry at the tail; registering it twice changes nothing.
void LevelLighting::RegisterVertexLight(LightToggle* entry)
{
    LightToggle& e = Require(entry);
    if (e.registered)
        return;
    // Links left from a list a rebuild dropped are not carried into this one.
    e.nextEntry = nullptr;
    // Takes the old tail before s_LastEntry moves on to this entry.
    e.previousEntry = s_LastEntry;
    if (LightToggle* last = s_LastEntry.Get())
        last->nextEntry = entry;
    else
        s_FirstEntry = entry;
    s_LastEntry = entry;
    s_HasVertexLights = true;
    e.registered = true;
}

// Moves the list's ends first, then joins the neighbours, and clears the entry's links last
// because both steps read them. Removing the first of three makes the second the head and sets its
// previous link to null.
void LevelLighting::UnregisterVertexLight(LightToggle* entry)
{
    LightToggle& e = Require(entry);
    if (!e.registered)
        return;
    e.registered = false;
    // When the only entry leaves, the colours must be blanked here: with s_HasVertexLights false,
    // ApplyVertexLights no longer runs and the shaders would keep the old light.
    if (s_FirstEntry.Get() == entry && s_LastEntry.Get() == entry)
    {
        s_HasVertexLights = false;
        s_FirstEntry = nullptr;
        s_LastEntry = nullptr;
        ClearFourLightColours();
    }
    else
    {
        if (s_FirstEntry.Get() == entry)
            s_FirstEntry = e.nextEntry;
        if (s_LastEntry.Get() == entry)
            s_LastEntry = e.previousEntry;
    }
    if (LightToggle* previous = e.previousEntry.Get())
        previous->nextEntry = e.nextEntry;
    if (LightToggle* next = e.nextEntry.Get())
        next->previousEntry = e.previousEntry;
    e.nextEntry = nullptr;
    e.previousEntry = nullptr;
}

// Also withdraws a pending rebuild. Only the list's two ends are dropped; the entries keep their
// own links and registered flags.
void LevelLighting::ClearRegistry()
{
    s_RebuildRequested = false;
    s_FirstEntry = nullptr;
    s_LastEntry = nullptr;
    BatchScope::StopGrowing();
}

void LevelLighting::ClearRegistryAndScope()
{
    ClearRegistry();
    BatchScope::s_CurrentGroup = -1;
}

// The static fields listed are the ones holding references; the plain-value statics are not
// listed.
VORNA_CLASS_BEGIN(LevelLighting, "", "LevelLighting", GetGameAssembly, Managed::kClassPublic)
    VORNA_STATIC_FIELD(s_FirstEntry);
    VORNA_STATIC_FIELD(s_LastEntry);
    VORNA_STATIC_FIELD(s_MainEntry);
    VORNA_STATIC_FIELD(s_PointEntry);
    VORNA_STATIC_FIELD(s_Slots);
    VORNA_STATIC_FIELD(s_CameraTransform);
    VORNA_STATIC_FIELD(s_SceneLights);
    VORNA_FIELD(scopeRecord).Public();
    VORNA_FIELD(scopeSize).Public();
    VORNA_FIELD(keepEngineLights).Public();
    VORNA_FIELD(vertexReferenceDistance).Public();
    VORNA_FIELD(ambientScale).Public();
    VORNA_FIELD(mainLightFlag).Public();
    VORNA_FIELD(mainIntensityScale).Public();
    VORNA_FIELD(pushExtraFloat).Public();
    VORNA_FIELD(extraFloat).Public();
    VORNA_FIELD(pushExtraColour).Public();
    VORNA_FIELD(extraColour).Public();
    VORNA_FIELD(pointLightFlag).Public();
    VORNA_FIELD(pointIntensityScale).Public();
    VORNA_FIELD(vertexLightFlag).Public();
    VORNA_FIELD(vertexIntensityScale).Public();
    // These two hold what was last pushed, not settings, and are not marked public.
    VORNA_FIELD(extraColourPushed);
    VORNA_FIELD(extraFloatPushed);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(Rebuild);
    VORNA_METHOD(CollectLights);
    VORNA_METHOD(ApplyLightGlobals);
    VORNA_METHOD(ClearFourLightColours);
    VORNA_METHOD(ClearLightColour);
    VORNA_METHOD(RegisterVertexLight);
    VORNA_METHOD(UnregisterVertexLight);
    VORNA_METHOD(KeepEngineLights);
    VORNA_METHOD(RequestRebuild);
    VORNA_METHOD(ClearRegistry);
    VORNA_METHOD(ClearRegistryAndScope);
VORNA_CLASS_END
