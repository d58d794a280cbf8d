// Binding keys and the process-wide cache that resolves them against a hierarchy.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/BoundCurveValues.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// Follows a curve key through the binding cache. CreateGenericBinding turns path, class ID, script
// and attribute into a key; BindGeneric, or BindPPtrGeneric for references, resolves it on a
// transform's object into a BoundCurve, and the SetBoundCurve functions write through that record.
// Property tables appear in the cache as keys are bound, by native class or by script class, and a
// registered handler can take over attributes it recognises. The fixture owns a cache per test, so
// tables and handlers do not carry over; only the last test uses the process-wide one. This helper
// gives expected hashes: the CRC32 of the text's characters.
uint32_t CacheTestHash(const char* text)
{
    return ComputeCRC32(text, std::strlen(text));
}

// Accepts one attribute text and binds it to a word of its own.
class CacheTestHandler : public IAnimationBinding
{
public:
    // Mutable because the interface's methods are const, yet they store into this word and hand
    // out its address.
    mutable float word = 0.0f;
    float GetFloatValue(const BoundCurve&) const override { return word; }
    void SetFloatValue(const BoundCurve&, float value) const override { word = value; }
    // Reference values play no part in these tests: the setter drops them and the getter answers
    // 0.
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    // False leaves the attribute to the cache's ordinary handling. On true the handler's own
    // number, 77, stands in the key where the hash would be; the custom type is not set here, the
    // cache fills it in from the registration.
    bool GenerateBinding(const core::string& attribute, bool, GenericBinding& outBinding) const override
    {
        if (attribute != "wobble")
            return false;
        outBinding.attribute = 77;
        return true;
    }
    // Supplies only the address and the kind of value. The target type, the handler and the target
    // object that the tests read from the record are filled in by the cache.
    int32_t BindValue(Object&, const GenericBinding&, BoundCurve& outBound) const override
    {
        outBound.targetPtr = &word;
        return kBoundValueFloat;
    }
};

class AnimationBindingCacheTest : public AnimationTest
{
protected:
    // gtest builds a new fixture object for each test, so every test starts with a cache that has
    // no tables or handlers from another.
    AnimationBindingCache m_Cache;

    Animation& AddAnimation(GameObject& gameObject)
    {
        core::string error;
        auto* animation = static_cast<Animation*>(AddComponentByClassID(gameObject, Animation::kClassID, nullptr, &error));
        EXPECT_NE(nullptr, animation) << error.c_str();
        return *animation;
    }
};

// Fixed hash values stand beside the computed ones, so a change in the hash function itself shows
// up too, which comparing it only with itself would miss. A path is hashed as one text, slashes
// included.
TEST_F(AnimationBindingCacheTest, KeysHashPathsOverSlashesAndTheActiveFlagName)
{
    EXPECT_EQ(0x7C5A22F6u, m_Cache.GetActiveFlagHash());
    EXPECT_EQ(0x352441C2u, CacheTestHash("abc"));
    GenericBinding key;
    m_Cache.CreateGenericBinding("Hips", 4, 0, "m_LocalPosition", false, key);
    EXPECT_EQ(CacheTestHash("Hips"), key.path);
    EXPECT_EQ(CacheTestHash("m_LocalPosition"), key.attribute);
    m_Cache.CreateGenericBinding("Hips/Spine", 1, 5, "m_IsActive", true, key);
    EXPECT_EQ(CacheTestHash("Hips/Spine"), key.path);
    EXPECT_EQ(0x7C5A22F6u, key.attribute);
    EXPECT_EQ(1, key.classID);
    EXPECT_EQ(5, key.script);
    EXPECT_EQ(0, key.customType);
    EXPECT_EQ(1, key.isPPtrCurve);
    m_Cache.CreateGenericBinding("", 1, 0, "", false, key);
    EXPECT_EQ(0u, key.path);
}

// Both binds get the same transform, Child's, and the keys differ in nothing but the path. So it
// is the key's path that decides whether the flag may bind, not the place of the transform in the
// hierarchy.
TEST_F(AnimationBindingCacheTest, TheActiveFlagBindsBelowTheRootOnly)
{
    GameObject& child = MakeObject("Child");
    GenericBinding key;
    m_Cache.CreateGenericBinding("Child", 1, 0, "m_IsActive", false, key);
    BoundCurve bound;
    EXPECT_EQ(kBoundValueBool, m_Cache.BindGeneric(key, *child.QueryComponent<Transform>(), bound));
    EXPECT_EQ(kBindGameObjectActive, bound.targetType);
    EXPECT_EQ(&child, bound.targetObject);

    m_Cache.CreateGenericBinding("", 1, 0, "m_IsActive", false, key);
    BoundCurve root;
    EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, *child.QueryComponent<Transform>(), root));
    EXPECT_EQ(kUnboundType, root.targetType);
}

