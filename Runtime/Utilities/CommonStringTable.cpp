/*
 * Keeps the shared texts in one constant block and builds a hash table over them that maps an
 * equal text to its copy in the block. A registrar at namespace scope is given a create and a
 * destroy function, and the table exists only between those two calls. The block itself, and the
 * functions that work on it alone, need no table. Table entries point into the block and own no
 * text.
 */
#include "Runtime/Utilities/CommonStringTable.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
// A text is identified by its offset here, so adding, removing or resizing one moves those behind
// it: AABB is at 0, AnimationClip at 5, AnimationCurve at 19. The literal's implicit final zero
// follows the last written one and so forms an empty text at offset 1042.
const char kCommonStringBlock[] =
    "AABB\0" "AnimationClip\0" "AnimationCurve\0" "AnimationState\0" "Array\0" "Base\0" "BitField\0"
    "bitset\0" "bool\0" "char\0" "ColorRGBA\0" "Component\0" "data\0" "deque\0" "double\0" "dynamic_array\0"
    "FastPropertyName\0" "first\0" "float\0" "Font\0" "GameObject\0" "Generic Type\0" "GradientNEW\0"
    "GUID\0" "GUIStyle\0" "int\0" "list\0" "long long\0" "map\0" "Matrix4x4f\0" "MdFour\0" "GameBehaviour\0"
    "GameScript\0" "m_ByteSize\0" "m_Curve\0" "m_EditorClassIdentifier\0" "m_EditorHideFlags\0" "m_Enabled\0"
    "m_ExtensionPtr\0" "m_GameObject\0" "m_Index\0" "m_IsArray\0" "m_IsStatic\0" "m_MetaFlag\0" "m_Name\0"
    "m_ObjectHideFlags\0" "m_PrefabInternal\0" "m_PrefabParentObject\0" "m_Script\0" "m_StaticEditorFlags\0"
    "m_Type\0" "m_Version\0" "Object\0" "pair\0" "PPtr<Component>\0" "PPtr<GameObject>\0" "PPtr<Material>\0"
    "PPtr<GameBehaviour>\0" "PPtr<GameScript>\0" "PPtr<Object>\0" "PPtr<Prefab>\0" "PPtr<Sprite>\0"
    "PPtr<TextAsset>\0" "PPtr<Texture>\0" "PPtr<Texture2D>\0" "PPtr<Transform>\0" "Prefab\0" "Quaternionf\0"
    "Rectf\0" "RectInt\0" "RectOffset\0" "second\0" "set\0" "short\0" "size\0" "SInt16\0" "SInt32\0"
    "SInt64\0" "SInt8\0" "staticvector\0" "string\0" "TextAsset\0" "TextMesh\0" "Texture\0" "Texture2D\0"
    "Transform\0" "TypelessData\0" "UInt16\0" "UInt32\0" "UInt64\0" "UInt8\0" "unsigned int\0"
    "unsigned long long\0" "unsigned short\0" "vector\0" "Vector2f\0" "Vector3f\0" "Vector4f\0"
    "m_ScriptingClassIdentifier\0";
static_assert(sizeof(kCommonStringBlock) == kCommonStringBlockSize, "the common-string block is 1,043 bytes");

CommonStringTable* s_Table = nullptr;

void CreateCommonStringTable(void*)
{
    if (s_Table == nullptr)
        s_Table = VORNA_NEW(CommonStringTable, kMemString)();
}

void DestroyCommonStringTable(void*)
{
    VORNA_DELETE(s_Table, kMemString);
    // Reset so that GetCommonStringTable reports null from here on and a later create call builds
    // a new table.
    s_Table = nullptr;
}

InitCleanupPairRegistrar s_Registrar(&CreateCommonStringTable, &DestroyCommonStringTable, 0);
}

const char* GetCommonStringBlock() { return kCommonStringBlock; }

bool IsCommonString(const char* text)
{
    // Compared as integers, because ordering pointers into different objects has no specified
    // result. Null fails the test; a pointer into the middle of a text passes.
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    const uintptr_t start = reinterpret_cast<uintptr_t>(kCommonStringBlock);
    return address >= start && address < start + kCommonStringBlockSize;
}

const char* GetCommonStringAtOffset(uint32_t offset)
{
    if (offset >= kCommonStringBlockSize)
        return nullptr;
    // A text starts at 0 or right after a zero byte: offset 5 follows the zero that ends AABB and
    // is accepted, while 6 follows a letter and gives null.
    if (offset != 0 && kCommonStringBlock[offset - 1] != '\0')
        return nullptr;
    return kCommonStringBlock + offset;
}

int32_t GetCommonStringOffset(const char* text)
{
    const CommonStringTable* table = GetCommonStringTable();
    // Without a table the result is -1 even for a text that lies in the block; a null text gives
    // -1 as well.
    const char* common = table != nullptr ? table->Lookup(text) : nullptr;
    if (common == nullptr)
        return -1;
    return static_cast<int32_t>(common - kCommonStringBlock);
}

CommonStringTable* GetCommonStringTable() { return s_Table; }

uint32_t CommonStringTable::Hash(const char* text)
{
    uint32_t h = 0;
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p)
    {
        const uint32_t x = h * 16 + static_cast<uint32_t>(static_cast<int32_t>(*p));
        // Folds the top four bits into bits 4 to 7 and clears them, so h stays below 2^28 and the
        // next multiplication by 16 loses no bits. For example "int" runs through 105, 1790 and
        // 28756, which selects bucket 28756 % 19 = 9.
        h = x ^ ((x >> 28) * 0x10000010u);
    }
    return h;
}

CommonStringTable::CommonStringTable()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.set_memory_label(kMemString);
    // The last pass stands on the empty text at 1042, and its step of 0 + 1 reaches the end at
    // 1043.
    for (const char* text = kCommonStringBlock; text < kCommonStringBlock + kCommonStringBlockSize;
         text += std::strlen(text) + 1)
    {
        const uint32_t hash = Hash(text);
        m_Buckets[hash % kCommonStringBucketCount].push_back(Entry { hash, text });
    }
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.shrink_to_fit();
}

const char* CommonStringTable::Lookup(const char* text) const
{
    if (text == nullptr || IsCommonString(text))
        return text;
    const uint32_t hash = Hash(text);
    for (const Entry& entry : m_Buckets[hash % kCommonStringBucketCount])
    {
        // Different texts can share a hash, so strcmp decides; comparing the stored hash first
        // skips most other texts in the bucket.
        if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}
