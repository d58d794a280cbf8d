/*
 * Checks which listener the audio manager treats as active and how a listener turns its movement
 * into velocity. Listeners join or leave the manager's list as they are enabled and disabled, and
 * the manager's Update and FixedUpdate drive them. The last test empties the manager's context
 * slot to show that a listener works without one.
 */
#include <gtest/gtest.h>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
class AudioListenerTest : public AudioSceneTest
{
protected:
    // The new component needs no further call to become active: adding it is enough for the
    // manager to list it.
    AudioListener& MakeListener(const char* name)
    {
        return *static_cast<AudioListener*>(AddComponentByClassID(MakeObject(name), AudioListener::kClassID));
    }
};

TEST_F(AudioListenerTest, TheListenerEnabledLastIsActiveUntilItIsDisabled)
{
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), nullptr);
    AudioListener& first = MakeListener("first");
    AudioListener& second = MakeListener("second");
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), &second);
    // Disabling the active listener hands the role back to the one enabled before it; enabling it
    // again puts it last once more.
    second.SetEnabled(false);
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), &first);
    second.SetEnabled(true);
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), &second);
    first.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), nullptr);
}

TEST_F(AudioListenerTest, UpdateMeasuresVelocityFromTheFramesMovement)
{
    AudioListener& listener = MakeListener("ears");
    Transform& transform = *listener.GetGameObject().GetTransform();
    // A first update before the move settles the update mode and the last position, from which the
    // next velocity is measured.
    m_Manager.Update();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), AudioManager::kVelocityUpdateFrame);
    // Standing still gives no velocity.
    EXPECT_EQ(listener.GetVelocity().x, 0.0f);
    transform.SetPosition(Vector3f(2.0f, 0.0f, -1.0f));
    m_Manager.Update();
    const float inverse = m_Time->GetInvDeltaTime();
    // With an inverse of 0 the expected velocities would be 0 too, and the comparison would prove
    // nothing.
    ASSERT_GT(inverse, 0.0f);
    // Velocity is distance times inverse frame time: if the frame took 0.02 seconds, moving 2
    // units would give 100 per second.
    EXPECT_FLOAT_EQ(listener.GetVelocity().x, 2.0f * inverse);
    EXPECT_FLOAT_EQ(listener.GetVelocity().z, -1.0f * inverse);
    EXPECT_EQ(listener.GetLastPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(listener.GetWorldToLocal().MultiplyPoint3(Vector3f(2.0f, 0.0f, -1.0f)).x, 0.0f);
    // The fixed step leaves a frame-updated listener alone.
    transform.SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    m_Manager.FixedUpdate();
    EXPECT_EQ(listener.GetLastPosition().x, 2.0f);
}

// Audio left out of the player: the listener is enabled, moved, updated and removed without a
// manager, and a manager that comes later starts with an empty list.
TEST_F(AudioListenerTest, WithoutAnAudioManagerTheListenerHearsNothingAndStaysSound)
{
    SetManagerInContext(kAudioManagerSlot, nullptr);
    AudioListener& listener = MakeListener("ears");
    listener.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    listener.Update();
    listener.FixedUpdate();
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    SetManagerInContext(kAudioManagerSlot, &m_Manager);
    // Putting the manager back doesn't list a listener that was enabled in its absence; it has to
    // be disabled and enabled again.
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), nullptr);
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_EQ(m_Manager.GetActiveAudioListener(), &listener);
    EXPECT_TRUE(GetAudioTestLog().empty());
}

} // namespace
