// The scripting API's small records and attributes: the character controller's hit record, the
// master server's host record, the tag and float attributes and the wall clock, each as the
// engine finds it by name in its assembly.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/TagAttributes.h"
#include "ScriptingAPI/Core/WallClock.h"
#include "ScriptingAPI/Networking/HostData.h"
#include "ScriptingAPI/Physics/ControllerColliderHit.h"

using VornaEngine::ControllerColliderHit;
using VornaEngine::HostData;

TEST(SmallRecords, TheEngineFindsEachClassByItsNameInItsAssembly)
{
    // The assembly must be present before its classes are looked up, so a failure here ends the
    // test.
    ASSERT_NE(Managed::LoadAssembly("VornaEngine"), nullptr);
    for (const char* name : {"ControllerColliderHit", "HostData", "StringTagAttribute", "FloatPropertyAttribute", "WallClock"})
    {
        const Managed::Class* klass = Managed::FindClass("VornaEngine", name);
        // The next line reads through this pointer, hence an ASSERT that stops on null.
        ASSERT_NE(klass, nullptr) << name;
        // Compares addresses: the class must belong to the one engine assembly object, not to
        // another of the same name.
        EXPECT_EQ(klass->GetAssembly(), &VornaEngine::GetEngineAssembly()) << name;
    }
    // Needs no null check of its own, because the loop above has already required this class to be
    // found.
    const Managed::Class* floatProperty = Managed::FindClass("VornaEngine", "FloatPropertyAttribute");
    ASSERT_NE(floatProperty->GetParent(), nullptr);
    EXPECT_STREQ(floatProperty->GetParent()->GetName(), "PropertyAttribute");
}

TEST(SmallRecords, AHitRecordConstructsEmptyKeepsItsFlagAndNeedsAColliderToForward)
{
    Managed::Ref<ControllerColliderHit> hit = Managed::New<ControllerColliderHit>();
    // Dirty values go in before Construct runs, so the zero length and cleared flag below prove
    // that it resets the fields and does not rely on fresh memory.
    hit->m_MotionLength = 3.0f;
    hit->m_Flag = 7;
    hit->Construct();
    EXPECT_EQ(hit->GetController().Get(), nullptr);
    EXPECT_EQ(hit->GetCollider().Get(), nullptr);
    EXPECT_EQ(hit->GetMotionLength(), 0.0f);
    EXPECT_FALSE(hit->GetFlag());
    hit->SetFlag(true);
    // The flag is kept as an integer: the setter stores 1 or 0, and the field is read directly to
    // see that.
    EXPECT_EQ(hit->m_Flag, 1);
    EXPECT_TRUE(hit->GetFlag());
    hit->SetFlag(false);
    EXPECT_EQ(hit->m_Flag, 0);
    // These three getters go through the collider, which is null after Construct, so each raises
    // instead of returning null.
    EXPECT_THROW(hit->GetRigidbody(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(hit->GetGameObject(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(hit->GetTransform(), Managed::Thrown<System::NullReferenceException>);
}

TEST(SmallRecords, AHostRecordStartsEmptyAndStoresItsFlagsAsOneOrZero)
{
    Managed::Ref<HostData> host = Managed::New<HostData>();
    host->Construct();
    EXPECT_FALSE(host->GetUseNat());
    EXPECT_FALSE(host->GetPasswordProtected());
    EXPECT_EQ(host->GetConnectedPlayers(), 0);
    EXPECT_EQ(host->GetPlayerLimit(), 0);
    EXPECT_EQ(host->GetPort(), 0);
    // The text fields start as null references, not as empty strings.
    EXPECT_EQ(host->GetGameType().Get(), nullptr);
    EXPECT_EQ(host->GetGameName().Get(), nullptr);
    EXPECT_EQ(host->GetIP().Get(), nullptr);
    EXPECT_EQ(host->GetComment().Get(), nullptr);
    EXPECT_EQ(host->GetGUID().Get(), nullptr);

    // Pairs a stored field with its getter and setter, so both flags go through identical steps.
    // The field pointer leads into the host record, which must stay alive while the cases are
    // used.
    struct FlagCase
    {
        int32_t* field;
        bool (HostData::*get)() const;
        void (HostData::*set)(bool);
    };
    for (const FlagCase& c : {FlagCase{&host->m_UseNat, &HostData::GetUseNat, &HostData::SetUseNat},
                              FlagCase{&host->m_PasswordProtected, &HostData::GetPasswordProtected, &HostData::SetPasswordProtected}})
    {
        ((*host).*c.set)(true);
        // The raw field is checked beside the getter, since the getter alone could not tell 1 from
        // another non-zero value.
        EXPECT_EQ(*c.field, 1);
        EXPECT_TRUE(((*host).*c.get)());
        ((*host).*c.set)(false);
        EXPECT_EQ(*c.field, 0);
        EXPECT_FALSE(((*host).*c.get)());
        *c.field = -5;
        EXPECT_TRUE(((*host).*c.get)()) << "any stored value but 0 reads as set";
    }
    host->SetPort(25000);
    host->SetGameName(System::String::New("Park Jam").Get());
    // Reads back after both setters have run, so a setter that overwrote the other's field would
    // show.
    EXPECT_EQ(host->GetPort(), 25000);
    EXPECT_EQ(host->GetGameName()->ToUTF8(), "Park Jam");
}

TEST(SmallRecords, AttributesKeepTheirValuesAndAFloatPropertyDefaultsToEight)
{
    Managed::Ref<VornaEngine::FloatPropertyAttribute> byDefault = Managed::New<VornaEngine::FloatPropertyAttribute>();
    // The default constructor takes no value and leaves 8; the other constructor below replaces it
    // with the given one.
    byDefault->ConstructDefault();
    EXPECT_EQ(byDefault->GetValue(), 8.0f);
    Managed::Ref<VornaEngine::FloatPropertyAttribute> given = Managed::New<VornaEngine::FloatPropertyAttribute>();
    given->Construct(2.5f);
    EXPECT_EQ(given->GetValue(), 2.5f);
    Managed::Ref<VornaEngine::StringTagAttribute> tag = Managed::New<VornaEngine::StringTagAttribute>();
    tag->Construct(System::String::New("trick").Get());
    EXPECT_EQ(tag->GetTag()->ToUTF8(), "trick");
}

TEST(SmallRecords, TheWallClocksEpochIsTheStartOf1970InUniversalTimeAndNowIsLocal)
{
    // 1970-01-01 counted in 100-nanosecond ticks from 0001-01-01.
    EXPECT_EQ(VornaEngine::WallClock::Epoch.GetTicks(), 621355968000000000LL);
    // The tick count is 719,162 days times 864,000,000,000 ticks a day. The kind matters as well,
    // because it decides how a conversion to or from local time treats the value.
    EXPECT_EQ(VornaEngine::WallClock::Epoch.GetKind(), System::kDateTimeUtc);
    const System::DateTime now = VornaEngine::WallClock::GetNow();
    EXPECT_EQ(now.GetKind(), System::kDateTimeLocal);
    // Now is local time, so it is converted first; comparing its raw ticks with the universal
    // epoch would be off by the zone's offset.
    EXPECT_GT(now.ToUniversalTime().GetTicks(), VornaEngine::WallClock::Epoch.GetTicks());
}
