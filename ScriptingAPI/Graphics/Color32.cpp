/*
 * Converts between float colours and byte colours, and registers the byte colour with the managed
 * runtime. Going to bytes clamps and truncates each channel, while going back divides by 255, so a
 * float colour can lose precision on a round trip: 0.5 becomes 127 and returns as about 0.498.
 */
#include "ScriptingAPI/Graphics/Color32.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
namespace Color32Detail
{
// The clamp comes before the scaling, so 1.7 ends as 255 and -0.2 as 0, and the narrowing cast
// cannot wrap.
uint8_t ChannelToByte(float channel)
{
    // A NaN channel stays NaN through the clamp and converts to 0.
    return static_cast<uint8_t>(Mathf::SaturatingToInteger(Mathf::ClampToUnit(channel) * 255.0f));
}
}

Color32 Color32::FromColor(const Color& c)
{
    using Color32Detail::ChannelToByte;
    return Color32{ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a)};
}

Color Color32::ToColor(const Color32& c)
{
    // The casts make this a float division; 255 gives exactly 1 and 0 gives 0.
    return Color{static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
                 static_cast<float>(c.a) / 255.0f};
}

Managed::Ref<System::String> Color32::FormatComponents() const
{
    // Prints the bytes as whole numbers, for example (255, 127, 0, 255).
    return FormatHelper::FormatBoxed("({0}, {1}, {2}, {3})", {Managed::Box(r), Managed::Box(g), Managed::Box(b), Managed::Box(a)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Color32, "VornaEngine", "Color32", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(r).Public();
    VORNA_FIELD(g).Public();
    VORNA_FIELD(b).Public();
    VORNA_FIELD(a).Public();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
