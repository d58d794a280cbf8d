// The method cache: script types, the message table with its signature checks and their
// reports, and the search order of methods.
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

namespace
{
using ScriptCacheTest = ScriptTest;

// The shared cache of the class, referenced for the scope as every user does.
struct BuiltCache
{
    // GetOrCreate returns the registered cache of the class if there is one and otherwise builds
    // it. Reports about bad methods appear only on building, so a test that counts them needs a
    // class whose cache nobody else holds.
    explicit BuiltCache(const char* className) : cache(GameScriptCache::GetOrCreate(ScriptClass(className), 0))
    {
        cache->AddRefAndRegister();
    }
    ~BuiltCache() { cache->Release(); }
    // Finds a built-in message's method by name. Built-in messages sit behind the script's own
    // slots, hence the offset. Null means either that the name is no known message or that the
    // class has no usable method for it.
    ScriptingMethodPtr Message(const char* name) const
    {
        const int32_t index = GetMessageHandlerRegistry().FindMessageIndex(name);
        return index < 0 ? nullptr : cache->GetMethod(GameScriptCache::kFirstBuiltinMessage + static_cast<size_t>(index));
    }
    GameScriptCache* cache;
};

// Gives a printable text for a missing method, so that EXPECT_STREQ shows "(none)" and the name
// lookup isn't called with null.
const char* NameOf(ScriptingMethodPtr method)
{
    return method != nullptr ? ScriptingMethodGetName(method) : "(none)";
}

TEST_F(ScriptCacheTest, ClassifiesScriptClasses)
{
    struct Case
    {
        const char* className;
        int32_t type;
    };
    for (const Case& c : {Case{"Ticker", GameScriptCache::kBehaviourScript}, Case{"AbstractScript", GameScriptCache::kAbstractClass},
                          Case{"NotAScript", GameScriptCache::kNotDerivedFromScriptBase}})
    {
        BuiltCache built(c.className);
        EXPECT_EQ(built.cache->GetScriptType(), c.type) << c.className;
        // A class has methods in its table exactly when its type is not negative: Ticker has some,
        // the abstract class and the class that is no script have none.
        EXPECT_EQ(built.cache->GetMethodCount() != 0, c.type >= 0) << c.className;
    }
    // A null class still yields a cache object, which only carries the type for a missing class.
    // It is counted and released like the others.
    GameScriptCache* missing = GameScriptCache::GetOrCreate(nullptr, 0);
    missing->AddRefAndRegister();
    EXPECT_EQ(missing->GetScriptType(), GameScriptCache::kMissingClass);
    EXPECT_FALSE(missing->HasValidScriptType());
    missing->Release();
}

TEST_F(ScriptCacheTest, MisfitMessageMethodsAreReportedOnceAndLeftOut)
{
    // The recorder has to exist before the cache is built, because the signature checks log while
    // the table is being filled.
    ScriptLogRecorder log;
    BuiltCache built("BadSignatures");
    GameScriptCache& cache = *built.cache;
    EXPECT_EQ(cache.GetMethod(kScriptUpdate), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptLateUpdate), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptOnRenderImage), nullptr);
    // A coroutine Start is only the engine's form.
    EXPECT_EQ(cache.GetMethod(kScriptStartPlain), nullptr);
    // The two Start slots are kept apart: a Start that is a coroutine fills this one and leaves
    // the plain slot empty.
    EXPECT_STREQ(NameOf(cache.GetMethod(kScriptStart)), "Start");
    EXPECT_EQ(built.Message("OnCollisionEnter"), nullptr);
    EXPECT_STREQ(NameOf(built.Message("OnCollisionExit")), "OnCollisionExit");
    EXPECT_STREQ(NameOf(built.Message("OnCollisionStay")), "OnCollisionStay");
    EXPECT_EQ(built.Message("OnTriggerEnter"), nullptr);
    EXPECT_EQ(built.Message("OnApplicationQuit"), nullptr);

    // Exact counts of 1 show that each misfit is reported a single time, although the slots were
    // read several times above.
    EXPECT_EQ(log.Count("Script error (BadSignatures): Update() can not take parameters."), 1u);
    EXPECT_EQ(log.Count("Script error (BadSignatures): LateUpdate() can not be a coroutine."), 1u);
    EXPECT_EQ(log.Count("Script error (BadSignatures): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored."),
              1u);
    EXPECT_EQ(log.Count("Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored."), 1u);
    EXPECT_EQ(log.Count("Script error: OnTriggerEnter\nThe message must have 0 or 1 parameters.\nThe message will be ignored."), 1u);
    EXPECT_EQ(log.Count("Script error: OnApplicationQuit\nThe message may not have any parameters.\nThe message will be ignored."), 1u);
    // Applies to everything logged so far, so an additional warning or info line would fail here
    // as well.
    for (const LoggedEntry& entry : log.Entries())
        EXPECT_EQ(entry.type, kLogTypeError) << entry.message;
}

