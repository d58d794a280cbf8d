#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;
using Tests::Node;
using Tests::SpecialNode;

TEST(ManagedAssemblies, ClassesBecomeFindableWhenTheirAssemblyIsLoaded)
{
    // The core library is always loaded; classes of other assemblies wait for LoadAssembly.
    EXPECT_EQ(FindClass("System", "String"), &System::String::StaticClass());
    EXPECT_EQ(FindClass("System.Collections", "IEnumerator"), &System::Collections::IEnumerator::StaticClass());
    EXPECT_EQ(FindClass("System", "Nothing"), nullptr);

    Assembly* assembly = LoadAssembly("ManagedRuntimeTests");
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly, LoadAssembly("ManagedRuntimeTests.dll"));
    EXPECT_EQ(LoadAssembly("Missing.dll"), nullptr);
    EXPECT_EQ(assembly->FindClass("Tests", "Node"), &Node::StaticClass());
    EXPECT_EQ(FindClass("Tests", "SpecialNode"), &SpecialNode::StaticClass());
    // Nested classes are reached through their declaring class only.
    EXPECT_EQ(assembly->FindClass("Tests", "NestedThing"), nullptr);
    EXPECT_EQ(Node::StaticClass().GetAssembly(), assembly);
    EXPECT_STREQ(Node::StaticClass().GetAssembly()->GetName(), "ManagedRuntimeTests.dll");
}

