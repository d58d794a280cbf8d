// The build's three registration lists against the fixed tables: each is a subsequence of its
// table in the table's order, nothing is registered twice, nothing lies outside the tables, no
// internal-call group has more members than its table count and the module arrays stay under
// their limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Classes/InternalCallRegistrations.h"
#include "Classes/Registrations/ModuleClassRegistrations.h"
#include "Classes/Registrations/ModuleRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EmptyModuleCallbacksForTests.h"

namespace
{
// Entries are looked up by name; the ID is compared afterwards, so a class with the right name and
// a wrong ID still fails.
struct KnownClassEntry
{
    int32_t classID;
    const char* name;
};

// The count is an upper limit for the group's registered calls, not the exact number.
struct KnownGroup
{
    const char* managedClass;
    int32_t count;
};

// The build's fixed lists, as the player's data and managed code expect them.
const char* const kModuleOrder[] = {
    "Animation", "Audio", "CloudWebServices", "ParticleSystem", "LegacyParticles", "Physics",
    "Physics2D", "TextRendering", "UI", "VornaConnect", "IMGUI", "WebRequest",
};
// AnimatorController (91), the engine's own controller asset, is one entry beyond the fixed
// list, after RuntimeAnimatorController.
const KnownClassEntry kClassOrder[] = {
    {104, "RenderSettings"}, {3, "LevelGameManager"}, {9, "GameManager"}, {47, "QualitySettings"},
    {6, "GlobalGameManager"}, {33, "MeshFilter"}, {2, "Component"}, {18, "EditorExtension"},
    {137, "SkinnedMeshRenderer"}, {25, "Renderer"}, {96, "TrailRenderer"}, {120, "LineRenderer"},
    {157, "LightmapSettings"}, {23, "MeshRenderer"}, {133, "GUIElement"}, {8, "Behaviour"}, {131, "GUITexture"},
    {92, "GUILayer"}, {27, "Texture"}, {130, "NamedObject"}, {28, "Texture2D"}, {117, "Texture3D"},
    {84, "RenderTexture"}, {43, "Mesh"}, {148, "NetworkView"}, {224, "RectTransform"}, {4, "Transform"},
    {49, "TextAsset"}, {48, "Shader"}, {21, "Material"}, {213, "Sprite"}, {212, "SpriteRenderer"}, {20, "Camera"},
    {114, "GameBehaviour"}, {108, "Light"}, {1, "GameObject"}, {198, "ParticleSystem"}, {88, "ParticleEmitter"},
    {54, "Rigidbody"}, {57, "Joint"}, {145, "SpringJoint"}, {56, "Collider"}, {65, "BoxCollider"},
    {135, "SphereCollider"}, {64, "MeshCollider"}, {136, "CapsuleCollider"}, {50, "Rigidbody2D"}, {53, "Collider2D"},
    {61, "BoxCollider2D"}, {83, "AudioClip"}, {271, "SampleClip"}, {81, "AudioListener"}, {180, "AudioBehaviour"},
    {82, "AudioSource"}, {74, "AnimationClip"}, {207, "Motion"}, {111, "Animation"}, {95, "Animator"},
    {320, "DirectorPlayer"}, {132, "GUIText"}, {102, "TextMesh"}, {128, "Font"}, {223, "Canvas"},
    {225, "CanvasGroup"}, {222, "CanvasRenderer"}, {134, "PhysicMaterial"}, {59, "HingeJoint"}, {119, "Projector"},
    {15, "EllipsoidParticleEmitter"}, {93, "RuntimeAnimatorController"}, {91, "AnimatorController"}, {150, "PreloadData"}, {89, "Cubemap"},
    {187, "Texture2DArray"}, {5, "TimeManager"}, {11, "AudioManager"}, {12, "ParticleAnimator"}, {13, "InputManager"},
    {19, "Physics2DSettings"}, {26, "ParticleRenderer"}, {30, "GraphicsSettings"}, {55, "PhysicsManager"},
    {78, "TagManager"}, {90, "Avatar"}, {94, "ScriptMapper"}, {98, "DelayedCallManager"}, {115, "GameScript"},
    {116, "GameScriptManager"}, {124, "FlareLayer"}, {129, "PlayerSettings"}, {141, "BuildSettings"},
    {144, "CharacterJoint"}, {147, "ResourceManager"}, {149, "NetworkManager"}, {155, "MasterServerInterface"},
    {199, "ParticleSystemRenderer"}, {300, "RuntimeInitializeOnLoadManager"}, {301, "CloudWebServicesManager"},
    {310, "VornaConnectSettings"},
};
// The order of the rows matters as much as their counts: a group's index here is the position the
// order check compares.
const KnownGroup kGroupOrder[] = {
    {"VornaEngine.Animation", 12},
    {"VornaEngine.AnimationClip", 1},
    {"VornaEngine.AnimationCurve", 7},
    {"VornaEngine.AnimationState", 10},
    {"VornaEngine.Animator", 7},
    {"VornaEngine.Application", 11},
    {"VornaEngine.AssetBundle", 3},
    {"VornaEngine.AssetBundleCreateRequest", 3},
    {"VornaEngine.AssetBundleRequest", 2},
    {"VornaEngine.AsyncOperation", 7},
    {"VornaEngine.AudioListener", 1},
    {"VornaEngine.AudioSource", 13},
    {"VornaEngine.Behaviour", 3},
    {"VornaEngine.BitStream", 11},
    {"VornaEngine.BoxCollider", 4},
    {"VornaEngine.BoxCollider2D", 1},
    {"VornaEngine.Camera", 51},
    {"VornaEngine.Canvas", 19},
    {"VornaEngine.CanvasGroup", 5},
    {"VornaEngine.CanvasRenderer", 21},
    {"VornaEngine.CapsuleCollider", 7},
    {"VornaEngine.CloudKeyValueStore", 5},
    {"VornaEngine.Collider", 7},
    {"VornaEngine.Collider2D", 3},
    {"VornaEngine.Component", 9},
    {"VornaEngine.ComputeBuffer", 4},
    {"VornaEngine.Coroutine", 1},
    {"VornaEngine.CullingGroup", 2},
    {"VornaEngine.Cursor", 3},
    {"VornaEngine.Debug", 1},
    {"VornaEngine.DebugLogHandler", 2},
    {"VornaEngine.Display", 3},
    {"VornaEngine.Event", 20},
    {"VornaEngine.Experimental.Director.GenericMixerPlayable", 1},
    {"VornaEngine.Experimental.Director.Playable", 13},
    {"VornaEngine.Experimental.Director.Playables", 4},
    {"VornaEngine.Font", 7},
    {"VornaEngine.GameObject", 21},
    {"VornaEngine.Gizmos", 4},
    {"VornaEngine.GL", 14},
    {"VornaEngine.Gradient", 3},
    {"VornaEngine.Graphics", 11},
    {"VornaEngine.GUI", 15},
    {"VornaEngine.GUIClip", 2},
    {"VornaEngine.GUIElement", 1},
    {"VornaEngine.GUILayer", 1},
    {"VornaEngine.GUILayoutUtility", 2},
    {"VornaEngine.GUISettings", 1},
    {"VornaEngine.GUIStyle", 53},
    {"VornaEngine.GUIStyleState", 6},
    {"VornaEngine.GUIText", 8},
    {"VornaEngine.GUITexture", 3},
    {"VornaEngine.GUIUtility", 14},
    {"VornaEngine.Hash128", 1},
    {"VornaEngine.Input", 27},
    {"VornaEngine.iOS.ADBannerView", 1},
    {"VornaEngine.iOS.ADInterstitialAd", 1},
    {"VornaEngine.iOS.Device", 2},
    {"VornaEngine.iOS.LocalNotification", 25},
    {"VornaEngine.iOS.RemoteNotification", 6},
    {"VornaEngine.Joint", 4},
    {"VornaEngine.LayerMask", 1},
    {"VornaEngine.Light", 10},
    {"VornaEngine.LightmapSettings", 1},
    {"VornaEngine.LineRenderer", 3},
    {"VornaEngine.Material", 24},
    {"VornaEngine.MaterialPropertyBlock", 5},
    {"VornaEngine.Mathf", 3},
    {"VornaEngine.Matrix4x4", 3},
    {"VornaEngine.Mesh", 24},
    {"VornaEngine.MeshCollider", 2},
    {"VornaEngine.MeshFilter", 4},
    {"VornaEngine.MeshRenderer", 2},
    {"VornaEngine.GameBehaviour", 14},
    {"VornaEngine.Networking.DownloadHandler", 6},
    {"VornaEngine.Networking.DownloadHandlerAssetBundle", 1},
    {"VornaEngine.Networking.VornaWebRequest", 36},
    {"VornaEngine.Networking.UploadHandler", 2},
    {"VornaEngine.Networking.UploadHandlerRaw", 1},
    {"VornaEngine.NetworkMessageInfo", 1},
    {"VornaEngine.NetworkPlayer", 9},
    {"VornaEngine.NetworkView", 1},
    {"VornaEngine.NetworkViewID", 5},
    {"VornaEngine.Object", 19},
    {"VornaEngine.ParticleEmitter", 1},
    {"VornaEngine.ParticleSystem", 6},
    {"VornaEngine.ParticleSystem/EmissionModule", 1},
    {"VornaEngine.Physics", 4},
    {"VornaEngine.Physics2D", 4},
    {"VornaEngine.PlayerPrefs", 10},
    {"VornaEngine.QualitySettings", 5},
    {"VornaEngine.Quaternion", 8},
    {"VornaEngine.Random", 7},
    {"VornaEngine.RectOffset", 13},
    {"VornaEngine.RectTransform", 11},
    {"VornaEngine.RectTransformUtility", 3},
    {"VornaEngine.Renderer", 23},
    {"VornaEngine.RenderSettings", 10},
    {"VornaEngine.RenderTexture", 19},
    {"VornaEngine.Resources", 5},
    {"VornaEngine.Rigidbody", 33},
    {"VornaEngine.Rigidbody2D", 1},
    {"VornaEngine.SceneManagement.Scene", 1},
    {"VornaEngine.SceneManagement.SceneManager", 2},
    {"VornaEngine.Screen", 4},
    {"VornaEngine.ScriptableObject", 3},
    {"VornaEngine.Shader", 6},
    {"VornaEngine.SkinnedMeshRenderer", 2},
    {"VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", 18},
    {"VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard", 3},
    {"VornaEngine.SortingLayer", 1},
    {"VornaEngine.SphereCollider", 4},
    {"VornaEngine.SpringJoint", 3},
    {"VornaEngine.Sprite", 7},
    {"VornaEngine.SpriteRenderer", 4},
    {"VornaEngine.Sprites.DataUtility", 4},
    {"VornaEngine.StaticBatchingUtility", 2},
    {"VornaEngine.SystemInfo", 9},
    {"VornaEngine.TextAsset", 2},
    {"VornaEngine.TextGenerator", 10},
    {"VornaEngine.TextMesh", 6},
    {"VornaEngine.Texture", 6},
    {"VornaEngine.Texture2D", 12},
    {"VornaEngine.Texture3D", 3},
    {"VornaEngine.Time", 12},
    {"VornaEngine.TouchScreenKeyboard", 9},
    {"VornaEngine.TrailRenderer", 6},
    {"VornaEngine.Transform", 31},
    {"VornaEngine.UnhandledExceptionHandler", 1},
    {"VornaEngine.Vector3", 2},
    {"VornaEngine.WWW", 8},
    {"GameCenterBinding", 10},
    {"DiskSpaceQuery", 1},
    {"ScreenRecorder", 9},
    {"SharingBinding", 1},
    {"DeviceUtilities", 2},
};


// Positions of the items in their table; -1 for one the table lacks.
template<class Item, size_t N, class Key>
std::vector<int> TablePositions(const Item (&table)[N], const std::vector<std::string>& items, Key key)
{
    // One position per item, in the items' order, so the result can be indexed alongside the list
    // it was made from.
    std::vector<int> positions;
    for (const std::string& item : items)
    {
        int at = -1;
        // The comparison is of the text, since item is a std::string. The scan runs to the end of
        // the table, so a name listed twice there would give its last index.
        for (size_t i = 0; i < N; ++i)
            if (item == key(table[i]))
                at = static_cast<int>(i);
        positions.push_back(at);
    }
    return positions;
}

// In the table, each once, in the table's order.
void ExpectOrderedSubsequence(const std::vector<std::string>& items, const std::vector<int>& positions)
{
    // Gaps are allowed, steps back are not: the modules Audio, Physics, UI give 1, 5, 8 and pass,
    // while Physics, Audio give 5, 1 and fail. The checks are expectations rather than assertions,
    // so one run reports every misplaced item.
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_GE(positions[i], 0) << items[i] << " is outside the table";
        if (i > 0)
        {
            // Strictly less, because an item listed twice in a row gives equal positions. An item
            // outside the table also fails here unless it comes first: in 5, -1, 8 the -1 fails
            // against 5, and the 8 then passes against the -1.
            EXPECT_LT(positions[i - 1], positions[i]) << items[i] << " comes too early or twice";
        }
    }
}

