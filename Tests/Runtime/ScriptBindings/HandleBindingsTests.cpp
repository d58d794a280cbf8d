/*
 * Checks script objects that own a record in engine memory through a pointer, and the lookup of
 * layer names. For the rectangle offset and the gradient, construction or Init makes the record,
 * the other calls work on it, and Cleanup or the finalizer frees it and clears the pointer. After
 * that, calls that need the record raise "GetRef", while another clean-up does nothing. The layer
 * lookup depends on the tag manager in the context and answers -1 without one.
 */
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/ScriptSerialization/RectOffset.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
::Gradient& RecordOf(VornaEngine::Gradient& gradient)
{
    // Gives the very record that the script object evaluates, so changes made here show in the
    // next Evaluate. It needs a live record, and the reference ends with Cleanup.
    return *static_cast<::Gradient*>(gradient.GetNativePtr());
}

// Exact comparison is intended: the expected values are written as the same divisions by 255 that
// the evaluation produces, so no tolerance is needed.
void ExpectColor(const VornaEngine::Color& c, float r, float g, float b, float a)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}
}

TEST(RectOffsetBindings, InsetsLiveInTheEngineRecordAndShrinkRectangles)
{
    Managed::Ref<VornaEngine::RectOffset> offset = Managed::New<VornaEngine::RectOffset>();
    ASSERT_NE(offset->GetNativePtr(), nullptr);
    EXPECT_EQ(*static_cast<::RectOffset*>(offset->GetNativePtr()), (::RectOffset{0, 0, 0, 0}));
    offset->SetLeft(1);
    offset->SetRight(2);
    offset->SetTop(3);
    offset->SetBottom(4);
    EXPECT_EQ(*static_cast<::RectOffset*>(offset->GetNativePtr()), (::RectOffset{1, 2, 3, 4}));
    // Each edge takes its own decimal place, 1 + 20 + 300 + 4000 = 4321, so two swapped edges
    // would change the number. The array below is checked the same way for the order left, right,
    // top, bottom.
    EXPECT_EQ(offset->GetLeft() + offset->GetRight() * 10 + offset->GetTop() * 100 + offset->GetBottom() * 1000, 4321);
    int32_t edges[4] = {};
    offset->GetEdges(edges);
    EXPECT_EQ(edges[0] + edges[1] * 10 + edges[2] * 100 + edges[3] * 1000, 4321);
    EXPECT_EQ(offset->GetHorizontal(), 3);
    EXPECT_EQ(offset->GetVertical(), 7);
    // Left 1 and top 3 move the corner to (1, 3). The size shrinks by both edges of each
    // direction: 10 - (1 + 2) = 7 wide and 10 - (3 + 4) = 3 high.
    const VornaEngine::Rect removed = offset->Remove({0, 0, 10, 10});
    EXPECT_TRUE(VornaEngine::Rect::OperatorEquals(removed, {1, 3, 7, 3}));

    // The sums are 32-bit integer sums.
    offset->SetLeft(INT32_MAX);
    // Right is still 2, so INT32_MAX + 2 wraps round to INT32_MIN + 1 instead of stopping at the
    // largest value.
    EXPECT_EQ(offset->GetHorizontal(), INT32_MIN + 1);

    // A fresh Init always starts from zero.
    offset->Cleanup();
    offset->Init();
    EXPECT_EQ(offset->GetLeft(), 0);
    offset->Cleanup();
}

TEST(RectOffsetBindings, CleanUpClearsThePointerSoLaterCallsRaiseGetRef)
{
    Managed::Ref<VornaEngine::RectOffset> offset = Managed::New<VornaEngine::RectOffset>();
    offset->Cleanup();
    EXPECT_EQ(offset->GetNativePtr(), nullptr);
    offset->Cleanup();  // nothing left to free
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { offset->GetLeft(); }), "GetRef");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { offset->SetBottom(1); }), "GetRef");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { offset->Remove({0, 0, 1, 1}); }), "GetRef");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] {
                  // Left without values on purpose, because the call has to raise before it fills
                  // the array.
                  int32_t edges[4];
                  offset->GetEdges(edges);
              }),
              "GetRef");

    // A null object: the calls raise "GetRef", the clean-up does nothing.
    auto* getTop = RegisteredCall<int32_t(ScriptingObjectPtr)>("VornaEngine.RectOffset::get_top");
    auto* cleanup = RegisteredCall<void(ScriptingObjectPtr)>("VornaEngine.RectOffset::Cleanup");
    // Called through the registered functions because a method cannot be called on a null object
    // from here.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { getTop(nullptr); }), "GetRef");
    cleanup(nullptr);
}

TEST(RectOffsetBindings, TheFinalizerFreesTheRecord)
{
    Managed::Ref<VornaEngine::RectOffset> offset = Managed::New<VornaEngine::RectOffset>();
    // Run by hand so that the effect can be seen at once. The cleared pointer means that a later
    // clean-up finds nothing left to free.
    offset->Finalize();
    EXPECT_EQ(offset->GetNativePtr(), nullptr);
}