// The record is filled with marker values before the bind. They must still be there afterwards:
// the answer is float, but no target is written, so a caller cannot take the record for a bound
// one on the strength of the answer alone.
TEST_F(AnimationBindingCacheTest, AnimatorFloatKeysAnswerFloatAndLeaveTheRecord)
{
    GameObject& holder = MakeObject("Holder");
    GenericBinding key;
    m_Cache.CreateGenericBinding("", 95, 0, "Speed", false, key);
    BoundCurve bound;
    bound.targetType = 3;
    bound.targetPtr = &key;
    EXPECT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, *holder.QueryComponent<Transform>(), bound));
    EXPECT_EQ(3, bound.targetType);
    EXPECT_EQ(&key, bound.targetPtr);
    EXPECT_EQ(nullptr, bound.targetObject);
}

// A channel name under class 95 puts the channel's number, 7 for RootT.x, in place of the hash and
// sets custom type 8. Class and float curve both have to match: the same name as a reference key,
// or under class 4, is not a muscle key.
TEST_F(AnimationBindingCacheTest, AnimatorKeysNamingBuiltInChannelsBecomeMuscleKeys)
{
    GenericBinding key;
    m_Cache.CreateGenericBinding("", 95, 0, "RootT.x", false, key);
    EXPECT_EQ(7u, key.attribute);
    EXPECT_EQ(8, key.customType);
    EXPECT_TRUE(IsMuscleBinding(key));
    // Parameters and reference keys keep their hash.
    m_Cache.CreateGenericBinding("", 95, 0, "Speed", false, key);
    EXPECT_EQ(CacheTestHash("Speed"), key.attribute);
    EXPECT_FALSE(IsMuscleBinding(key));
    m_Cache.CreateGenericBinding("", 95, 0, "RootT.x", true, key);
    EXPECT_EQ(CacheTestHash("RootT.x"), key.attribute);
    EXPECT_EQ(0, key.customType);
    // The same name on another class is no muscle key.
    m_Cache.CreateGenericBinding("", 4, 0, "RootT.x", false, key);
    EXPECT_FALSE(IsMuscleBinding(key));
}

TEST_F(AnimationBindingCacheTest, ComponentsOfOneClassShareATableAndBindTheirOwnFields)
{
    GameObject& first = MakeObject("First");
    GameObject& second = MakeObject("Second");
    Animation& firstAnimation = AddAnimation(first);
    Animation& secondAnimation = AddAnimation(second);
    GenericBinding key;
    m_Cache.CreateGenericBinding("", Animation::kClassID, 0, "m_AnimatePhysics", false, key);
    BoundCurve firstBound;
    BoundCurve secondBound;
    ASSERT_EQ(kBoundValueBool, m_Cache.BindGeneric(key, *first.QueryComponent<Transform>(), firstBound));
    // The first bind has built this table. Getting the same pointer after the second bind shows
    // that it was reused; what differs between the two components is found at bind time, so each
    // record points at its own.
    const AnimationBindingCache::PropertyTable* table = m_Cache.GetClassTable(Animation::kClassID);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(kBoundValueBool, m_Cache.BindGeneric(key, *second.QueryComponent<Transform>(), secondBound));
    EXPECT_EQ(table, m_Cache.GetClassTable(Animation::kClassID));
    EXPECT_EQ(&firstAnimation, firstBound.targetObject);
    EXPECT_EQ(&secondAnimation, secondBound.targetObject);
    EXPECT_EQ(kBindFloatToBool, secondBound.targetType);

    // The bool field takes the threshold: 0.0005 stays false, -0.002 turns it on.
    EXPECT_FALSE(SetBoundCurveFloatValue(secondBound, 0.0005f));
    EXPECT_FALSE(secondAnimation.GetAnimatePhysics());
    EXPECT_TRUE(SetBoundCurveFloatValue(secondBound, -0.002f));
    EXPECT_TRUE(secondAnimation.GetAnimatePhysics());
    EXPECT_FALSE(firstAnimation.GetAnimatePhysics());

    // Unknown fields and fields of other kinds stay unbound.
    for (const char* attribute : {"m_NoSuchField", "m_WrapMode"})
    {
        m_Cache.CreateGenericBinding("", Animation::kClassID, 0, attribute, false, key);
        // A new record each round, so that the unbound values checked below cannot be left over
        // from the round before.
        BoundCurve unbound;
        EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, *first.QueryComponent<Transform>(), unbound)) << attribute;
        EXPECT_EQ(kUnboundType, unbound.targetType) << attribute;
        EXPECT_EQ(nullptr, unbound.targetPtr) << attribute;
    }
}