// Filled by CollectLog while it is registered as the log callback; the class test clears it just
// before the run it measures.
std::vector<std::string> s_Logged;

// Drops the line unformatted; the class test reads the messages through CollectLog instead.
bool SilenceConsole(int, const char*, va_list)
{
    return false;
}

// The message is copied into a string, so the checks after the run do not depend on the caller's
// buffer.
void CollectLog(const char* message, const char*, LogType, bool)
{
    s_Logged.push_back(message);
}

// Shared by the per-group runs and the whole-list run of the internal-call test, which has to
// empty it before each one for the sizes to mean anything.
std::vector<std::string> s_Registered;

void CollectInternalCall(const char* name)
{
    s_Registered.push_back(name);
}
}

TEST(RegistrationLists, ModulesComeInTheirOrderEachAddingOneCallbackToEachArray)
{
    size_t count = 0;
    const EngineModuleEntry* entries = GetEngineModuleEntries(count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(entries[i].name);
    // This table holds plain names, so the key is the entry itself. The check accepts a list that
    // leaves modules out, which is why the UI module is asked for separately below.
    ExpectOrderedSubsequence(names, TablePositions(kModuleOrder, names, [](const char* name) { return name; }));
    // The canvas's module keeps its place between text rendering and the connect module.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "UI"));

    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // On an empty registry every module adds its three callbacks.
    const EmptyModuleCallbacksForTests empty;
    for (size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(entries[i].name);
        // Registering one module at a time ties a wrong count to the module that caused it, which
        // the trace names.
        entries[i].registerModule();
        // After the third module, i is 2 and each array must hold 3. A module that adds no
        // callback, or two, to one of the arrays breaks the equality at its own step.
        EXPECT_EQ(i + 1, registry.moduleBeforeInitialize.GetCount());
        EXPECT_EQ(i + 1, registry.moduleCreateInterface.GetCount());
        EXPECT_EQ(i + 1, registry.moduleCleanup.GetCount());
    }
    // Strictly below the limit, so at least one slot is still free once every listed module has
    // registered.
    EXPECT_LT(registry.moduleCleanup.GetCount(), static_cast<uint32_t>(kMaxCallback));
}

TEST(RegistrationLists, ClassesComeInTheirOrderAndASecondRunReportsEachOnce)
{
    size_t count = 0;
    const EngineClassEntry* entries = GetEngineClassEntries(count);
    // An assertion, because entries[0] is read next and the table comparison needs at least one
    // class after it.
    ASSERT_GT(count, 1u);
    // Object, the root of the class tree, heads the list; the table names what derives from it.
    EXPECT_EQ(0, entries[0].classID);
    std::vector<std::string> names;
    // Starting at 1 leaves out the root, so names and positions lie one behind entries: entries[i]
    // belongs to positions[i - 1].
    for (size_t i = 1; i < count; ++i)
        names.push_back(entries[i].name);
    const std::vector<int> positions = TablePositions(kClassOrder, names, [](const KnownClassEntry& known) { return known.name; });
    ExpectOrderedSubsequence(names, positions);
    for (size_t i = 1; i < count; ++i)
    {
        // A class outside the table was already reported by the order check, and its -1 must not
        // be used as an index.
        if (positions[i - 1] >= 0)
        {
            // For example, an entry named "MeshFilter" is found at index 5 of the table and must
            // carry the ID 33 given there.
            EXPECT_EQ(kClassOrder[positions[i - 1]].classID, entries[i].classID) << entries[i].name;
        }
    }

    // However often the list ran before, the next run finds every class registered.
    SetPrintConsoleHook(&SilenceConsole);
    // This run only makes sure that every class is registered. Whether it logs anything depends on
    // what ran earlier in the program, so the log callback is added after it.
    InvokeClassRegistrations();
    s_Logged.clear();
    RegisterLogMessageCallback(&CollectLog);
    // Every class is known by now, so each entry, the root included, should log exactly one
    // message, in the order of the list.
    InvokeClassRegistrations();
    // The callback and the hook are taken off before the assertion below, which returns from the
    // test on failure and would otherwise leave them installed for later tests.
    UnregisterLogMessageCallback(&CollectLog);
    SetPrintConsoleHook(nullptr);
    // The sizes have to agree before the loop indexes s_Logged by entry.
    ASSERT_EQ(count, s_Logged.size());
    for (size_t i = 0; i < count; ++i)
    {
        char expected[128];
        // The text with the longest int stays well under the 128 characters. For the class 104 it
        // begins "ClassID: 104 is already registered."
        std::snprintf(expected, sizeof(expected), "ClassID: %d is already registered. ClassID's have to be unique", entries[i].classID);
        EXPECT_EQ(expected, s_Logged[i]);
    }
}

TEST(RegistrationLists, InternalCallGroupsComeInTheirOrderWithinTheirCounts)
{
    size_t count = 0;
    const InternalCallGroup* groups = GetInternalCallGroups(count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(groups[i].managedClass);
    // Groups are matched by the managed class's full name, namespace included; the last few rows
    // of the table have no namespace.
    const std::vector<int> positions = TablePositions(kGroupOrder, names, [](const KnownGroup& known) { return known.managedClass; });
    ExpectOrderedSubsequence(names, positions);

    // Kept across all groups, so a call registered by two different groups is caught as well as
    // one repeated within a group.
    std::set<std::string> seen;
    SetInternalCallRegistrationObserver(&CollectInternalCall);
    for (size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(groups[i].managedClass);
        // Emptied for each group, so that the size after registerCalls is this group's own number
        // of calls.
        s_Registered.clear();
        groups[i].registerCalls();
        // A listed group has to register something; one with no calls would pass the upper limit
        // below unnoticed.
        EXPECT_FALSE(s_Registered.empty());
        if (positions[i] >= 0)
        {
            // With a table count of 12, VornaEngine.Animation may register from 1 to 12 calls; a
            // thirteenth fails. The cast keeps the comparison between signed values.
            EXPECT_LE(static_cast<int32_t>(s_Registered.size()), kGroupOrder[positions[i]].count);
        }
        // The "::" closes the class name. Without it, a call of VornaEngine.GUILayer would pass as
        // one of VornaEngine.GUI, whose name it begins with.
        const std::string prefix = std::string(groups[i].managedClass) + "::";
        for (const std::string& name : s_Registered)
        {
            // With a start of 0, rfind tries the prefix only at the beginning of the name and
            // gives npos otherwise, so a prefix found further in does not count.
            EXPECT_EQ(0u, name.rfind(prefix, 0)) << name << " is outside its group";
            // insert returns false in second when the name is already in the set.
            EXPECT_TRUE(seen.insert(name).second) << name << " is registered twice";
        }
    }
    // Taken off and the list emptied, so the run of the whole list below is counted from zero.
    SetInternalCallRegistrationObserver(nullptr);
    s_Registered.clear();

    // The whole list is exactly its groups, in order.
    SetInternalCallRegistrationObserver(&CollectInternalCall);
    RegisterAllInternalCalls();
    SetInternalCallRegistrationObserver(nullptr);
    // seen holds the distinct names of the group runs and s_Registered one entry per call of the
    // whole run. A group that the whole list leaves out makes the second number smaller, and one
    // it runs twice makes it larger.
    EXPECT_EQ(seen.size(), s_Registered.size());
    s_Registered.clear();
}
