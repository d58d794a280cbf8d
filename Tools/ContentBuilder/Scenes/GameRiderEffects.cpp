/*
 * Hangs the rider's trails, dust, area particles and bike sounds on child objects, then wires the
 * scripts that drive them. AddRiderEffects makes one dust material and shares it among the dusts,
 * the airborne systems and the sparks, while the trails are drawn with the caller's paint. Tints
 * and sounds come from constant tables whose row order decides which script field each entry
 * fills, so a row cannot move alone. Trails and dusts start idle, while the area's particles are
 * set to be full from the first moment.
 */
#include "Tools/ContentBuilder/Scenes/GameRiderEffects.h"

#include <iterator>

#include "Game/Bike/BikeAudio.h"
#include "Game/Effects/AreaParticleTint.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/Effects/EmitterPrewarm.h"
#include "Game/GameNames.h"
#include "Platform/Effects/TrailEffect.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Fixtures/LegacyParticleContent.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"
#include "Tools/ContentBuilder/Fixtures/RiderRigContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace gameridereffects
{
namespace Effects = GameNames::Effects;

// The trail's object with its strip's filter and renderer (drawn with the paint) and the script.
TrailEffect* AddTrail(SceneContent& scene, GameObject& rider, const char* name, const Vector3f& local, float lifetime, const Material& paint)
{
    GameObject& object = scene.CreateGameObject(name, &rider, local);
    // The renderer and the filter go on before the script, because the script builds its mesh as
    // soon as it is added, and the filter is cleared after that.
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(object, MeshRenderer::kClassID));
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(object, MeshFilter::kClassID));
    TrailEffect* trail = filter != nullptr && renderer != nullptr
                             ? AddContentScriptOf<TrailEffect>(scene.GetBuild(), object)
                             : nullptr;
    if (trail == nullptr)
    {
        ErrorString(FormatString("The trail '%s' could not be made.", name).c_str());
        return nullptr;
    }
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, paint.GetInstanceID());
    // The trail made its strip mesh as it woke here; the stored filter holds none, the player's
    // trail makes its own.
    filter->SetSharedMesh(0);
    // The trail is stored switched off, so nothing is drawn until something sets this flag during
    // the ride.
    trail->emit = false;
    trail->pointLifetime = lifetime;
    // Caps the strip's length in points, whatever the lifetime; both trails share this cap and the
    // width.
    trail->maxPoints = 24;
    trail->width = 0.15f;
    return trail;
}

// A burst of dust that the device switch places in the world and plays.
bool AddDust(SceneContent& scene, GameObject& rider, const char* name, Material& material, float rate)
{
    // Starts from the shared defaults and overrides only what makes this a low, wide puff; the
    // rate is what sets the two dusts apart.
    ParticleContentValues values = GetParticleContentValues();
    values.rate = rate;
    values.lifetime = 1.0f;
    values.speed = 1.5f;
    values.size = 0.35f;
    values.coneAngle = 60.0f;
    // Half the body's height below its centre puts the dust at the underside of the body.
    GameObject& object = scene.CreateGameObject(name, &rider, Vector3f(0.0f, -0.5f * kRiderRigBodySize.y, 0.0f));
    ParticleSystem* system = AddDustSystem(object, values, material);
    if (system == nullptr)
        return false;
    PlaybackSettings& settings = system->GetSettings();
    // A single burst of half a second: at a rate of 80 it gives about 40 particles, at 40 about
    // 20, and with a lifetime of one second the last are gone after about 1.5 seconds.
    settings.looping = false;
    settings.playOnAwake = false;
    settings.lengthInSec = 0.5f;
    // Particles already released stay where they are in the world instead of being dragged along
    // with the rider.
    settings.moveWithTransform = false;
    return true;
}

