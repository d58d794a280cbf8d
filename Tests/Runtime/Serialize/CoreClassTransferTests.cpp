// The field lists of the object model, instantiated with every transfer kind.
#include <gtest/gtest.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

namespace
{
// These definitions make the field lists compile for the transfer kinds, so a list that breaks one
// of them stops the build even though only GameObject's is run below.
IMPLEMENT_OBJECT_SERIALIZE(GameObject, s_GameObjectTransfer);
IMPLEMENT_OBJECT_SERIALIZE(Vorna::Component, s_ComponentTransfer);
IMPLEMENT_OBJECT_SERIALIZE(NamedObject, s_NamedObjectTransfer);
IMPLEMENT_OBJECT_SERIALIZE(TagManager, s_TagManagerTransfer);
}

TEST(CoreClassTransfer, GameObjectTypeTreeHasItsFields)
{
    GameObject gameObject(kMemBaseObject, kCreateObjectDefault);
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer transfer(tree, 0);
    s_GameObjectTransfer.generateTypeTree(gameObject, transfer);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("GameObject", root.GetTypeName());
    // The dotted path goes down through the array's element to the second half of a pair, so a
    // component entry must hold a reference there.
    EXPECT_FALSE(root.FindChildByName("m_Component.Array.data.second.m_FileID").IsNull());
    EXPECT_FALSE(root.FindChildByName("m_Name").IsNull());
    // Raising GameObject's version means updating this number.
    EXPECT_EQ(4, root.GetNode().m_Version);
    (void)s_ComponentTransfer;
    (void)s_NamedObjectTransfer;
    (void)s_TagManagerTransfer;
}
