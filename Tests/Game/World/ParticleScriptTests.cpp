// The effect objects' particle scripts on real particle systems, frame by frame through the player
// loop: the self-removal twice a second once the particles are gone (or only a deactivation, as
// the pool sets for its copies), the timed stop with its light flicker, the emission starter
// playing a frame later, and the childless object removing itself; the two effect browsers over
// such effects: wrapping choice and labels, spawns with their particle scripts, the overlay's
// sweep and its interval text.
#include "Game/World/Interface/DebugOverlay.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Game/World/Level/ObjectPool.h"
#include "Game/World/Level/ParticleScripts.h"
#include "Game/World/Interface/RayPicker.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
// Builds effect objects with native particle systems, adds one of the scripts or browsers under
// test, and lets RunFrames advance time so that delayed work can take place. The fixture writes
// the native play state directly, and the tests read the outcome from that state, from active
// flags and from OperatorBool, which tells whether an object still exists. Script settings are
// changed after the component is added but before the frames that depend on them. The browser
// tests share one trio of effects whose order and looping flags decide the expected labels and
// spawn results.
class ParticleScriptTest : public WorldTest
{
protected:
    // A particle system on a new object, playing or not.
    ::ParticleSystem& MakeSystem(VornaEngine::GameObject& object, bool playing)
    {
        // The scripting component is only the handle. The cached pointer leads to the native
        // system, whose state and modules the tests set and read without going through the
        // scripting calls.
        Managed::Ref<VornaEngine::ParticleSystem> system = object.AddComponentOfType<VornaEngine::ParticleSystem>();
        auto& native = *static_cast<::ParticleSystem*>(system->GetCachedPtr());
        native.GetState().playing = playing;
        // The two flags are kept opposite, so a system made idle is also marked as needing a
        // restart.
        native.GetState().needRestart = !playing;
        return native;
    }
    // A browser of the class over three inactive effects under it, the middle one looping.
    template<class Browser>
    Browser& MakeBrowser()
    {
        // The holder comes first so that the effects can be parented to it, and the browser
        // component is added last, when all three children are already in place.
        VornaEngine::GameObject& holder = MakeObject("Browser");
        for (const char* name : {"Smoke", "Sparks", "Flash"})
        {
            VornaEngine::GameObject& effect = MakeObject(name);
            effect.GetTransform()->SetParent(holder.GetTransform().Get(), false);
            // The position is off the origin on all three axes, which lets the spawn test tell a
            // kept height (1.5) from an x and z that were put back to 0.
            effect.GetTransform()->SetPosition(VornaEngine::Vector3{3.0f, 1.5f, 2.0f});
            MakeSystem(effect, false);
            // Sparks, at index 1, is the single looping effect. The spawn test relies on that
            // index to expect the extra scripts on one copy and not on the other.
            static_cast<::ParticleSystem*>(effect.GetComponent<VornaEngine::ParticleSystem>()->GetCachedPtr())->GetSettings().looping =
                std::string(name) == "Sparks";
            // The originals are switched off once set up, so an active copy later shows that the
            // spawn itself turned it on.
            effect.SetActive(false);
        }
        return *holder.AddComponentOfType<Browser>();
    }
};
}

TEST_F(ParticleScriptTest, AnEmptySystemRemovesItsObjectAtTheNextHalfSecondCheckOrOnlyDeactivatesIt)
{
    for (const bool deactivateOnly : {false, true})
    {
        // Each pass needs an object of its own, because the first pass ends with its object
        // destroyed.
        VornaEngine::GameObject& object = MakeObject("Burst");
        MakeSystem(object, false);
        object.AddComponentOfType<ParticleAutoDestruct>()->deactivateOnly = deactivateOnly;
        // The 24 frames stay short of the half-second check and the 3 after them carry the total
        // of 27 past it, so a change of the test frame length would upset both expectations.
        RunFrames(24);
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(&object));
        EXPECT_TRUE(object.GetActiveSelf()) << "not checked before 0.5 s";
        RunFrames(3);
        // With the flag false the object must be gone, and with it true the object must survive,
        // so the flag itself is the expected value.
        EXPECT_EQ(VornaEngine::Object::OperatorBool(&object), deactivateOnly) << deactivateOnly;
        // The active flag is read only on the pass where the object still exists.
        if (deactivateOnly)
        {
            EXPECT_FALSE(object.GetActiveSelf());
        }
    }
}

TEST_F(ParticleScriptTest, APlayingSystemKeepsItsObjectAndThePoolsCopiesOnlyDeactivate)
{
    VornaEngine::GameObject& object = MakeObject("Loop");
    MakeSystem(object, true);
    object.AddComponentOfType<ParticleAutoDestruct>();
    // Sixty frames are more than twice the 27 that were enough to remove an object with an empty
    // system, so the script has had its chance and left the playing one alone.
    RunFrames(60);
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(&object));

    VornaEngine::GameObject& prefab = MakeObject("Prefab");
    prefab.AddComponentOfType<ParticleAutoDestruct>();
    ObjectPool& pool = *MakeObject("Pool").AddComponentOfType<ObjectPool>();
    pool.CreatePool(&prefab, 1);
    // No frame runs between the spawn and the check below, so the flag must already be set on the
    // copy when the pool hands it out.
    Managed::Ref<VornaEngine::GameObject> copy = pool.Spawn(&prefab, false);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(copy.Get()));
    EXPECT_TRUE(copy->GetComponent<ParticleAutoDestruct>()->deactivateOnly);
    EXPECT_FALSE(prefab.GetComponent<ParticleAutoDestruct>()->deactivateOnly) << "the prefab keeps its own setting";
    pool.DestroyPool(&prefab);
}