// The area's two airborne particle systems around the rider, tinted by the area at start, and
// its sparks, prewarmed.
struct AreaTint
{
    // For the system on the object that also carries the tint script; the other colour is for the
    // second system and is fainter in every row.
    VornaEngine::Color own;
    VornaEngine::Color other;
};
// Row 0 is area 1 and row 5 is area 6; the colours are red, green, blue and opacity.
constexpr AreaTint kAreaTints[] = {
    {{0.95f, 0.85f, 0.6f, 0.5f}, {1.0f, 0.95f, 0.8f, 0.35f}}, {{0.5f, 0.8f, 0.35f, 0.5f}, {0.8f, 0.95f, 0.5f, 0.35f}},
    {{0.5f, 0.7f, 1.0f, 0.5f}, {0.8f, 0.9f, 1.0f, 0.35f}},    {{0.9f, 0.75f, 0.45f, 0.5f}, {1.0f, 0.85f, 0.6f, 0.35f}},
    {{1.0f, 1.0f, 1.0f, 0.6f}, {0.85f, 0.9f, 1.0f, 0.4f}},    {{0.6f, 0.45f, 0.9f, 0.5f}, {0.9f, 0.7f, 1.0f, 0.35f}},
};

bool AddAreaParticles(SceneContent& scene, GameObject& rider, Material& material)
{
    // At a rate of 6 and a lifetime of 4 seconds, each airborne system holds about 24 particles
    // once it is full.
    ParticleContentValues values = GetParticleContentValues();
    values.rate = 6.0f;
    values.lifetime = 4.0f;
    values.speed = 0.3f;
    values.size = 0.08f;
    values.coneAngle = 80.0f;
    // The three objects are spread along x at 4, 6 and 8, so the particles do not all start from
    // one spot.
    GameObject& own = scene.CreateGameObject(GameNames::GameRider::kAreaParticles, &rider, Vector3f(4.0f, 0.5f, 0.0f));
    GameObject& other = scene.CreateGameObject(Effects::kTintedParticles, &rider, Vector3f(8.0f, 1.0f, 0.0f));
    GameObject& sparks = scene.CreateGameObject(GameNames::GameRider::kAreaSparks, &rider, Vector3f(6.0f, 0.2f, 1.5f));
    ParticleSystem* systems[] = {AddDustSystem(own, values, material), AddDustSystem(other, values, material)};
    AreaParticleTint* tint = AddContentScriptOf<AreaParticleTint>(scene.GetBuild(), own);
    // Everything is checked before the settings are touched, and the spark emitter is made before
    // the script that prewarms it.
    if (systems[0] == nullptr || systems[1] == nullptr || tint == nullptr || !AddLegacySparkEmitter(sparks, material) ||
        AddContentScriptComponent(scene.GetBuild(), sparks, &EmitterPrewarm::StaticClass()) == nullptr)
        return false;
    // They drift in the world as the rider rides through them, and are already full when the
    // ride starts, as the prewarmed sparks are.
    for (ParticleSystem* system : systems)
    {
        system->GetSettings().moveWithTransform = false;
        system->GetSettings().prewarm = true;
    }
    // The script has separately named fields rather than an array, so this table of pointers lets
    // one loop fill them: row 2 of the tints goes to area3Own and area3Other.
    VornaEngine::Color* pairs[][2] = {{&tint->area1Own, &tint->area1Other}, {&tint->area2Own, &tint->area2Other}, {&tint->area3Own, &tint->area3Other},
                                      {&tint->area4Own, &tint->area4Other}, {&tint->area5Own, &tint->area5Other}, {&tint->area6Own, &tint->area6Other}};
    static_assert(std::size(pairs) == std::size(kAreaTints));
    for (size_t area = 0; area < std::size(kAreaTints); ++area)
    {
        *pairs[area][0] = kAreaTints[area].own;
        *pairs[area][1] = kAreaTints[area].other;
    }
    return true;
}

