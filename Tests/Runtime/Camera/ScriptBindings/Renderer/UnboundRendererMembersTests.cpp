// The sprite renderer's managed members, whose engine side is not in this build:
// each raises the missing-method exception with its lookup name.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"

namespace
{
// Runs the call and returns the exception's message as UTF-8. Exceptions of other types are not
// caught here and fail the test.
template<class Call>
std::string MissingMethodRaisedBy(Call&& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<System::MissingMethodException>& e)
    {
        return e.Get()->GetMessage()->ToUTF8();
    }
    // Contains none of the expected names, so a call that raises nothing fails the search below.
    return "nothing raised";
}
}

TEST(UnboundRendererMembers, EachRaisesTheMissingMethodExceptionWithItsName)
{
    Managed::Ref<VornaEngine::SpriteRenderer> sprite = Managed::New<VornaEngine::SpriteRenderer>();
    // The calls run while this table is being initialised, so the loop only compares texts that
    // are already collected.
    const struct
    {
        std::string raised;
        const char* name;
    } cases[] = {
        {MissingMethodRaisedBy([&] { sprite->GetSpriteProperty(); }), "VornaEngine.SpriteRenderer::GetSprite_INTERNAL()"},
        {MissingMethodRaisedBy([&] { sprite->SetColor(VornaEngine::Color{1, 1, 1, 1}); }),
         "VornaEngine.SpriteRenderer::INTERNAL_set_color(VornaEngine.Color&)"},
    };
    // Looks for the name inside the message, which may have other words around it.
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, c.raised.find(c.name)) << c.raised;
}
