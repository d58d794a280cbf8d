/*
 * Checks how the legacy emitter and animator are stored and loaded. A generic helper sends an
 * object through plain, byte-swapped and converting reads and compares the rewritten bytes, while
 * further tests pin field names, types, order and selected flags. Small structs with their own
 * Transfer methods play the part of older or out-of-range data, which the converting read has to
 * upgrade. Objects are produced directly, without a game object, and are deleted by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

namespace
{
// Makes a default instance by class ID with no game object around it. The caller owns it and must
// end with Object::DeleteLocked.
template<class T>
T& ProduceLegacy()
{
    return *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// name:type:meta of every child of the root.
std::vector<std::string> LegacyFieldsOf(Object& object)
{
    const TypeTree tree = BuildTypeTree(object);
    std::vector<std::string> out;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        out.push_back(std::string(child.GetName()) + ":" + child.GetTypeName() + ":" + std::to_string(child.GetNode().m_MetaFlag & 0x200801u));
    return out;
}

// Written, read back, written again; through the reversed byte order; through the converting read.
template<class T>
void ExpectLegacyRoundTrips(T& source)
{
    const std::vector<uint8_t> bytes = WriteObject(source);
    T& copy = ProduceLegacy<T>();
    ReadObject(copy, bytes);
    // Comparing rewritten bytes covers every stored field without an equality operator on the
    // class.
    EXPECT_EQ(WriteObject(copy), bytes);

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    // The type tree tells where each value begins and how wide it is, which the reversal needs. A
    // failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    T& swapped = ProduceLegacy<T>();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(WriteObject(swapped), bytes);

    T& converted = ProduceLegacy<T>();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    // The stored tree goes in beside the bytes, because this read matches the data against the
    // object's present layout.
    SafeReadInto(converted, tree, buffer);
    EXPECT_EQ(WriteObject(converted), bytes);
    // Deletes the three objects made here; source stays with the caller.
    for (T* object : {&copy, &swapped, &converted})
        Object::DeleteLocked(object);
}

TEST(LegacyParticlesTransfer, EllipsoidEmitterStoredForm)
{
    EllipsoidParticleEmitter& emitter = ProduceLegacy<EllipsoidParticleEmitter>();
    emitter.m_Emit = false;
    emitter.m_OneShot = true;
    emitter.m_UseWorldSpace = false;
    emitter.m_RndRotation = true;
    emitter.m_MinSize = 0.5f;
    emitter.m_MaxEmission = 70.0f;
    emitter.m_EmitterVelocityScale = 0.25f;
    emitter.m_WorldVelocity = Vector3f(1.0f, 2.0f, 3.0f);
    emitter.m_TangentVelocity = Vector3f(-1.0f, 0.0f, 4.0f);
    emitter.m_RndAngularVelocity = 30.0f;
    emitter.m_Ellipsoid = Vector3f(2.0f, 3.0f, 4.0f);
    emitter.m_MinEmitterRange = 0.5f;
    ExpectLegacyRoundTrips(emitter);

    const TypeTree tree = BuildTypeTree(emitter);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    // Order counts as well as content. The stored names are part of the data format, odd ones such
    // as "Simulate in Worldspace?" included, so renaming one would stop existing data from
    // matching its field.
    const std::vector<std::string> expected = {
        "m_GameObject:PPtr<GameObject>:1", "m_Enabled:bool:1", "m_Emit:bool:2048", "minSize:float:2048", "maxSize:float:2048",
        "minEnergy:float:2048", "maxEnergy:float:2048", "minEmission:float:2048", "maxEmission:float:2048",
        "worldVelocity:Vector3f:2099200", "localVelocity:Vector3f:2099200", "rndVelocity:Vector3f:2099200",
        "emitterVelocityScale:float:0", "tangentVelocity:Vector3f:2097152", "angularVelocity:float:2048",
        "rndAngularVelocity:float:2048", "rndRotation:bool:2048", "Simulate in Worldspace?:bool:0", "m_OneShot:bool:0",
        "m_Ellipsoid:Vector3f:2099200", "m_MinEmitterRange:float:0"};
    EXPECT_EQ(LegacyFieldsOf(emitter), expected);
    Object::DeleteLocked(&emitter);
}

TEST(LegacyParticlesTransfer, AnimatorStoredFormKeepsColoursAndClampsDamping)
{
    ParticleAnimator& animator = ProduceLegacy<ParticleAnimator>();
    animator.m_DoesAnimateColor = false;
    // A byte-order reversal by type tree turns colour words that a stored swapped file keeps:
    // palindromic colours read back the same either way.
    for (int32_t i = 0; i < ParticleAnimator::kColorKeyCount; ++i)
        animator.m_ColorAnimation[i] = ColorRGBA32(uint8_t(i), 9, 9, uint8_t(i));
    animator.m_Force = Vector3f(0.0f, -9.0f, 0.0f);
    animator.m_SizeGrow = 0.5f;
    animator.m_Damping = 0.25f;
    animator.SetAutoDestruct(true);
    ExpectLegacyRoundTrips(animator);
    // Set after the round trips, since these four differing bytes would not survive the reversal
    // described above.
    animator.m_ColorAnimation[2] = ColorRGBA32(1, 2, 3, 4);
    const std::vector<uint8_t> bytes = WriteObject(animator);
    // The colour's bytes lie in r, g, b, a order.
    const std::vector<uint8_t> rgba = {1, 2, 3, 4};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), rgba.begin(), rgba.end()), bytes.end());

    const std::vector<std::string> fields = LegacyFieldsOf(animator);
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields[2], "colorAnimation[0]:ColorRGBA:2048");
    EXPECT_EQ(fields[14], "autodestruct:bool:0");

    animator.m_Damping = 1.5f;
    WriteObject(animator);
    // The clamp changes the live object, not just the bytes: writing turns 1.5 into 1.0 in the
    // animator itself.
    EXPECT_EQ(animator.m_Damping, 1.0f);
    Object::DeleteLocked(&animator);
}

struct StoredLegacyEmitterV1
{
    float emitterVelocityScale = 2.0f;
    template<class T>
    void Transfer(T& transfer)
    {
        // The version number makes the reader take its upgrade path, as the present form is
        // version 2.
        transfer.SetVersion(1);
        transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    }
};

struct StoredLegacyAnimator
{
    // Lies outside the accepted range, so loading has to bring it down to 1.
    float damping = 1.5f;
    bool autodestruct = true;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(damping, "damping");
        transfer.Transfer(autodestruct, "autodestruct");
    }
};

TEST(LegacyParticlesTransfer, OlderAndCraftedDataIsUpgraded)
{
    StoredLegacyEmitterV1 v1;
    EllipsoidParticleEmitter& emitter = ProduceLegacy<EllipsoidParticleEmitter>();
    StoreAndSafeRead(v1, "EllipsoidParticleEmitter", emitter);
    // The version 1 value 2.0 arrives as 0.05, so it is not copied over as it stands. The
    // ellipsoid is absent from the stored data and ends up at (1, 1, 1).
    EXPECT_FLOAT_EQ(emitter.m_EmitterVelocityScale, 0.05f);
    EXPECT_EQ(emitter.m_Ellipsoid, Vector3f(1.0f, 1.0f, 1.0f));
    Object::DeleteLocked(&emitter);

    // A stored true arms an animator that is off but must not reset one that has already seen
    // particles; a stored false turns it off from either armed state shown here.
    struct Case
    {
        bool stored;
        bool armedBefore;
        bool seenParticles;
        AutoDestructState after;
    } const cases[] = {
        {true, false, false, AutoDestructState::Armed},
        {true, true, true, AutoDestructState::ArmedAfterParticles},
        {false, true, true, AutoDestructState::Off},
    };
    for (const Case& c : cases)
    {
        ParticleAnimator& animator = ProduceLegacy<ParticleAnimator>();
        animator.SetAutoDestruct(c.armedBefore);
        if (c.seenParticles)
        {
            // An update with one live particle is what moves an armed animator to
            // ArmedAfterParticles. Energy 1 outlasts the 0.1 s step.
            dynamic_array<EmittedParticle> particles(kMemParticles);
            EmittedParticle p = {};
            p.energy = p.startEnergy = 1.0f;
            particles.push_back(p);
            ParticleFrameInfo info = {};
            animator.UpdateAnimator(particles, info, 0.1f);
        }
        StoredLegacyAnimator stored;
        stored.autodestruct = c.stored;
        StoreAndSafeRead(stored, "ParticleAnimator", animator);
        EXPECT_EQ(animator.GetAutoDestructState(), c.after);
        EXPECT_EQ(animator.m_Damping, 1.0f);
        Object::DeleteLocked(&animator);
    }
}
}