// The bike audio's sources in its field order: the game's sound each plays and whether it loops.
struct BikeSound
{
    const char* clip;
    // True for the sounds that last as long as their cause, such as rolling, scraping and
    // spinning; the others play once through.
    bool loop;
};
// A row's position ties together the clip, the name of its object and the script field filled in
// AddRiderSounds, so a new sound needs the same place in all three.
constexpr BikeSound kBikeSounds[] = {
    {GameNames::Sounds::kBikeSwitch, false}, {GameNames::Sounds::kBikeRolling, true}, {GameNames::Sounds::kBodyScrape, true},
    {GameNames::Sounds::kWheelSpin, true},   {GameNames::Sounds::kBikeStart, false},  {GameNames::Sounds::kBikeImpact, false},
    {GameNames::Sounds::kTrickWhoosh, false},
};
// Guards the loop's indexing into the object names by length; it cannot notice two swapped rows.
static_assert(std::size(kBikeSounds) == std::size(GameNames::GameRider::kSoundObjects));
} // namespace gameridereffects

bool AddRiderEffects(SceneContent& scene, GameObject& rider, const Material& paint)
{
    using namespace gameridereffects;
    // May be null here; the trails do not use it, and the check below comes before its first
    // dereference.
    Material* dust = AddDustParticleMaterial(scene);
    TrailEffect* air = AddTrail(scene, rider, Effects::kFirstTrail, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, paint);
    // The wheel's trail sits low at the wheel on the negative x side and fades sooner than the one
    // at the body's centre, 0.6 against 1 second.
    TrailEffect* wheel = AddTrail(scene, rider, Effects::kSecondTrail, Vector3f(-kRiderRigWheelX, -0.5f * kRiderRigBodySize.y, 0.0f), 0.6f, paint);
    // The chain stops at the first failure, and the device switch is added only after both dusts
    // exist.
    if (dust == nullptr || air == nullptr || wheel == nullptr || !AddDust(scene, rider, Effects::kDustA, *dust, 80.0f) ||
        !AddDust(scene, rider, Effects::kDustB, *dust, 40.0f) || !AddAreaParticles(scene, rider, *dust) ||
        AddContentScriptComponent(scene.GetBuild(), rider, &DeviceObjectSwitch::StaticClass()) == nullptr)
    {
        ErrorString("The rider's effects could not be made.");
        return false;
    }
    return true;
}

bool AddRiderSounds(SceneContent& scene, GameObject& rider)
{
    using namespace gameridereffects;
    namespace Names = GameNames::GameRider;
    Managed::Ref<VornaEngine::AudioSource> sources[std::size(kBikeSounds)];
    for (size_t i = 0; i < std::size(kBikeSounds); ++i)
    {
        const BikeSound& sound = kBikeSounds[i];
        AudioClip* clip = GetGameSound(scene.GetBuild(), sound.clip);
        GameObject& object = scene.CreateGameObject(Names::kSoundObjects[i], &rider, Vector3f(0.0f, 0.0f, 0.0f));
        // A missing clip leaves the source null too, so one test and one message cover both
        // failures.
        AudioSource* source = clip != nullptr ? AddWaitingAudioSource(object, clip) : nullptr;
        if (source == nullptr)
        {
            ErrorString(FormatString("The bike sound '%s' could not be made.", Names::kSoundObjects[i]).c_str());
            return false;
        }
        source->SetLoop(sound.loop);
        sources[i] = ScriptingWrapperOf<VornaEngine::AudioSource>(*source);
    }
    // The script is added only when all seven sources exist, so it is never left with some of its
    // sounds missing.
    BikeAudio* audio = AddContentScriptOf<BikeAudio>(scene.GetBuild(), rider);
    if (audio == nullptr)
        return false;
    audio->switchSound = sources[0];
    audio->rollingSound = sources[1];
    audio->bodyContactSound = sources[2];
    // Index 3 is the looping wheel spin, which belongs to this field; the indices follow the
    // table's rows, not the names.
    audio->wheelBSound = sources[3];
    audio->startSound = sources[4];
    audio->impactSound = sources[5];
    audio->trickSound = sources[6];
    return true;
}