TEST_F(ParticleScriptTest, TheTimedStopStopsTheSystemAndItsFlickerAfterTheDelay)
{
    VornaEngine::GameObject& object = MakeObject("Sparks");
    ::ParticleSystem& system = MakeSystem(object, true);
    object.AddComponentOfType<VornaEngine::Light>();
    Managed::Ref<LightFlicker> flicker = object.AddComponentOfType<LightFlicker>();
    TimedParticleStop& stop = *object.AddComponentOfType<TimedParticleStop>();
    EXPECT_FLOAT_EQ(stop.stopDelay, 2.5f);
    // The default of 2.5 s is checked first and then shortened before any frame runs. Three frames
    // fall short of 0.1 s and six go beyond it, so the two groups of checks enclose the moment of
    // the stop.
    stop.stopDelay = 0.1f;
    RunFrames(3);
    EXPECT_FALSE(system.GetState().stopped);
    EXPECT_TRUE(flicker->GetEnabled());
    RunFrames(3);
    EXPECT_TRUE(system.GetState().stopped);
    EXPECT_FALSE(flicker->GetEnabled());
}

TEST_F(ParticleScriptTest, TheEmissionStarterEnablesEmissionAtOnceAndPlaysTheActiveSystemsAFrameLater)
{
    VornaEngine::GameObject& object = MakeObject("Fountain");
    ::ParticleSystem& own = MakeSystem(object, false);
    VornaEngine::GameObject& child = MakeObject("Spray");
    child.GetTransform()->SetParent(object.GetTransform().Get(), false);
    ::ParticleSystem& sprayed = MakeSystem(child, false);
    VornaEngine::GameObject& sleeping = MakeObject("Sleeping");
    sleeping.GetTransform()->SetParent(object.GetTransform().Get(), false);
    ::ParticleSystem& asleep = MakeSystem(sleeping, false);
    sleeping.SetActive(false);
    // Emission is switched off on all three systems, so any that reads as enabled afterwards was
    // enabled by the starter.
    for (::ParticleSystem* system : {&own, &sprayed, &asleep})
        system->GetEmissionModule().SetEnabled(false);
    ParticleEmissionStarter& starter = *object.AddComponentOfType<ParticleEmissionStarter>();
    // Start is called by hand so that the state between the two steps can be seen: emission is
    // already on while the systems are not yet playing. The frames run further down then bring the
    // delayed play.
    starter.Start();
    EXPECT_EQ(starter.systems->GetLength(), 2) << "the inactive child is left out";
    EXPECT_TRUE(own.GetEmissionModule().GetEnabled());
    EXPECT_TRUE(sprayed.GetEmissionModule().GetEnabled());
    EXPECT_FALSE(asleep.GetEmissionModule().GetEnabled());
    EXPECT_FALSE(own.GetState().playing);
    RunFrames(2);
    EXPECT_TRUE(own.GetState().playing);
    EXPECT_TRUE(sprayed.GetState().playing);
}

TEST_F(ParticleScriptTest, AnObjectWhoseLastChildIsGoneRemovesItself)
{
    VornaEngine::GameObject& parent = MakeObject("Holder");
    VornaEngine::GameObject& child = MakeObject("Held");
    child.GetTransform()->SetParent(parent.GetTransform().Get(), false);
    parent.AddComponentOfType<DestroyWhenChildless>();
    // These frames run with the child still present, which shows that the script waits for the
    // last child to go and does not fire merely because it was added.
    RunFrames(2);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(&parent));
    VornaEngine::Object::DestroyImmediateDefault(&child);
    RunFrames(2);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&parent));
}