// The key names the base class, but the table is built and stored for the class the component
// really has. That is why asking for table 8 gives null after a successful bind.
TEST_F(AnimationBindingCacheTest, KeysOfABaseClassUseTheTableOfTheComponentsOwnClass)
{
    GameObject& holder = MakeObject("Holder");
    Animation& animation = AddAnimation(holder);
    GenericBinding key;
    // Behaviour (8) is the Animation component's base class.
    m_Cache.CreateGenericBinding("", 8, 0, "m_AnimatePhysics", false, key);
    BoundCurve bound;
    ASSERT_EQ(kBoundValueBool, m_Cache.BindGeneric(key, *holder.QueryComponent<Transform>(), bound));
    EXPECT_EQ(&animation, bound.targetObject);
    EXPECT_EQ(nullptr, m_Cache.GetClassTable(8));
    EXPECT_NE(nullptr, m_Cache.GetClassTable(Animation::kClassID));
}

// The same field binds as a float key in the tests above; only the reference flag differs here,
// and no handler is registered that could take it.
TEST_F(AnimationBindingCacheTest, ReferenceKeysOfBuiltInClassesWithoutAHandlerAreUnbound)
{
    GameObject& holder = MakeObject("Holder");
    AddAnimation(holder);
    GenericBinding key;
    m_Cache.CreateGenericBinding("", Animation::kClassID, 0, "m_AnimatePhysics", true, key);
    BoundCurve bound;
    EXPECT_EQ(kUnboundValue, m_Cache.BindPPtrGeneric(key, *holder.QueryComponent<Transform>(), bound));
    EXPECT_EQ(kUnboundType, bound.targetType);
}

TEST_F(AnimationBindingCacheTest, HandlersOwnTheKeysTheyRecogniseForDerivedClasses)
{
    CacheTestHandler handler;
    // Registered for Behaviour (8): the Animation component derives from it.
    m_Cache.RegisterBindingHandler(8, 24, &handler);
    GameObject& holder = MakeObject("Holder");
    Animation& animation = AddAnimation(holder);
    GenericBinding key;
    // The handler must be registered before this call, since it is asked while the key is made: 24
    // is its registered number and 77 the attribute it chose.
    m_Cache.CreateGenericBinding("", Animation::kClassID, 0, "wobble", false, key);
    EXPECT_EQ(24, key.customType);
    EXPECT_EQ(77u, key.attribute);
    BoundCurve bound;
    // The handler's second turn: BindValue gives the address, and the cache adds number, handler
    // and the component found for the key.
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, *holder.QueryComponent<Transform>(), bound));
    EXPECT_EQ(24, bound.targetType);
    EXPECT_EQ(&handler, bound.customBinding);
    EXPECT_EQ(&animation, bound.targetObject);
    // The value ends in the handler's word, which is also the address the record carries.
    SetBoundCurveFloatValue(bound, 0.75f);
    EXPECT_EQ(0.75f, handler.word);

    // The handler answers false for this name, so the key keeps custom type 0 and stays an
    // ordinary field key.
    m_Cache.CreateGenericBinding("", Animation::kClassID, 0, "m_AnimatePhysics", false, key);
    EXPECT_EQ(0, key.customType);
}

