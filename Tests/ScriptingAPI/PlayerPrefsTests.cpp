/*
 * Drives PlayerPrefs and the quality settings hooks against an in-memory preference store. The
 * fixture installs its store for the length of one test, so both reach the same data, and the
 * tests can also read and write it directly. A second store that refuses every write covers the
 * failing path.
 */
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

using VornaEngine::PlayerPrefs;

namespace
{
// The returned reference lives to the end of the full expression, so the pointer from
// Text(...).Get() stays valid for the call it is passed to.
Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// A store that keeps nothing: the checked setters must throw.
class RefusingStore : public InMemoryPlayerPreferenceStore
{
public:
    // Only the setters are replaced; everything else comes from the in-memory store.
    bool SetInt(const core::string&, int32_t) override { return false; }
    bool SetFloat(const core::string&, float) override { return false; }
    bool SetString(const core::string&, const core::string&) override { return false; }
};

class PlayerPrefsTest : public testing::Test
{
protected:
    // The store is passed as a bare pointer to a member of the fixture, so it has to be
    // uninstalled before the fixture is destroyed.
    void SetUp() override { SetPlayerPreferenceStore(&m_Store); }
    void TearDown() override { SetPlayerPreferenceStore(nullptr); }
    InMemoryPlayerPreferenceStore m_Store;
};

TEST_F(PlayerPrefsTest, KindsNeverConvertAndMissingKeysGiveTheirDefaults)
{
    PlayerPrefs::SetIntChecked(Text("launches").Get(), 3);
    PlayerPrefs::SetFloatChecked(Text("volume").Get(), 0.5f);
    PlayerPrefs::SetStringChecked(Text("rider").Get(), Text("Ana").Get());
    EXPECT_EQ(PlayerPrefs::GetInt(Text("launches").Get(), -1), 3);
    // The key holds the integer 3, so a float read gives the default -1, not 3.0.
    EXPECT_EQ(PlayerPrefs::GetFloat(Text("launches").Get(), -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("volume").Get(), -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat(Text("volume").Get(), -1.0f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString(Text("launches").Get(), Text("none").Get())->ToUTF8(), "none");
    EXPECT_EQ(PlayerPrefs::GetString(Text("rider").Get(), Text("none").Get())->ToUTF8(), "Ana");
    EXPECT_EQ(PlayerPrefs::GetIntOrZero(Text("missing").Get()), 0);
    Managed::Ref<System::String> empty = PlayerPrefs::GetStringOrEmpty(Text("missing").Get());
    // A missing key gives an empty string object, not null; the test stops here on null because
    // the next line uses it.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetLength(), 0);
}

TEST_F(PlayerPrefsTest, KeysCanBeRemovedOneByOneOrAllAndSaveFlushesTheStore)
{
    PlayerPrefs::TrySetInt(Text("a").Get(), 1);
    PlayerPrefs::TrySetInt(Text("b").Get(), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("a").Get()));
    PlayerPrefs::DeleteKey(Text("a").Get());
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("a").Get()));
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("b").Get()));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("b").Get()));
    PlayerPrefs::Save();
    // A count of 1 also shows that the setters and deletions before Save did not sync the store
    // themselves.
    EXPECT_EQ(m_Store.GetSyncCount(), 1);
}

TEST_F(PlayerPrefsTest, ARefusingStoreMakesTheCheckedSettersThrow)
{
    RefusingStore refusing;
    SetPlayerPreferenceStore(&refusing);
    // The same refused write is reported as false here and as an exception by the checked setters.
    EXPECT_FALSE(PlayerPrefs::TrySetInt(Text("a").Get(), 1));
    EXPECT_THROW(PlayerPrefs::SetIntChecked(Text("a").Get(), 1), Managed::Thrown<VornaEngine::PreferenceStoreException>);
    EXPECT_THROW(PlayerPrefs::SetFloatChecked(Text("a").Get(), 1.0f), Managed::Thrown<VornaEngine::PreferenceStoreException>);
    EXPECT_THROW(PlayerPrefs::SetStringChecked(Text("a").Get(), Text("b").Get()), Managed::Thrown<VornaEngine::PreferenceStoreException>);
}
}

namespace
{
// The quality level goes to the installed store under the quality settings' key; a value of
// another kind there reads as the default.
TEST_F(PlayerPrefsTest, TheQualitySettingsPreferenceHooksUseTheInstalledStore)
{
    // Zeroed first, so that a non-null hook must have been set by the fill function.
    QualitySettingsHooks hooks = {};
    FillPreferenceQualitySettingsHooks(hooks);
    ASSERT_NE(hooks.getPreferenceInt, nullptr);
    ASSERT_NE(hooks.setPreferenceInt, nullptr);
    EXPECT_EQ(hooks.getPreferenceInt(QualitySettings::kPreferenceKey, 4), 4);
    hooks.setPreferenceInt(QualitySettings::kPreferenceKey, 2);
    // Read from the store itself, which shows that the hook wrote there under the same key.
    EXPECT_EQ(m_Store.GetInt(QualitySettings::kPreferenceKey, -1), 2);
    EXPECT_EQ(hooks.getPreferenceInt(QualitySettings::kPreferenceKey, 4), 2);
    // The float takes the place of the integer 2, so the integer read falls back to the default 4.
    m_Store.SetFloat(QualitySettings::kPreferenceKey, 1.0f);
    EXPECT_EQ(hooks.getPreferenceInt(QualitySettings::kPreferenceKey, 4), 4);
}
}
