/*
 * Formats and compares the four-word hash and describes it to the managed runtime. Formatting
 * hands the words to the engine through an internal call, while equality is decided here: the
 * boxed comparison checks the class first and then uses the same word-by-word test as the
 * operator.
 */
#include "ScriptingAPI/Core/Hash128.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<System::String> Hash128::Internal_Hash128ToString(uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3)
{
    static Managed::InternalCall<System::String*(uint32_t, uint32_t, uint32_t, uint32_t)> s_Call(
        "VornaEngine.Hash128::Internal_Hash128ToString(System.UInt32,System.UInt32,System.UInt32,System.UInt32)");
    return s_Call(d0, d1, d2, d3);
}

Managed::Ref<System::String> Hash128::FormatDigits() const
{
    return Internal_Hash128ToString(word0, word1, word2, word3);
}

bool Hash128::OperatorEquals(const Hash128& a, const Hash128& b)
{
    return a.word0 == b.word0 && a.word1 == b.word1 && a.word2 == b.word2 && a.word3 == b.word3;
}

bool Hash128::EqualsObject(System::Object* other) const
{
    // Null and boxes of any other class are turned away before unboxing, so their contents are
    // never read as four words.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Hash128>::Get())
        return false;
    return OperatorEquals(*this, Managed::UnboxAs<Hash128>(other));
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Hash128, "VornaEngine", "Hash128", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(word0).Public();
    VORNA_FIELD(word1).Public();
    VORNA_FIELD(word2).Public();
    VORNA_FIELD(word3).Public();
    VORNA_METHOD(Construct);
    VORNA_METHOD(Internal_Hash128ToString);
    VORNA_METHOD(OperatorEquals);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    // Must stay in step with Equals: equal words give an equal XOR. The reverse does not hold, as
    // words 1, 2, 0, 0 and 2, 1, 0, 0 both hash to 3 yet compare unequal.
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatDigits).Override();
VORNA_CLASS_END