TEST_F(AnimationBindingCacheTest, KeysPastTheFixedTablesStayUnbound)
{
    CacheTestHandler handler;
    // With a handler registered for the component's base class, the refusals below cannot be put
    // down to an empty handler table.
    m_Cache.RegisterBindingHandler(8, 24, &handler);
    GameObject& holder = MakeObject("Holder");
    AddAnimation(holder);
    Transform& transform = *holder.QueryComponent<Transform>();
    GenericBinding key;
    // Filled in by hand, to reach numbers that lie past the tables.
    key.classID = Animation::kClassID;
    key.customType = 29;
    BoundCurve bound;
    EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, transform, bound));
    EXPECT_EQ(kUnboundValue, m_Cache.BindPPtrGeneric(key, transform, bound));
    // Back to 0, so that the class ID is the only thing left that can stop the bind.
    key.customType = 0;
    key.classID = 327;
    EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, transform, bound));
    EXPECT_EQ(kUnboundType, bound.targetType);
}
TEST_F(AnimationBindingCacheTest, ScriptFieldsBindIntoTheManagedInstance)
{
    GameObject& holder = MakeObject("Holder");
    GameBehaviour& behaviour = AddScript(holder, "Tuner");
    auto* tuner = reinterpret_cast<AnimationTests::Tuner*>(behaviour.GetInstance());
    ASSERT_NE(nullptr, tuner);
    Transform& transform = *holder.QueryComponent<Transform>();
    // The script's instance ID goes into the key and tells script components apart, which all
    // share class ID 114.
    const int32_t script = behaviour.GetScriptPPtr().GetInstanceID();

    GenericBinding key;
    m_Cache.CreateGenericBinding("", 114, script, "m_Lean", false, key);
    BoundCurve lean;
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, transform, lean));
    EXPECT_EQ(kBindFloat, lean.targetType);
    EXPECT_EQ(&behaviour, lean.targetObject);
    // The address lies inside the managed instance, so writing the curve changes the script's
    // field without a call into the script.
    EXPECT_EQ(&tuner->m_Lean, lean.targetPtr);
    EXPECT_TRUE(SetBoundCurveFloatValue(lean, 0.625f));
    EXPECT_EQ(0.625f, tuner->m_Lean);

    // A dot reaches one member of a structured field. The check of x shows that its neighbour is
    // left alone.
    m_Cache.CreateGenericBinding("", 114, script, "m_Offset.y", false, key);
    BoundCurve offsetY;
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, transform, offsetY));
    SetBoundCurveFloatValue(offsetY, 2.5f);
    EXPECT_EQ(2.5f, tuner->m_Offset.y);
    EXPECT_EQ(0.0f, tuner->m_Offset.x);

    // The bool field takes the threshold: 0.0005 stores 0, -0.002 stores 1.
    m_Cache.CreateGenericBinding("", 114, script, "m_Grind", false, key);
    BoundCurve grind;
    ASSERT_EQ(kBoundValueBool, m_Cache.BindGeneric(key, transform, grind));
    // Set by hand first, so that storing false is a real change and the setter returns true.
    tuner->m_Grind = true;
    EXPECT_TRUE(SetBoundCurveFloatValue(grind, 0.0005f));
    EXPECT_FALSE(tuner->m_Grind);
    EXPECT_TRUE(SetBoundCurveFloatValue(grind, -0.002f));
    EXPECT_TRUE(tuner->m_Grind);

    // Native fields of the component are not script fields; a reference key needs a reference field.
    for (const char* attribute : {"m_Enabled", "m_Target", "m_Missing"})
    {
        m_Cache.CreateGenericBinding("", 114, script, attribute, false, key);
        BoundCurve unbound;
        EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, transform, unbound)) << attribute;
        EXPECT_EQ(kUnboundType, unbound.targetType) << attribute;
    }
}

TEST_F(AnimationBindingCacheTest, ScriptReferenceFieldsHoldEngineObjects)
{
    GameObject& holder = MakeObject("Holder");
    GameObject& landing = MakeObject("Landing");
    GameBehaviour& behaviour = AddScript(holder, "Tuner");
    AddScript(holder, "Rider");
    auto* tuner = reinterpret_cast<AnimationTests::Tuner*>(behaviour.GetInstance());
    ASSERT_NE(nullptr, tuner);
    Transform& transform = *holder.QueryComponent<Transform>();
    const int32_t script = behaviour.GetScriptPPtr().GetInstanceID();

    GenericBinding key;
    m_Cache.CreateGenericBinding("", 114, script, "m_Target", true, key);
    BoundCurve target;
    // A reference bind answers with the class ID of the type the field holds, here Transform,
    // where a float bind answers with a kind of value.
    ASSERT_EQ(Transform::kClassID, m_Cache.BindPPtrGeneric(key, transform, target));
    EXPECT_EQ(kBindPPtr, target.targetType);
    const int32_t landingID = landing.QueryComponent<Transform>()->GetInstanceID();
    // An empty reference reads as instance ID 0, and writing 0 further down empties it again.
    EXPECT_EQ(0, GetBoundCurvePPtrValue(target));
    EXPECT_TRUE(SetBoundCurvePPtrValue(target, landingID));
    // Writing the ID that is already there reports no change, so the result can tell a caller
    // whether anything has to be updated.
    EXPECT_FALSE(SetBoundCurvePPtrValue(target, landingID));
    EXPECT_EQ(landingID, GetBoundCurvePPtrValue(target));
    ASSERT_NE(nullptr, tuner->m_Target.Get());
    EXPECT_TRUE(SetBoundCurvePPtrValue(target, 0));
    EXPECT_EQ(nullptr, tuner->m_Target.Get());

    // A reference to a script, and float fields asked for as references, are not bound.
    for (const char* attribute : {"m_Rider", "m_Lean"})
    {
        m_Cache.CreateGenericBinding("", 114, script, attribute, true, key);
        BoundCurve unbound;
        EXPECT_EQ(kUnboundValue, m_Cache.BindPPtrGeneric(key, transform, unbound)) << attribute;
    }
}

