/*
 * Holds the colour operations that need the math and formatting helpers, and describes the struct
 * to the managed runtime under the names scripts use. The operations return new values and leave
 * their operands alone. A script's call to Equals, GetHashCode or ToString on a colour is routed
 * by the registration at the end to the C++ method bound there.
 */
#include "ScriptingAPI/Graphics/Color.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
Color Color::LerpClamped(const Color& x, const Color& y, float t)
{
    // Clamping t keeps the result between the two colours: from r 0.2 to r 0.6, t 0.25 gives 0.3
    // and t 1.5 gives 0.6.
    const float u = Mathf::ClampToUnit(t);
    return Color{x.r + (y.r - x.r) * u, x.g + (y.g - x.g) * u, x.b + (y.b - x.b) * u, x.a + (y.a - x.a) * u};
}

float Color::GetMaxComponent() const
{
    // Alpha is left out: (0.2, 0.7, 0.4, 1) gives 0.7.
    return Mathf::MaxFloat(Mathf::MaxFloat(r, g), b);
}

Color Color::ToLinearSpace() const
{
    // Alpha is copied unconverted, since it carries no gamma curve.
    return Color{Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::ToGammaSpace() const
{
    return Color{Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

bool Color::EqualsObject(System::Object* other) const
{
    // The exact class test has to precede the unboxing; null or a boxed Color32 is simply unequal.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Color>::Get())
        return false;
    const Color& c = Managed::UnboxAs<Color>(other);
    // Goes through FloatEqualsObject instead of the tolerant operator, so two colours that are ==
    // may still differ here.
    return FloatEqualsObject(r, c.r) && FloatEqualsObject(g, c.g) && FloatEqualsObject(b, c.b) && FloatEqualsObject(a, c.a);
}

Managed::Ref<System::String> Color::FormatComponents() const
{
    return FormatHelper::FormatBoxed("({0:F3}, {1:F3}, {2:F3}, {3:F3})",
                                     {Managed::Box(r), Managed::Box(g), Managed::Box(b), Managed::Box(a)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Color, "VornaEngine", "Color", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(r).Public();
    VORNA_FIELD(g).Public();
    VORNA_FIELD(b).Public();
    VORNA_FIELD(a).Public();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
