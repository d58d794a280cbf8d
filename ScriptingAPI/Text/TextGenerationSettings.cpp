#include "ScriptingAPI/Text/TextGenerationSettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
namespace textgenerationsettings
{
bool NearlyEqualVectors(const Vector2& a, const Vector2& b)
{
    return Mathf::NearlyEqual(a.x, b.x) && Mathf::NearlyEqual(a.y, b.y);
}
}

bool TextGenerationSettings::EqualsSettings(const TextGenerationSettings& other) const
{
    using textgenerationsettings::NearlyEqualVectors;
    return Mathf::NearlyEqual(color.r, other.color.r) && Mathf::NearlyEqual(color.g, other.color.g) &&
           Mathf::NearlyEqual(color.b, other.color.b) && Mathf::NearlyEqual(color.a, other.color.a) && fontSize == other.fontSize &&
           bestFitMinSize == other.bestFitMinSize && bestFitMaxSize == other.bestFitMaxSize && fontStyle == other.fontStyle &&
           anchor == other.anchor && verticalOverflowMode == other.verticalOverflowMode &&
           horizontalOverflowMode == other.horizontalOverflowMode && richText == other.richText &&
           alignToGeometry == other.alignToGeometry && bestFit == other.bestFit && computeBounds == other.computeBounds &&
           Mathf::NearlyEqual(scaleFactor, other.scaleFactor) && Mathf::NearlyEqual(lineSpacing, other.lineSpacing) &&
           NearlyEqualVectors(extents, other.extents) && NearlyEqualVectors(pivot, other.pivot) &&
           Object::OperatorEquals(font.Get(), other.font.Get());
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::TextGenerationSettings, "VornaEngine", "TextGenerationSettings", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(font).Public();
    VORNA_FIELD(color).Public();
    VORNA_FIELD(fontSize).Public();
    VORNA_FIELD(lineSpacing).Public();
    VORNA_FIELD(richText).Public();
    VORNA_FIELD(scaleFactor).Public();
    VORNA_FIELD(fontStyle).Public();
    VORNA_FIELD(anchor).Public();
    VORNA_FIELD(alignToGeometry).Public();
    VORNA_FIELD(bestFit).Public();
    VORNA_FIELD(bestFitMinSize).Public();
    VORNA_FIELD(bestFitMaxSize).Public();
    VORNA_FIELD(computeBounds).Public();
    VORNA_FIELD(verticalOverflowMode).Public();
    VORNA_FIELD(horizontalOverflowMode).Public();
    VORNA_FIELD(extents).Public();
    VORNA_FIELD(pivot).Public();
    VORNA_FIELD(generateOutsideExtents).Public();
    VORNA_METHOD(EqualsSettings);
VORNA_CLASS_END