TEST_F(AnimationBindingCacheTest, ScriptTablesFollowTheComponentsClassAndAreRebuiltAfterTheClear)
{
    GameObject& plain = MakeObject("Plain");
    GameObject& fine = MakeObject("Fine");
    GameBehaviour& tuner = AddScript(plain, "Tuner");
    GameBehaviour& fineTuner = AddScript(fine, "FineTuner");
    const int32_t script = tuner.GetScriptPPtr().GetInstanceID();
    GenericBinding key;
    // The key names Tuner throughout, also where it is bound to an object that runs FineTuner.
    m_Cache.CreateGenericBinding("", 114, script, "m_Lean", false, key);

    // A key naming Tuner binds to a script deriving from it, through that script's own table.
    BoundCurve derived;
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, *fine.QueryComponent<Transform>(), derived));
    EXPECT_EQ(&fineTuner, derived.targetObject);
    EXPECT_EQ(&reinterpret_cast<AnimationTests::FineTuner*>(fineTuner.GetInstance())->m_Lean, derived.targetPtr);
    EXPECT_NE(nullptr, m_Cache.GetScriptTable(fineTuner.GetScriptClass()));
    // Must be asked before Plain is bound: up to here only FineTuner's table exists, which shows
    // that the bind did not go through the base class's table.
    EXPECT_EQ(nullptr, m_Cache.GetScriptTable(tuner.GetScriptClass()));

    BoundCurve base;
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, *plain.QueryComponent<Transform>(), base));
    const AnimationBindingCache::PropertyTable* table = m_Cache.GetScriptTable(tuner.GetScriptClass());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(114, table->classID);
    // The table belongs to the cache, so the pointer taken above is not used past this call. The
    // next bind builds a new table.
    m_Cache.ClearScriptTables();
    EXPECT_EQ(nullptr, m_Cache.GetScriptTable(tuner.GetScriptClass()));
    BoundCurve again;
    ASSERT_EQ(kBoundValueFloat, m_Cache.BindGeneric(key, *plain.QueryComponent<Transform>(), again));
    // The instance has not changed, so the rebuilt table has to lead to the same field address.
    EXPECT_EQ(base.targetPtr, again.targetPtr);
    EXPECT_NE(nullptr, m_Cache.GetScriptTable(tuner.GetScriptClass()));

    // A key without a script, or of a script no component runs, binds nothing.
    GameObject& empty = MakeObject("Empty");
    // Each key fails for a reason of its own: 0 is tried on Plain, which does run Tuner, and
    // Tuner's ID is tried on an object without any script.
    for (int32_t keyScript : {0, script})
    {
        m_Cache.CreateGenericBinding("", 114, keyScript, "m_Lean", false, key);
        BoundCurve unbound;
        EXPECT_EQ(kUnboundValue, m_Cache.BindGeneric(key, *(keyScript == 0 ? plain : empty).QueryComponent<Transform>(), unbound));
        EXPECT_EQ(kUnboundType, unbound.targetType);
    }
}
}

namespace
{
// Creation and destruction may each be repeated. A second create keeps the existing cache, so
// pointers already handed out stay good, and a second destroy finds nothing to do. The test ends
// with no cache, the state its first check needs when it is run again in the same process.
TEST(AnimationBindingCacheLife, CreatedOnceAndNullAfterShutdown)
{
    // The test runtime does not run the module start-up.
    ASSERT_EQ(nullptr, GetAnimationBindingCache());
    CreateAnimationBindingCache();
    AnimationBindingCache* cache = GetAnimationBindingCache();
    ASSERT_NE(nullptr, cache);
    CreateAnimationBindingCache();
    EXPECT_EQ(cache, GetAnimationBindingCache());
    DestroyAnimationBindingCache();
    EXPECT_EQ(nullptr, GetAnimationBindingCache());
    DestroyAnimationBindingCache();
}
}
