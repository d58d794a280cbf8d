// The stored part of an immediate-mode GUI style: what a style asset or a script's style field
// holds. The GUI's style class adds drawing and measuring on top; script-field serialization
// moves this record between the stream and a managed style's engine record.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptSerialization/RectOffset.h"
#include "Runtime/ScriptSerialization/SerializationCommand.h"
#include "Runtime/Utilities/EngineString.h"

// Name the classes a style refers to in stored reference types; the style keeps only their IDs
// and never dereferences through these.
struct GUIStyleBackgroundClass
{
    static constexpr const char* kClassName = "Texture2D";
};
struct GUIStyleFontClass
{
    static constexpr const char* kClassName = "Font";
};

struct GUIStyleState
{
    // Instance ID of a texture; 0 = none.
    int32_t background = 0;
    ColorRGBAf textColor = ColorRGBAf(0, 0, 0, 1);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        PPtr<GUIStyleBackgroundClass> texture(background);
        transfer.Transfer(texture, "m_Background");
        background = texture.GetInstanceID();
        transfer.Transfer(textColor, "m_TextColor");
    }
};

enum GUIImagePosition : int32_t
{
    kGUIImageLeft = 0,
    kGUIImageAbove = 1,
    kGUIImageOnly = 2,
    kGUITextOnly = 3,
};

struct GUIStyleData
{
    core::string m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    int32_t m_Font = 0;
    int32_t m_Alignment = 0;
    uint8_t m_WordWrap = 0;
    uint8_t m_RichText = 1;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = kGUIImageLeft;
    Vector2f m_ContentOffset;
    // Set while drawing clipped content; not stored.
    Vector2f m_ClipOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    uint8_t m_StretchWidth = 1;
    uint8_t m_StretchHeight = 0;

    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Normal, "m_Normal");
        transfer.Transfer(m_Hover, "m_Hover");
        transfer.Transfer(m_Active, "m_Active");
        transfer.Transfer(m_Focused, "m_Focused");
        transfer.Transfer(m_OnNormal, "m_OnNormal");
        transfer.Transfer(m_OnHover, "m_OnHover");
        transfer.Transfer(m_OnActive, "m_OnActive");
        transfer.Transfer(m_OnFocused, "m_OnFocused");
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_Margin, "m_Margin");
        transfer.Transfer(m_Padding, "m_Padding");
        transfer.Transfer(m_Overflow, "m_Overflow");
        PPtr<GUIStyleFontClass> font(m_Font);
        transfer.Transfer(font, "m_Font");
        m_Font = font.GetInstanceID();
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        TransferFlag(transfer, m_WordWrap, "m_WordWrap");
        TransferFlag(transfer, m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_TextClipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(m_ContentOffset, "m_ContentOffset", kScriptFieldVectorNodeMetaFlag);
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        TransferFlag(transfer, m_StretchWidth, "m_StretchWidth");
        TransferFlag(transfer, m_StretchHeight, "m_StretchHeight");
        transfer.Align();
    }

private:
    // The flags are bytes in memory and "bool" in the stream.
    template<class TransferFunction>
    static void TransferFlag(TransferFunction& transfer, uint8_t& flag, const char* name)
    {
        bool value = flag != 0;
        transfer.Transfer(value, name);
        flag = value ? 1 : 0;
    }
};
