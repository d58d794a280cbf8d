// The dynamic font the text benchmarks print with: DejaVu Sans (installed with fonts-dejavu-core)
// at size 16 over a texture of its own, made in code.
#pragma once

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Text/Font.h"

// Empty when the file cannot be read.
inline std::vector<char> BenchDejaVuBytes()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline Font* MakeBenchDynamicFont(const std::vector<char>& bytes)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    auto* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->m_FontSize = 16;
    font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames = {"DejaVu Sans"};
    font->AwakeFromLoad(kAwakeFromLoadDefault);
    return font;
}