// The classes decide whether a method fits, while the names are used only in the report. That is
// why the test can check against Receiver and still expect the text to say RenderTexture. A
// fitting method is returned as it is, a misfit gives null.
TEST_F(ScriptCacheTest, ParameterTypeCheckNamesTheExpectedTypes)
{
    ScriptLogRecorder log;
    ScriptingClassPtr klass = ScriptClass("Receiver");
    ScriptingMethodPtr onTwo = ScriptingClassFindMethod(klass, "OnTwo", -1, 0);
    const ScriptingClassPtr expected[] = {ScriptClass("Receiver"), ScriptClass("Receiver")};
    const char* names[] = {"RenderTexture", "RenderTexture"};
    EXPECT_EQ(CheckMethodParameterTypes(onTwo, klass, expected, names, 2, 0), nullptr);
    EXPECT_EQ(log.Count("Script error(Receiver): OnTwo.\nThe function parameters have to be of type: RenderTexture and RenderTexture.\nThe "
                        "function will be ignored."),
              1u);
    // A parameter count of 1 means that only the first entry of both arrays is looked at.
    ScriptingMethodPtr onAny = ScriptingClassFindMethod(klass, "OnAny", -1, 0);
    EXPECT_EQ(CheckMethodParameterTypes(onAny, klass, expected, names, 1, 0), onAny);
}

// FastMover has an Update of its own, which takes the slot, while its FixedUpdate is the one found
// on BaseMover.
TEST_F(ScriptCacheTest, DerivedMethodsHideBaseOnesAndPrivateBaseMethodsAreFound)
{
    BuiltCache built("FastMover");
    EXPECT_EQ(built.cache->GetMethod(kScriptUpdate), ScriptingClassFindMethod(ScriptClass("FastMover"), "Update", -1, 8));
    EXPECT_EQ(built.cache->GetMethod(kScriptFixedUpdate), ScriptingClassFindMethod(ScriptClass("BaseMover"), "FixedUpdate", -1, 8));
    // Without this check the line above would also pass if both lookups found nothing, since null
    // equals null.
    EXPECT_NE(built.cache->GetMethod(kScriptFixedUpdate), nullptr);
}

TEST_F(ScriptCacheTest, ModulesFillTheirSlotsWithTheirOwnChecker)
{
    // Static, because the checker is passed as a plain callback without captures and so can't
    // reach a local variable. It is set to 0 separately, so that repeated runs in one process
    // start afresh.
    static int s_Checked = 0;
    s_Checked = 0;
    RegisterScriptMessageChecker(
        kScriptFirstModuleSlot,
        [](ScriptingMethodPtr method, ScriptingClassPtr, int32_t) -> ScriptingMethodPtr {
            ++s_Checked;
            return method;
        },
        "Start");
    {
        // A class whose cache no other user holds, so it is built anew.
        BuiltCache built("PlainStart");
        EXPECT_STREQ(NameOf(built.cache->GetMethod(kScriptFirstModuleSlot)), "Start");
        // One build of the table calls the module's checker once for its slot.
        EXPECT_EQ(s_Checked, 1);
    }
    // Empties the module slot again, so that caches built by later tests don't call this test's
    // checker.
    RegisterScriptMessageChecker(kScriptFirstModuleSlot, nullptr, nullptr);
    ScriptLogRecorder log;
    // Slot 3 is not open to modules. The attempt is refused with one log line, and the slot still
    // answers with its own name.
    RegisterScriptMessageChecker(3, nullptr, "Awake");
    EXPECT_EQ(log.Count("Script message slot 3 can not be registered."), 1u);
    EXPECT_STREQ(GetScriptMessageSlot(3).name, "Awake");
}

TEST_F(ScriptCacheTest, ChangeNotificationMaskFollowsTheCollisionMessagesTheClassHas)
{
    ScriptLogRecorder log;
    // The mask is made from the methods that passed the signature checks: 1 for OnCollisionStay
    // plus 2 for OnCollisionExit gives 3. The rejected OnCollisionEnter adds nothing.
    GameBehaviour& behaviour = MakeScript("BadSignatures");
    // OnCollisionStay (1) and OnCollisionExit (2) were kept; OnCollisionEnter was not.
    EXPECT_EQ(behaviour.GetChangeNotificationMask(), 0x3u);
    EXPECT_EQ(MakeScript("Ticker").GetChangeNotificationMask(), 0u);
}

// Follows the counting on the cache itself, without script assets. The first AddRefAndRegister
// puts the cache into the registry, which is why the next GetOrCreate returns the same pointer.
TEST_F(ScriptCacheTest, RegisteredCacheIsSharedByClass)
{
    ScriptingClassPtr klass = ScriptClass("PlainStart");
    GameScriptCache* first = GameScriptCache::GetOrCreate(klass, 0);
    first->AddRefAndRegister();
    GameScriptCache* second = GameScriptCache::GetOrCreate(klass, 0);
    EXPECT_EQ(first, second);
    second->AddRefAndRegister();
    // Two users and the registry.
    EXPECT_EQ(first->GetRefCount(), 3);
    second->Release();
    first->Release();
    // Both users have released, so the registry has let go as well. The pointers first and second
    // must not be used from here on.
    EXPECT_EQ(GetScriptingManagerUntyped()->FindScriptCache(klass), nullptr);
}
}