TEST(GradientBindings, EvaluatesInEightBitFixedPoint)
{
    Managed::Ref<VornaEngine::Gradient> gradient = Managed::New<VornaEngine::Gradient>();
    ASSERT_NE(gradient->GetNativePtr(), nullptr);
    // A new gradient is opaque white throughout, and times below 0 or above 1 are accepted.
    for (const float t : {-3.0f, 0.0f, 0.5f, 1.0f, 7.0f})
        ExpectColor(gradient->Evaluate(t), 1, 1, 1, 1);

    // Black at 0 to white at 1: T = 32768, f = 128, each channel 255 * 128 >> 8 = 127.
    ::Gradient& record = RecordOf(*gradient);
    record.SetKey(0, ColorRGBA32(0, 0, 0, 255));
    record.SetKey(1, ColorRGBA32(255, 255, 255, 255));
    ExpectColor(gradient->Evaluate(0.5f), 127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1);
    // Times outside the range are held to its ends: -1 gives the first key's black and 2 the last
    // key's white.
    ExpectColor(gradient->Evaluate(-1.0f), 0, 0, 0, 1);
    ExpectColor(gradient->Evaluate(2.0f), 1, 1, 1, 1);

    // Two keys at one time make a step: the search takes the first key not before the time,
    // and the zero span divides as 1.
    record.SetNumColorKeys(3);
    record.SetKey(0, ColorRGBA32(0, 255, 0, 255));
    record.SetKey(1, ColorRGBA32(255, 0, 0, 255));
    record.SetKey(2, ColorRGBA32(0, 0, 255, 255));
    record.SetColorTime(1, 0);
    record.SetColorTime(2, 65535);
    // At 0 the first key not before the time is key 0, which gives green.
    ExpectColor(gradient->Evaluate(0.0f), 0, 1, 0, 1);
    // This time becomes 1 of 65535. The first key not before it is key 2, so the colour runs from
    // key 1 towards key 2, and the fraction 1 / 65535 rounds down to 0 in eight bits: pure red.
    ExpectColor(gradient->Evaluate(0.00002f), 1, 0, 0, 1);
    ExpectColor(gradient->Evaluate(1.0f), 0, 0, 1, 1);

    // One colour key evaluates to white whatever it holds; alpha keys still apply.
    record.SetNumColorKeys(1);
    // SetKey writes the alpha along with the colour. At time 0 the stored 10, 20, 30 are ignored
    // in favour of white, while the alpha of 0 comes through.
    record.SetKey(0, ColorRGBA32(10, 20, 30, 0));
    record.SetAlphaTime(1, 65535);
    ExpectColor(gradient->Evaluate(0.0f), 1, 1, 1, 0);
    gradient->Cleanup();
}

TEST(GradientBindings, CleanUpClearsThePointerSoLaterEvaluationRaisesGetRef)
{
    Managed::Ref<VornaEngine::Gradient> gradient = Managed::New<VornaEngine::Gradient>();
    gradient->Cleanup();
    EXPECT_EQ(gradient->GetNativePtr(), nullptr);
    gradient->Cleanup();
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { gradient->Evaluate(0.5f); }), "GetRef");
    // The registered function takes the object as a plain argument, so a null one can be tried as
    // well as a cleaned-up one.
    auto* evaluate = RegisteredCall<void(ScriptingObjectPtr, float, ColorRGBAf*)>("VornaEngine.Gradient::INTERNAL_CALL_Evaluate");
    ColorRGBAf color;
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { evaluate(nullptr, 0.5f, &color); }), "GetRef");

    // Init makes a new record (the finalizer frees it).
    gradient->Init();
    ASSERT_NE(gradient->GetNativePtr(), nullptr);
    gradient->Finalize();
    EXPECT_EQ(gradient->GetNativePtr(), nullptr);
}

TEST(LayerMaskBindings, NamesLayersThroughTheTagManager)
{
    // The test needs an empty slot at the start, which it also leaves behind at the end. Without a
    // manager even a built-in name such as "Default" is not found.
    EXPECT_EQ(GetTagManager(), nullptr);
    EXPECT_EQ(VornaEngine::LayerMask::NameToLayer(System::String::New("Default").Get()), -1);

    auto* manager = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->RegisterLayer(9, "Riders");
    SetManagerInContext(kTagManagerSlot, manager);
    // "Default" comes from Reset and "Riders" from the registration above. The lower-case "riders"
    // shows that case counts, and unknown or empty names give -1 without raising.
    const struct
    {
        const char* name;
        int32_t layer;
    } cases[] = {{"Default", 0}, {"Riders", 9}, {"riders", -1}, {"Ramps", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(VornaEngine::LayerMask::NameToLayer(System::String::New(c.name).Get()), c.layer) << c.name;
    EXPECT_EQ(VornaEngine::LayerMask::NameToLayer(nullptr), -1);
    // The slot is emptied first so that the context does not hold a pointer to the deleted
    // manager.
    SetManagerInContext(kTagManagerSlot, nullptr);
    Object::DeleteLocked(manager);
    EXPECT_EQ(GetTagManager(), nullptr);
}
