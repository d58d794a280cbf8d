/*
 * Checks how transforms and game objects serialise: the field order with its meta flags, the exact
 * byte layout, the links after reading back, and the generated type tree. Different visitors are
 * driven over an object's fields: FieldRecorder notes names, the binary transfers write and read
 * bytes, and TypeTreeBuildTransfer builds nodes. Write and Read start at TransferRoot with a
 * Transform, while WriteObject and ReadObject go through TransferWrite and TransferRead of an
 * Object. Loaded objects refer to the originals' neighbours, so they are deleted singly before the
 * original tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "TransformTestSupport.h"

namespace
{
// Records each visited field with its meta flags (one level deep, as a field list names them).
class FieldRecorder
{
public:
    explicit FieldRecorder(uint32_t flags = 0) : m_Flags(flags) {}

    // Accepts any field type without descending into it, so m_LocalRotation is listed but its x to
    // w are not.
    template<class T>
    void Transfer(T&, const char* name, uint32_t metaFlags = 0)
    {
        m_Fields.push_back(name);
        m_MetaFlags[name] = metaFlags;
    }
    void Align() {}
    // Answers as a writing transfer, so the transform takes the path it takes for output.
    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    bool IsReadingPPtr() const { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetVersion(int32_t) {}

    std::vector<std::string> m_Fields;
    std::map<std::string, uint32_t> m_MetaFlags;

private:
    uint32_t m_Flags;
};

std::vector<uint8_t> Write(Transform& transform)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(transform, Transform::kClassName);
    // Has to come before the copy, since the cached writer may still hold bytes back until it
    // completes.
    transfer.GetWriter().CompleteWriting();
    // The temporary buffer is released on return, so the caller gets its own copy.
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

void Read(Transform& transform, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.TransferRoot(transform, Transform::kClassName);
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // memcpy reads at any alignment; the caller has to keep offset + 4 within bytes.
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}
}

TEST(TransformTransfer, FieldOrderAndMetaFlags)
{
    Transform& transform = MakeTransform("t");
    FieldRecorder all;
    transform.Transfer(all);
    EXPECT_EQ(all.m_Fields, (std::vector<std::string>{"m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale", "m_Children", "m_Father"}));
    // operator[] gives 0 for a name that was not visited, so a missing field fails here too.
    EXPECT_EQ(all.m_MetaFlags["m_LocalRotation"], 0x200800u);
    EXPECT_EQ(all.m_MetaFlags["m_LocalPosition"], 0x200800u);
    EXPECT_EQ(all.m_MetaFlags["m_LocalScale"], 0x200800u);
    EXPECT_EQ(all.m_MetaFlags["m_Children"], 0x10041u);
    EXPECT_EQ(all.m_MetaFlags["m_Father"], 0x10001u);

    // With 0x4000 in the flags the transform lists its three local values only and leaves out the
    // game object, the children and the father.
    FieldRecorder copy(0x4000);
    transform.Transfer(copy);
    EXPECT_EQ(copy.m_Fields, (std::vector<std::string>{"m_LocalRotation", "m_LocalPosition", "m_LocalScale"}));
    DestroyTree(transform);
}

TEST(TransformTransfer, WritesTheLiveValuesAndReadsTheLinksBack)
{
    Transform& parent = MakeTransform("parent");
    Transform& transform = MakeTransform("t", &parent);
    Transform& child = MakeTransform("child", &transform);
    transform.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(4, 5, 6));
    // Read back rather than repeated as a literal, because the comparisons below are exact and the
    // setter may change the last bits.
    const Quaternionf rotation = transform.GetLocalRotation();

    const std::vector<uint8_t> bytes = Write(transform);
    EXPECT_EQ(transform.GetSerializedLocalPosition(), Vector3f(1, 2, 3));
    // m_GameObject (12 bytes), then rotation, position and scale as ten floats.
    ASSERT_GE(bytes.size(), 12u + 40u + 4u + 12u + 12u);
    // Rotation y is the second float, at 16; position x follows four rotation floats, at 28; scale
    // x follows seven floats, at 40.
    EXPECT_EQ(FloatAt(bytes, 12 + 4), rotation.y);
    EXPECT_EQ(FloatAt(bytes, 12 + 16), 1.0f);
    EXPECT_EQ(FloatAt(bytes, 12 + 28), 4.0f);
    int32_t count;
    // 12 + 40 = 52 is where the child count starts, followed by one 12-byte child and the 12-byte
    // father: 80 bytes without padding.
    std::memcpy(&count, bytes.data() + 52, sizeof(count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(bytes.size(), 12u + 40u + 4u + 12u + 12u);

    auto* loaded = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Read(*loaded, bytes);
    EXPECT_EQ(loaded->GetSerializedLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(loaded->GetSerializedLocalScale(), Vector3f(4, 5, 6));
    EXPECT_EQ(loaded->GetSerializedLocalRotation(), rotation);
    // The stored references resolve to the live objects, so loaded gets the original's own parent
    // and child instead of copies.
    EXPECT_EQ(loaded->GetParent(), &parent);
    ASSERT_EQ(loaded->GetChildrenCount(), 1u);
    EXPECT_EQ(&loaded->GetChild(0), &child);
    EXPECT_EQ(loaded->GetGameObjectPtr(), transform.GetGameObjectPtr());
    // DestroyTree would collect the child through loaded and delete it as well, hence the single
    // delete.
    Object::DeleteLocked(loaded);
    DestroyTree(parent);
}

namespace
{
// "type name" for every node below it in pre-order, with the meta flags of the named fields.
void Describe(const TypeTreeIterator& node, std::vector<std::string>& out)
{
    // A leaf has a null first child, which ends the recursion.
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        out.push_back(std::string(child.GetTypeName()) + " " + child.GetName());
        Describe(child, out);
    }
}
}

TEST(TransformTransfer, TypeTreeNamesTheFieldsAndTheirTypes)
{
    Transform& transform = MakeTransform("t");
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, 0);
    transfer.SetObjectRange(&transform, sizeof(Transform));
    transfer.TransferRoot(transform, Transform::kClassName);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "Transform");
    std::vector<std::string> nodes;
    Describe(tree.Root(), nodes);
    // Depth is not in the strings, so a run of "float" or m_FileID and m_PathID entries belongs to
    // the closest struct above it. The two reference fields, 4 and 8 bytes, make up the 12 bytes
    // per reference in the written layout.
    EXPECT_EQ(nodes, (std::vector<std::string>{
                         "PPtr<GameObject> m_GameObject", "int m_FileID", "SInt64 m_PathID",
                         "Quaternionf m_LocalRotation", "float x", "float y", "float z", "float w",
                         "Vector3f m_LocalPosition", "float x", "float y", "float z",
                         "Vector3f m_LocalScale", "float x", "float y", "float z",
                         "vector m_Children", "Array Array", "int size", "PPtr<Transform> data", "int m_FileID", "SInt64 m_PathID",
                         "PPtr<Transform> m_Father", "int m_FileID", "SInt64 m_PathID",
                     }));
    // Only the masked bits are compared, so further bits on the node are allowed.
    EXPECT_EQ(tree.Root().FindChildByName("m_LocalScale").GetNode().m_MetaFlag & 0x200800u, 0x200800u);
    EXPECT_EQ(tree.Root().FindChildByName("m_Children").GetNode().m_MetaFlag & 0x10041u, 0x10041u);
    EXPECT_EQ(tree.Root().FindChildByName("m_Father").GetNode().m_MetaFlag & 0x10001u, 0x10001u);
    DestroyTree(transform);
}

namespace
{
// Through the object's own entry points, as the persistent manager drives them.
std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    // The object runs its own transfer here, so one helper serves GameObject and Transform alike.
    object.TransferWrite(transfer);
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

void ReadObject(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    object.TransferRead(transfer);
}
}

TEST(TransformTransfer, GameObjectAndTransformRoundTripThroughTheirEntryPoints)
{
    Transform& transform = MakeTransform("rider");
    GameObject& gameObject = transform.GetGameObject();
    gameObject.SetLayer(9);
    gameObject.SetTag(5);
    transform.SetLocalTRS(Vector3f(1, -2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));

    const std::vector<uint8_t> gameObjectBytes = WriteObject(gameObject);
    const std::vector<uint8_t> transformBytes = WriteObject(transform);
    // A game object without its table would write nothing at all.
    EXPECT_FALSE(gameObjectBytes.empty());

    auto* loadedObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* loadedTransform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObject(*loadedObject, gameObjectBytes);
    ReadObject(*loadedTransform, transformBytes);

    EXPECT_STREQ(loadedObject->GetName(), "rider");
    EXPECT_EQ(loadedObject->GetLayer(), 9u);
    EXPECT_EQ(loadedObject->GetTag(), 5);
    EXPECT_EQ(loadedObject->IsSelfActive(), gameObject.IsSelfActive());
    ASSERT_EQ(loadedObject->GetComponentCount(), 1u);
    EXPECT_EQ(loadedObject->GetComponentClassIDAtIndex(0), Transform::kClassID);
    // The entry is compared by instance ID and names the original transform: the two loaded
    // objects are not linked to each other.
    EXPECT_EQ(loadedObject->GetComponentContainer()[0].component.GetInstanceID(), transform.GetInstanceID());

    EXPECT_EQ(loadedTransform->GetSerializedLocalPosition(), Vector3f(1, -2, 3));
    EXPECT_EQ(loadedTransform->GetSerializedLocalRotation(), transform.GetLocalRotation());
    EXPECT_EQ(loadedTransform->GetSerializedLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(loadedTransform->GetGameObjectPtr(), &gameObject);

    Object::DeleteLocked(loadedTransform);
    Object::DeleteLocked(loadedObject);
    DestroyTree(transform);
}

TEST(TransformTransfer, ObjectModelClassesNameTheirOwnRootNode)
{
    for (int32_t classID : {EditorExtension::kClassID, DelayedCallManager::kClassID, TagManager::kClassID, GameObject::kClassID})
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(object, nullptr) << classID;
        TypeTree tree;
        TypeTreeBuildTransfer transfer(tree, 0);
        object->TransferGenerateTypeTree(transfer);
        // The root is the first node, so the test stops here rather than read it from an empty
        // tree.
        ASSERT_FALSE(tree.Nodes().empty()) << classID;
        // A class that fell back on its base class's description would report the base's name
        // here.
        EXPECT_STREQ(tree.Root().GetTypeName(), GetClassNameByID(classID));
        Object::DeleteLocked(object);
    }
}
