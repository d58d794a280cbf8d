// Volume textures made and filled by scripts: the bound object, the allocator's refusal, and
// the readable check after an Apply that lets the CPU copy go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Texture3D.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using Managed::Ref;

// Returns the text of a VornaException, or "nothing raised" when the call completes. Other
// exception types pass through to the test framework.
std::string VolumeMessageRaisedBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<VornaEngine::VornaException>& e)
    {
        return e.Get()->GetMessage()->ToUTF8();
    }
    return "nothing raised";
}

// Only allocates the managed object; the native volume appears when Construct succeeds.
Ref<VornaEngine::Texture3D> UnboundVolume()
{
    return Ref<VornaEngine::Texture3D>(static_cast<VornaEngine::Texture3D*>(ScriptingObjectNew(&VornaEngine::Texture3D::StaticClass())));
}

TEST(Texture3DBindingsTest, AVolumeIsMadeFilledAndClosedForScripts)
{
    // Declared first and therefore torn down last, after the references below have gone.
    ScopedShaderTestDevice device;
    LogCapture log;
    Ref<VornaEngine::Texture3D> volume = UnboundVolume();
    volume->Construct(2, 2, 2, 5, false);
    Texture3D* native = static_cast<Texture3D*>(static_cast<Object*>(volume->GetCachedPtr()));
    // Stops the test here on failure, since the rest uses the pointer directly.
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(volume.Get(), native->GetCachedScriptingObject());
    EXPECT_EQ(2, native->GetSliceCount());

    // One colour per texel: 2 x 2 x 2 = 8.
    Ref<System::Array> colors = System::Array::New(Managed::ClassOf<VornaEngine::Color>::Get(), 8);
    for (int32_t i = 0; i < 8; ++i)
        colors->At<VornaEngine::Color>(i) = VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    volume->SetPixelsDefault(colors.Get());
    // Looks straight into the CPU copy, where 1.0 is stored as 255. The write is visible there
    // before any Apply.
    EXPECT_EQ(255, native->GetPixelMemory()[1]);
    // Passing true as the second argument drops the CPU copy after the upload, which is why the
    // next calls are refused.
    volume->Apply(false, true);
    EXPECT_FALSE(native->IsReadable());
    const std::string text =
        "Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in "
        "the Texture Import Settings.";
    EXPECT_EQ(text, VolumeMessageRaisedBy([&] { volume->SetPixelsDefault(colors.Get()); }));
    EXPECT_EQ(text, VolumeMessageRaisedBy([&] { volume->ApplyDefault(); }));
    // There is no fixture to do this, so the native volume is destroyed by hand.
    DestroySingleObject(native);

    // Not a power of two: the allocator says why, the constructor throws and nothing is bound.
    Ref<VornaEngine::Texture3D> refused = UnboundVolume();
    // Remembers the count so that the check below only accepts a message logged by this refusal.
    const size_t logged = log.messages.size();
    EXPECT_EQ("Failed to create texture because of invalid parameters.", VolumeMessageRaisedBy([&] { refused->Construct(3, 2, 2, 5, false); }));
    EXPECT_GT(log.messages.size(), logged);
    // With nothing bound, there is no second native volume to destroy.
    EXPECT_EQ(nullptr, refused->GetCachedPtr());
}
}
