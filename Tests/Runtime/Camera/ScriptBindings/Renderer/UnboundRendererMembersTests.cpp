// The sprite, line and trail renderers' managed members, whose engine side is not in this build:
// each raises the missing-method exception with its lookup name.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/LineRenderer.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "ScriptingAPI/Graphics/TrailRenderer.h"

namespace
{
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
    return "nothing raised";
}
}

TEST(UnboundRendererMembers, EachRaisesTheMissingMethodExceptionWithItsName)
{
    Managed::Ref<VornaEngine::SpriteRenderer> sprite = Managed::New<VornaEngine::SpriteRenderer>();
    Managed::Ref<VornaEngine::LineRenderer> line = Managed::New<VornaEngine::LineRenderer>();
    Managed::Ref<VornaEngine::TrailRenderer> trail = Managed::New<VornaEngine::TrailRenderer>();
    const struct
    {
        std::string raised;
        const char* name;
    } cases[] = {
        {MissingMethodRaisedBy([&] { sprite->GetSpriteProperty(); }), "VornaEngine.SpriteRenderer::GetSprite_INTERNAL()"},
        {MissingMethodRaisedBy([&] { sprite->SetColor(VornaEngine::Color{1, 1, 1, 1}); }),
         "VornaEngine.SpriteRenderer::INTERNAL_set_color(VornaEngine.Color&)"},
        {MissingMethodRaisedBy([&] { line->SetWidth(1.0f, 2.0f); }),
         "VornaEngine.LineRenderer::INTERNAL_CALL_SetWidth(VornaEngine.LineRenderer,System.Single,System.Single)"},
        {MissingMethodRaisedBy([&] { trail->SetTime(3.0f); }), "VornaEngine.TrailRenderer::set_time(System.Single)"},
    };
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, c.raised.find(c.name)) << c.raised;
}
