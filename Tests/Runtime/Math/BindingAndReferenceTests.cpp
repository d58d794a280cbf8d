/*
 * Exercises two independent utilities with small exact cases. The binding tests register accessor
 * pairs under property names, turn a name into a hashed key, bind that key to an object and then
 * read and write through the bound curve, so the order is add, generate, bind, access. The storage
 * tests count references per integer ID, first in a local table and then in the process-wide table
 * that AssetReference objects update as they are built, copied and destroyed.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/AssetReferenceStorage.h"
#include "Runtime/Math/GenericPropertyBinding.h"

namespace
{
// Stand-in target: the binding only passes the object pointer through to the accessors.
struct FakeRenderer
{
    float receiveShadows = 1.0f;
};

// Only the pointer's type changes here. The accessors below cast it back, so the result must not
// be used as a real Object.
Object* AsObject(FakeRenderer& r)
{
    return reinterpret_cast<Object*>(&r);
}

float GetReceiveShadows(Object* target, const BoundCurve&)
{
    return reinterpret_cast<FakeRenderer*>(target)->receiveShadows;
}

void SetReceiveShadows(Object* target, const BoundCurve&, float value)
{
    reinterpret_cast<FakeRenderer*>(target)->receiveShadows = value;
}

TEST(GenericPropertyBinding, BindsRegisteredNamesThroughTheirHash)
{
    // This is the standard CRC-32 of "abc", so the check pins the algorithm itself and with it the
    // attribute values stored in keys.
    EXPECT_EQ(ComputePropertyNameHash("abc", 3), 0x352441c2u);

    GenericPropertyBinding binding;
    ASSERT_TRUE(binding.AddProperty("m_Other", kBoundValueFloat, &GetReceiveShadows, &SetReceiveShadows));
    ASSERT_TRUE(binding.AddProperty("m_ReceiveShadows", kBoundValueBool, &GetReceiveShadows, &SetReceiveShadows));

    GenericBinding key;
    // An unregistered name fails, and so does a registered one when the second argument is true.
    // Neither failure may write to the key, so its attribute is still 0 afterwards.
    EXPECT_FALSE(binding.GenerateBinding("m_CastShadows", false, key));
    EXPECT_FALSE(binding.GenerateBinding("m_ReceiveShadows", true, key));
    EXPECT_EQ(key.attribute, 0u);
    ASSERT_TRUE(binding.GenerateBinding("m_ReceiveShadows", false, key));
    EXPECT_EQ(key.attribute, 0x976279ffu);

    FakeRenderer renderer;
    BoundCurve bound;
    bound.targetObject = AsObject(renderer);
    // The second property added has index 1. targetPtr carries that index as a pointer value, not
    // as an address, so it must not be dereferenced.
    EXPECT_EQ(binding.BindValue(*AsObject(renderer), key, bound), 100001);
    EXPECT_EQ(bound.targetPtr, reinterpret_cast<void*>(1));
    EXPECT_EQ(binding.GetFloatValue(bound), 1.0f);
    binding.SetFloatValue(bound, 0.0f);
    EXPECT_EQ(renderer.receiveShadows, 0.0f);
    EXPECT_EQ(binding.GetPPtrValue(bound), 0);

    // The hash still matches, but the reference flag alone is enough to refuse the binding.
    GenericBinding referenceKey = key;
    referenceKey.isPPtrCurve = 1;
    EXPECT_EQ(binding.BindValue(*AsObject(renderer), referenceKey, bound), kUnboundValue);
    GenericBinding unknown;
    unknown.attribute = 12345;
    EXPECT_EQ(binding.BindValue(*AsObject(renderer), unknown, bound), kUnboundValue);
    EXPECT_TRUE(binding.DescribeAttribute(key).empty());
}

TEST(GenericPropertyBinding, HoldsAtMostSixteenProperties)
{
    GenericPropertyBinding binding;
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(binding.AddProperty(("m_P" + std::to_string(i)).c_str(), kBoundValueFloat, &GetReceiveShadows, &SetReceiveShadows));
    EXPECT_FALSE(binding.AddProperty("m_Extra", kBoundValueFloat, &GetReceiveShadows, &SetReceiveShadows));
    EXPECT_EQ(binding.GetPropertyCount(), 16);
}

TEST(AssetReferenceStorage, CountsReferencesAndGrowsInPowersOfTwo)
{
    AssetReferenceStorage storage;
    EXPECT_EQ(storage.GetBucketCount(), 32u);
    storage.Retain(7);
    storage.Retain(7);
    storage.Retain(0); // none: not stored
    EXPECT_EQ(storage.GetCount(7), 2);
    EXPECT_EQ(storage.GetEntryCount(), 1);
    storage.Release(7);
    EXPECT_EQ(storage.GetCount(7), 1);
    storage.Release(7);
    EXPECT_EQ(storage.GetCount(7), 0);
    EXPECT_EQ(storage.GetEntryCount(), 0);

    for (int32_t id = 1; id <= 1000; ++id)
    {
        // IDs run from 3 - 500 = -497 to 3000 - 500 = 2500 in steps of 3. Since 500 is not a
        // multiple of 3, the unstored ID 0 is skipped and exactly 1000 entries result.
        storage.Retain(id * 3 - 500);
        EXPECT_LT(static_cast<uint32_t>(storage.GetEntryCount()) * 2, storage.GetBucketCount());
    }
    EXPECT_EQ(storage.GetBucketCount() & (storage.GetBucketCount() - 1), 0u);
    int32_t visited = 0;
    storage.ForEachInstanceID([](int32_t, void* user) { ++*static_cast<int32_t*>(user); }, &visited);
    EXPECT_EQ(visited, 1000);
    for (int32_t id = 1; id <= 1000; ++id)
        ASSERT_EQ(storage.GetCount(id * 3 - 500), 1) << id;

    // Erasing most entries and adding again shrinks the buckets.
    uint32_t large = storage.GetBucketCount();
    // Ten of the 1000 entries remain, and 123457 is a new ID, which makes 11.
    for (int32_t id = 1; id <= 990; ++id)
        storage.Release(id * 3 - 500);
    storage.Retain(123457);
    EXPECT_LT(storage.GetBucketCount(), large);
    EXPECT_EQ(storage.GetEntryCount(), 11);
    EXPECT_EQ(storage.GetCount(991 * 3 - 500), 1);
}

TEST(AssetReference, HoldsAReferenceInTheProcessStorageWhileItLives)
{
    AssetReferenceStorage* storage = GetAssetReferenceStorage();
    ASSERT_NE(storage, nullptr);
    {
        // Construction, copy and assignment add one reference each, and leaving the scope drops
        // all three.
        AssetReference a(4242);
        EXPECT_EQ(storage->GetCount(4242), 1);
        AssetReference b = a;
        EXPECT_EQ(storage->GetCount(4242), 2);
        AssetReference c;
        c = b;
        EXPECT_EQ(storage->GetCount(4242), 3);
    }
    EXPECT_EQ(storage->GetCount(4242), 0);
}
}
