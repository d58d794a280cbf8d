// Reference remapping: the order and meta flags of reported references, write-back, null
// arrays, destroyed objects and the callbacks of each pass.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

using namespace ScriptFieldTests;
using System::Array;

namespace
{
// Logs each instance ID with the meta flags it came with, in call order, then answers with the
// same ID unless it equals `from`. The log holds the incoming ID, never the substituted one.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override
    {
        calls.emplace_back(instanceID, metaFlags);
        return instanceID == from ? to : instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> calls;
    // With both left at -1 the functor is an identity: even an incoming -1 comes back as -1. Tests
    // that only look at `calls` rely on this.
    int32_t from = -1;
    int32_t to = -1;
};

// An AllFields object that refers to two engine objects along three routes: directly, through a
// nested Leaf and through an array. m_Leaves is left null on purpose, as the write-back test needs
// it. A test that destroys nativeA or nativeC itself must set the pointer to null, or the
// destructor destroys it a second time.
struct Remapped
{
    ScriptingObjectPtr a = nullptr;
    ScriptingObjectPtr c = nullptr;
    Object* nativeA;
    Object* nativeC;
    Managed::Ref<AllFields> object;

    Remapped()
    {
        nativeA = NewTestEngineObject(&a);
        nativeC = NewTestEngineObject(&c);
        object = NewScriptObject<AllFields>();
        object->m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(a);
        object->m_Leaf = NewScriptObject<Leaf>();
        object->m_Leaf->m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(c);
        // Index 1 is never set, so the array holds a null between two live references. That null
        // is still reported, as ID 0.
        object->m_Textures = Array::New(VornaEngine::Texture2D::StaticClass(), 3);
        object->m_Textures->SetRef(0, a);
        object->m_Textures->SetRef(2, c);
    }
    ~Remapped()
    {
        // The managed object is let go before the engine objects its fields refer to.
        object = nullptr;
        if (nativeA != nullptr)
            DestroyTestObject(nativeA);
        if (nativeC != nullptr)
            DestroyTestObject(nativeC);
    }
    // Makes one pass over the object with a fresh transfer, so no state carries over between runs
    // except what the object and the functor hold. Enclosing flags must be pushed before the
    // fields are transferred to reach the reported references; 0 means that nothing is pushed.
    void Run(RecordingFunctor& functor, bool writeBack, uint32_t enclosingFlags = 0)
    {
        ReferenceRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        if (enclosingFlags != 0)
            transfer.PushMetaFlag(enclosingFlags);
        TransferScriptFields(transfer, object.Get(), &AllFields::StaticClass());
    }
};
}

TEST(ScriptFieldRemap, ReportsReferencesInOrderWithTheEnclosingMetaFlags)
{
    Remapped r;
    RecordingFunctor functor;
    // The expected entries carry 0x840: the 0x40 pushed here combined with 0x800, which the field
    // pass adds to each reference.
    r.Run(functor, false, 0x40);
    const int32_t a = r.nativeA->GetInstanceID();
    const int32_t c = r.nativeC->GetInstanceID();
    // m_Texture, the nested leaf's texture, then m_Textures (a, 0, c); the null m_Leaves has no elements.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{a, 0x840}, {c, 0x840}, {a, 0x840}, {0, 0x840}, {c, 0x840}};
    EXPECT_EQ(functor.calls, expected);
}

TEST(ScriptFieldRemap, StoresResultsOnlyInWriteBackMode)
{
    Remapped r;
    RecordingFunctor functor;
    // Maps a to c. The first pass asks the functor and drops its answer, so m_Texture still holds
    // a's wrapper; the second pass stores the answer, and both places that held a now hold c's
    // wrapper.
    functor.from = r.nativeA->GetInstanceID();
    functor.to = r.nativeC->GetInstanceID();
    r.Run(functor, false);
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(r.object->m_Texture.Get()), r.a);
    EXPECT_EQ(r.object->m_Leaves.Get(), nullptr);
    r.Run(functor, true);
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(r.object->m_Texture.Get()), r.c);
    EXPECT_EQ(r.object->m_Textures->GetRef(0), r.c);
    // A null array becomes an empty one on write-back.
    ASSERT_NE(r.object->m_Leaves.Get(), nullptr);
    EXPECT_EQ(r.object->m_Leaves->GetLength(), 0);
}

TEST(ScriptFieldRemap, DestroyedReferencesBecomeNullInEveryPass)
{
    // A pass without write-back also has to clear the dead references, so the object can change
    // even when remapped IDs are not stored.
    for (bool writeBack : {false, true})
    {
        Remapped r;
        // The Leaf and array element 2 still point to c's wrapper after its engine object is gone,
        // which is the state under test. The reference to a stays alive and must survive the pass.
        DestroyTestObject(r.nativeC);
        r.nativeC = nullptr;
        RecordingFunctor functor;
        r.Run(functor, writeBack);
        EXPECT_EQ(r.object->m_Leaf->m_Texture.Get(), nullptr);
        EXPECT_EQ(r.object->m_Textures->GetRef(2), nullptr);
        EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(r.object->m_Texture.Get()), r.a);
        r.object = nullptr;
        DestroyTestObject(r.nativeA);
        r.nativeA = nullptr;
    }
}

TEST(ScriptFieldRemap, CallbacksRunBeforeEveryPassAndAfterWriteBackPassesOnly)
{
    Remapped r;
    RecordingFunctor functor;
    // The counters are static and other tests raise them too, so the checks compare differences
    // and not absolute values.
    const int before = AllFields::s_Before;
    const int after = AllFields::s_After;
    r.Run(functor, false);
    EXPECT_EQ(AllFields::s_Before, before + 1);
    EXPECT_EQ(AllFields::s_After, after);
    r.Run(functor, true);
    EXPECT_EQ(AllFields::s_Before, before + 2);
    EXPECT_EQ(AllFields::s_After, after + 1);
}

TEST(ScriptFieldRemap, NullElementsOfNestedClassArraysAreCreatedAndVisited)
{
    Remapped r;
    r.object->m_Leaves = Array::New(Leaf::StaticClass(), 2);
    Managed::Ref<Leaf> first = NewScriptObject<Leaf>();
    first->m_Texture = reinterpret_cast<VornaEngine::Texture2D*>(r.c);
    r.object->m_Leaves->SetRef(0, first.Get());
    RecordingFunctor functor;
    // Without write-back the pass still fills the null element 1, while element 0 keeps its
    // identity.
    r.Run(functor, false);
    ASSERT_EQ(r.object->m_Leaves->GetLength(), 2);
    EXPECT_EQ(r.object->m_Leaves->GetRef(0), first.Get());
    ASSERT_NE(r.object->m_Leaves->GetRef(1), nullptr);
    // The 5 is set by Leaf::Construct, so the new element was built by its constructor and not
    // merely zeroed.
    EXPECT_EQ(static_cast<Leaf*>(r.object->m_Leaves->GetRef(1))->m_Value, 5);
    // m_Texture, the nested leaf's, both elements' (c, then 0), then the three of m_Textures.
    ASSERT_EQ(functor.calls.size(), 7u);
    // Calls 0 and 1 are m_Texture and the nested leaf. Call 2 is the texture of `first`, and call
    // 3 that of the created element, whose reference is null and so gives ID 0.
    EXPECT_EQ(functor.calls[2].first, r.nativeC->GetInstanceID());
    EXPECT_EQ(functor.calls[3].first, 0);
}
