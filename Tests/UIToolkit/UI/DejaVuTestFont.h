// A dynamic engine font over DejaVu Sans (installed with fonts-dejavu-core) at size 16, with its
// texture, made in code for the tests that print with a real dynamic font.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Text/Font.h"

struct DejaVuTestFont
{
    static constexpr const char* kFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // False (with a test failure) when the font file cannot be read.
    bool Make()
    {
        std::ifstream file(kFile, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(bytes.empty()) << kFile;
        if (bytes.empty())
            return false;
        texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        native = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        native->Reset();
        native->m_ConvertCase = Font::kDynamicConvertCase;
        native->m_FontSize = 16;
        native->m_Texture = PPtr<Texture>(texture->GetInstanceID());
        native->m_FontData.assign(bytes.begin(), bytes.end());
        native->m_FontNames = {"DejaVu Sans"};
        native->AwakeFromLoad(kAwakeFromLoadDefault);
        font = Managed::Ref<VornaEngine::Font>(static_cast<VornaEngine::Font*>(GetOrCreateScriptingWrapper(native)));
        return true;
    }
    void Destroy()
    {
        font = nullptr;
        if (native != nullptr)
            DestroySingleObject(native);
        if (texture != nullptr)
            DestroySingleObject(texture);
        native = nullptr;
        texture = nullptr;
    }

    Texture2D* texture = nullptr;
    Font* native = nullptr;
    Managed::Ref<VornaEngine::Font> font;
};
