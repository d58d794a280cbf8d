// A material's saved properties in memory (three maps ordered by property id) and their stored
// form: each map written in name order, keys as property-name text ("FastPropertyName").
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineString.h"

// Names the texture class for stored references without reaching the graphics module.
struct MaterialTextureClass
{
    static constexpr const char* kClassName = "Texture";
    static constexpr int32_t kClassID = 27;
};
using MaterialTextureRef = PPtr<MaterialTextureClass>;

struct MaterialColor
{
    // The order is relied on: Material::SetFloatArrayElement counts from r, so component 2 lands
    // on b and component 3 on a.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    static const char* GetTypeString() { return "ColorRGBA"; }
    Vector4f ToVector() const { return Vector4f(r, g, b, a); }
    static MaterialColor FromVector(const Vector4f& v) { return MaterialColor{v.x, v.y, v.z, v.w}; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
    bool operator==(const MaterialColor&) const = default;
};

struct MaterialVector2
{
    float x = 0.0f, y = 0.0f;
    static const char* GetTypeString() { return "Vector2f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
    bool operator==(const MaterialVector2&) const = default;
};

// A new entry starts as the identity transform, scale (1, 1) and offset (0, 0), which is also what
// Material::GetTextureScaleAndOffset answers for a property it can't find.
struct MaterialTexEnv
{
    MaterialTextureRef texture;
    MaterialVector2 scale{1.0f, 1.0f};
    MaterialVector2 offset{0.0f, 0.0f};
    static const char* GetTypeString() { return "VornaTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "m_Texture");
        transfer.Transfer(scale, "m_Scale");
        transfer.Transfer(offset, "m_Offset");
    }
};

// A property id stored as its name text. `read` tells a converting read's entries without a
// "name" field.
struct FastPropertyName
{
    // Stays -1 when a read finds no name. TransferMap tests `read` before it uses the id.
    int32_t id = -1;
    bool read = false;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Ids become text on the way out and text becomes an id on the way in, so the stored form
        // holds no numeric ids.
        core::string name;
        if (!transfer.IsReading())
            name = ShaderPropertyName::GetName(id);
        transfer.Transfer(name, "name");
        if (transfer.IsReading())
        {
            // Asked right after the name's transfer, before another field can take its place as
            // the last one.
            read = DidReadLastField(transfer);
            if (read)
                ShaderPropertyName::Init(&id, name.c_str());
        }
    }
};

// The stored sequence of one map: declared as "map", moved as (name, value) pairs.
template<class V>
struct StoredPropertyEntries : std::vector<std::pair<FastPropertyName, V>>
{
};

// Gives the vector the stored type name of a map while it is still walked as a sequence. That
// keeps the order TransferMap chose and lets repeated keys arrive on a read, where TransferMap
// settles them.
template<class V>
struct ContainerTraits<StoredPropertyEntries<V>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    using Element = std::pair<FastPropertyName, V>;
    static const char* TypeName() { return "map"; }
};

// The values that are serialized with the material. The setters in Material change an entry here
// only when its id is already present; a value set under another id goes to the built sheet alone.
struct MaterialSavedProperties
{
    std::map<int32_t, MaterialTexEnv> texEnvs;
    std::map<int32_t, float> floats;
    std::map<int32_t, MaterialColor> colors;

    static const char* GetTypeString() { return "VornaPropertySheet"; }

    void Clear()
    {
        texEnvs.clear();
        floats.clear();
        colors.clear();
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferMap(transfer, texEnvs, "m_TexEnvs");
        TransferMap(transfer, floats, "m_Floats");
        TransferMap(transfer, colors, "m_Colors");
    }

private:
    // Moves one map through a temporary vector. Writing fills and sorts the vector, reading
    // rebuilds the map from it, and remapping fills it, lets the transfer change the references
    // and copies those back.
    template<class TransferFunction, class V>
    static void TransferMap(TransferFunction& transfer, std::map<int32_t, V>& map, const char* name)
    {
        StoredPropertyEntries<V> entries;
        if (!transfer.IsReading())
        {
            for (const auto& entry : map)
                entries.emplace_back(FastPropertyName{entry.first, true}, entry.second);
            // Remapping visits the references in id order; the file holds name order.
            if (transfer.IsWriting())
                std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                // Compares bytes, so upper case sorts ahead of lower case: "_ZWrite" comes before
                // "_alpha". The written order thus follows from the names alone and not from the
                // ids they have in this process.
                return std::strcmp(ShaderPropertyName::GetName(a.first.id), ShaderPropertyName::GetName(b.first.id)) < 0;
            });
        }
        transfer.Transfer(entries, name);
        if (transfer.IsReading())
        {
            // The first entry read of a name wins; one without a name takes the key before it.
            map.clear();
            // A nameless entry at the very start has no key before it and is filed under -1.
            int32_t previous = -1;
            for (auto& entry : entries)
            {
                const int32_t key = entry.first.read ? entry.first.id : previous;
                // emplace leaves a key that is already there alone. Reading "_A" = 1, a nameless
                // 2, then "_B" = 3 gives _A = 1 and _B = 3: the nameless entry takes the key of
                // _A, which is already filled, and its value is dropped.
                map.emplace(key, entry.second);
                previous = key;
            }
        }
        else if (transfer.IsRemapPPtrTransfer())
        {
            // The transfer changed the copies in the vector, so without this step the map would
            // keep its old references.
            RemapReferences(entries, map);
        }
    }

    // Copies back just the texture reference; scale and offset are not touched. The entries were
    // made from this same map, so the lookup by id finds an existing entry and adds none.
    template<class V>
    static void RemapReferences(StoredPropertyEntries<V>& entries, std::map<int32_t, V>& map)
    {
        // Decided at compile time, because floats and colors have no texture member and the branch
        // would not compile for them.
        if constexpr (std::is_same_v<V, MaterialTexEnv>)
        {
            for (auto& entry : entries)
                map[entry.first.id].texture = entry.second.texture;
        }
        else
        {
            (void)entries;
            (void)map;
        }
    }
};
