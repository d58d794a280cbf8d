// The text module: its entry in the engine's module arrays and the ITextRendering the
// immediate-mode GUI and engine shutdown reach text services through.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

namespace TextRendering
{
class TextRenderingModule : public ITextRendering
{
public:
    TextMeshGenerator* GetTextGenerator(const TextGeneratorRequest& request) override;
    Vector2f GetCursorPosition(TextMeshGenerator& generator, const Rectf& rect, int32_t index) override;
    int32_t GetCursorIndexAtPosition(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& position) override;
    void FlushTextGeneratorCache() override;
    int32_t GetCharacterCountThatFits(TextRenderingPrivate::Font& font, const uint16_t* text, int32_t length, int32_t size,
                                      int32_t style, float width) override;
};
}

// Puts the module's before-initialise, create-interface and clean-up callbacks into the
// engine's module arrays (once).
void RegisterTextRenderingModule();
// The create-interface and clean-up callbacks (exposed for tests).
void InitializeTextRenderingModule();
void CleanupTextRenderingModule();