TEST(ManagedMetadata, FieldsCarryNameTypeOffsetFlagsAndAttributes)
{
    const Class& node = Node::StaticClass();
    ASSERT_EQ(node.GetFields().size(), 6u);
    EXPECT_STREQ(node.GetFields()[0]->GetName(), "m_Value");
    const Field* next = node.GetFieldByName("m_Next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetType(), &Node::StaticClass());
    EXPECT_EQ(next->GetOffset(), 24);
    EXPECT_EQ(next->GetFlags() & 0xF, 6u);
    EXPECT_TRUE(next->IsPublic());
    EXPECT_FALSE(node.GetFieldByName("m_Other")->IsPublic());
    EXPECT_EQ(next->GetParent(), &node);
    ASSERT_TRUE(next->HasAttribute(Tests::FormerlyNamedAttribute::StaticClass()));
    const AttributeData& attribute = next->GetAttributes()[0];
    ASSERT_EQ(attribute.arguments.size(), 2u);
    EXPECT_STREQ(attribute.arguments[0].text, "next");
    EXPECT_EQ(attribute.arguments[1].integer, 3);
    EXPECT_EQ(node.GetFieldByName("m_Position")->GetType(), &ClassOf<Tests::Vector3>::Get());
    EXPECT_EQ(node.GetFieldByName("m_Mood")->GetType(), &ClassOf<Tests::Mood>::Get());
    // Inherited fields are found through the parent.
    EXPECT_EQ(SpecialNode::StaticClass().GetFieldByName("m_Value"), node.GetFieldByName("m_Value"));
    EXPECT_EQ(node.GetFieldByName("missing"), nullptr);
}

TEST(ManagedMetadata, ClassFlagsAndKinds)
{
    EXPECT_TRUE(Node::StaticClass().IsSerializable());
    EXPECT_EQ(Node::StaticClass().GetFlags() & 0x2000, 0x2000u);
    EXPECT_TRUE(Tests::IDrawable::StaticClass().IsInterface());
    EXPECT_TRUE(Tests::IDrawable::StaticClass().IsAbstract());
    const Class& mood = ClassOf<Tests::Mood>::Get();
    EXPECT_TRUE(mood.IsEnum());
    EXPECT_TRUE(mood.IsValueType());
    EXPECT_EQ(mood.GetEnumBaseType(), &ClassOf<int32_t>::Get());
    EXPECT_EQ(mood.GetParent(), &System::Enum::StaticClass());
    const Class& vector = ClassOf<Tests::Vector3>::Get();
    EXPECT_EQ(vector.GetValueSize(), 12u);
    EXPECT_EQ(vector.GetInstanceSize(), 28u);
    EXPECT_EQ(vector.GetArrayElementSize(), 12u);
    EXPECT_EQ(Node::StaticClass().GetArrayElementSize(), 8u);
    EXPECT_EQ(Node::StaticClass().GetInstanceSize(), sizeof(Node));

    const Class& nested = Tests::NestedThing::StaticClass();
    EXPECT_EQ(nested.GetDeclaringClass(), &SpecialNode::StaticClass());
    ASSERT_EQ(SpecialNode::StaticClass().GetNestedTypes().size(), 1u);
    EXPECT_EQ(SpecialNode::StaticClass().GetNestedTypes()[0], &nested);
    EXPECT_EQ(nested.GetFullName(), "Tests.SpecialNode/NestedThing");

    using IntList = System::Collections::Generic::List<int32_t>;
    const Class& list = IntList::StaticClass();
    EXPECT_TRUE(list.IsGenericInstance());
    EXPECT_STREQ(list.GetName(), "List`1");
    EXPECT_EQ(list.GetGenericDefinition(), &GenericListDefinition());
    EXPECT_TRUE(GenericListDefinition().IsGenericDefinition());
    EXPECT_EQ(FindClass("System.Collections.Generic", "List`1"), &GenericListDefinition());
    ASSERT_GE(list.GetFields().size(), 2u);
    EXPECT_STREQ(list.GetFields()[1]->GetName(), "_items");
    EXPECT_EQ(list.GetFields()[1]->GetType(), &ClassOf<int32_t>::Get().GetArrayClass());

    System::Type* type = Node::StaticClass().GetTypeObject();
    EXPECT_EQ(type, Node::StaticClass().GetTypeObject());
    EXPECT_EQ(ClassFromType(type), &Node::StaticClass());
    EXPECT_EQ(ClassFromType(nullptr), nullptr);
}

TEST(ManagedMetadata, SubclassTestsCountInterfacesAndParentTestsDoNot)
{
    const Class& special = SpecialNode::StaticClass();
    const Class& drawable = Tests::IDrawable::StaticClass();
    EXPECT_TRUE(special.IsSubclassOf(Node::StaticClass()));
    EXPECT_TRUE(special.IsSubclassOf(special));
    EXPECT_TRUE(special.IsSubclassOf(drawable));
    EXPECT_TRUE(special.IsSubclassOf(System::Object::StaticClass()));
    EXPECT_FALSE(Node::StaticClass().IsSubclassOf(special));
    EXPECT_TRUE(special.HasParent(Node::StaticClass()));
    EXPECT_FALSE(special.HasParent(drawable));
    EXPECT_TRUE(System::Collections::ArrayList::StaticClass().IsSubclassOf(System::Collections::IEnumerable::StaticClass()));
}

TEST(ManagedMetadata, MethodsCarrySignaturesAndSearchFollowsTheRules)
{
    const Class& node = Node::StaticClass();
    const Method* add = node.FindMethod("Add", 2);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetParamType(0), &ClassOf<int32_t>::Get());
    EXPECT_EQ(add->GetParamType(1), &ClassOf<float>::Get());
    EXPECT_EQ(add->GetReturnType(), &ClassOf<int32_t>::Get());
    EXPECT_TRUE(add->IsInstance());
    EXPECT_EQ(add->GetDisplayName(), "Tests.Node:Add (Int32,Single)");
    const Method* scale = node.FindMethod("Scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->IsParamByRef(0));
    EXPECT_FALSE(scale->IsParamByRef(1));
    EXPECT_EQ(node.FindMethod("Fail")->GetReturnType(), &ClassOf<void>::Get());

    const Class& special = SpecialNode::StaticClass();
    // Declaration order, any count with -1: the subclass's one-parameter Add comes first.
    EXPECT_EQ(special.FindMethod("Add", -1)->GetParamCount(), 1);
    EXPECT_EQ(special.FindMethod("Add", 2), add);
    EXPECT_EQ(special.FindMethod("Add", 2, kSearchThisClassOnly), nullptr);
    EXPECT_EQ(special.FindMethod("Twice", -1, kSearchInstanceOnly), nullptr);
    EXPECT_NE(special.FindMethod("Twice", -1, kSearchStaticOnly), nullptr);
    EXPECT_EQ(special.FindMethod("Add", -1, kSearchNoParameters), nullptr);
    EXPECT_EQ(special.FindMethod("GetNext", -1, kSearchNoParameters | kSearchInstanceOnly), node.FindMethod("GetNext"));
    EXPECT_EQ(special.FindMethod("Nothing"), nullptr);
}

TEST(ManagedMetadata, VirtualResolutionFollowsOverridesAndInterfaces)
{
    const Method* kind = Node::StaticClass().FindMethod("Kind");
    const Method* overridden = SpecialNode::StaticClass().FindMethod("Kind", -1, kSearchThisClassOnly);
    ASSERT_NE(overridden, nullptr);
    EXPECT_EQ(SpecialNode::StaticClass().ResolveVirtual(*kind), overridden);
    EXPECT_EQ(Node::StaticClass().ResolveVirtual(*kind), kind);
    // Non-virtual methods resolve to themselves.
    const Method* add = Node::StaticClass().FindMethod("Add", 2);
    EXPECT_EQ(SpecialNode::StaticClass().ResolveVirtual(*add), add);
    // An interface method resolves to the implementation by name and signature.
    const Method* draw = Tests::IDrawable::StaticClass().FindMethod("Draw");
    EXPECT_EQ(SpecialNode::StaticClass().ResolveVirtual(*draw), Node::StaticClass().FindMethod("Draw"));
    const Method* moveNext = System::Collections::IEnumerator::StaticClass().FindMethod("MoveNext");
    EXPECT_EQ(CoroutineEnumerator::StaticClass().ResolveVirtual(*moveNext), CoroutineEnumerator::StaticClass().FindMethod("MoveNext"));
}