TEST_F(ParticleScriptTest, TheRayPickerWrapsItsChoiceAndLabelsIt)
{
    VornaEngine::GameObject& viewer = MakeObject("Viewer");
    viewer.AddComponentOfType<VornaEngine::Camera>();
    TagAsMainCamera(viewer.GetCachedPtr());
    Managed::Ref<VornaEngine::GUIText> name = MakeObject("Name").AddComponentOfType<VornaEngine::GUIText>();
    Managed::Ref<VornaEngine::GUIText> counter = MakeObject("Counter").AddComponentOfType<VornaEngine::GUIText>();
    RayPicker& picker = MakeBrowser<RayPicker>();
    // Both labels are assigned before the first frame, since the name of the first effect is
    // expected on the label right after it, with no call to Next or Previous.
    picker.nameLabel = name;
    picker.counterLabel = counter;
    RunFrames(1);
    ASSERT_EQ(picker.effects->GetLength(), 3);
    EXPECT_EQ(System::String::ToUTF8(name->GetText().Get()), "Smoke");
    struct Step
    {
        bool next;
        const char* name;
        const char* counter;
    };
    // The steps build on each other from index 0: back wraps to index 2 (3 / 3), forward wraps to
    // index 0 (1 / 3), and forward again gives index 1 (2 / 3). The counter shows the index plus
    // one.
    for (const Step& step : {Step{false, "Flash", "3 / 3"}, Step{true, "Smoke", "1 / 3"}, Step{true, "Sparks", "2 / 3"}})
    {
        if (step.next)
            picker.Next();
        else
            picker.Previous();
        EXPECT_EQ(System::String::ToUTF8(name->GetText().Get()), step.name);
        EXPECT_EQ(System::String::ToUTF8(counter->GetText().Get()), step.counter);
    }
}

TEST_F(ParticleScriptTest, ASpawnCopiesTheChoiceAtTheOriginsHeightAndALoopingOneGetsItsStopAndRemoval)
{
    DebugOverlay& overlay = MakeBrowser<DebugOverlay>();
    RunFrames(1);
    const char* const kChoices[] = {"Smoke", "Sparks"};
    for (int32_t i = 0; i < 2; ++i)
    {
        overlay.effectIndex = i;
        Managed::Ref<VornaEngine::GameObject> copy = overlay.Spawn();
        EXPECT_TRUE(copy->GetActiveSelf()) << kChoices[i];
        // The chosen effect stands at (3, 1.5, 2) and its copy at (0, 1.5, 0), so only the height
        // is carried over.
        const VornaEngine::Vector3 at = copy->GetTransform()->GetPosition();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, 1.5f);
        EXPECT_EQ(at.z, 0.0f);
        const bool looping = i == 1;
        // The one-shot copy at index 0 must have neither script. The looping one would not run out
        // of particles by itself, so it carries the timed stop as well as the removal.
        EXPECT_EQ(VornaEngine::Object::OperatorBool(copy->GetComponent<TimedParticleStop>().Get()), looping) << kChoices[i];
        EXPECT_EQ(VornaEngine::Object::OperatorBool(copy->GetComponent<ParticleAutoDestruct>().Get()), looping) << kChoices[i];
    }
    ASSERT_EQ(overlay.spawned->GetCount(), 2);
    // The reference is taken before the clear, because the emptied list no longer offers a way to
    // reach the copy.
    Managed::Ref<VornaEngine::GameObject> first = (*overlay.spawned)[0];
    overlay.ClearSpawned();
    EXPECT_EQ(overlay.spawned->GetCount(), 0);
    // The list is empty at once, but the copy is checked only after a frame, which leaves room for
    // a destruction that is carried out at the end of the frame.
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(first.Get()));
}

TEST_F(ParticleScriptTest, TheOverlaySweepsFromMinusFiveDownAndWrapsToFive)
{
    DebugOverlay& overlay = MakeBrowser<DebugOverlay>();
    // The overlay stands at x = 10, so taking 10 off each spawn position gives its offset and
    // proves that the sweep is relative to the overlay.
    overlay.GetTransform()->SetPosition(VornaEngine::Vector3{10.0f, 0.0f, 0.0f});
    RunFrames(1);
    overlay.effectIndex = 0;
    std::vector<float> placed;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(overlay.SpawnAutomatically(), 0.5f);
        // The newest copy is the last in the list, so each turn reads the one just placed. The
        // offsets run -5, then wrap to 5, then go down by 1 to 4 and 3.
        placed.push_back((*overlay.spawned)[overlay.spawned->GetCount() - 1]->GetTransform()->GetPosition().x - 10.0f);
    }
    EXPECT_EQ(placed, (std::vector<float>{-5.0f, 5.0f, 4.0f, 3.0f}));
    overlay.ClearSpawned();
}

TEST(DebugOverlayIntervalTest, TheIntervalKeepsItsDigitsAndOnePoint)
{
    struct Case
    {
        const char* text;
        const char* cleaned;
    };
    // In the second case the letter, the later point, the space and the s are dropped, leaving 1,
    // the first point, 2 and 3. A minus sign is dropped too, so -2 becomes 2 and a cleaned
    // interval has no sign.
    for (const Case& c : {Case{"0.5", "0.5"}, Case{"1a.2.3 s", "1.23"}, Case{"-2", "2"}, Case{"abc", ""}})
        EXPECT_EQ(System::String::ToUTF8(DebugOverlay::CleanInterval(System::String::New(c.text).Get()).Get()), c.cleaned) << c.text;
    // Parsing cleans the text first, so a stray leading letter does no harm. Text without a single
    // digit, as in the next check, ends in an exception instead of a default interval.
    EXPECT_FLOAT_EQ(DebugOverlay::ParseInterval(System::String::New("x2.5").Get()), 2.5f);
    EXPECT_THROW(DebugOverlay::ParseInterval(System::String::New("s").Get()), Managed::ManagedException);
}
