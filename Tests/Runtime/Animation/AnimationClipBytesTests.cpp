/*
 * Checks the binary form of an animation clip by writing a small one and comparing the whole
 * output with bytes put together by hand. A chainable builder appends words, floats, padded text
 * and references to one growing vector, and two helpers add the long muscle block of a clip that
 * leaves it at its defaults. The order of the builder calls is the stored field order, so a field
 * added, dropped or moved in the clip's transfer has to be matched at the same place here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// The stored bytes of a clip, written out field by field as the stored form lists them.
class ClipBytes
{
public:
    ClipBytes& U8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // Appends the four bytes in the machine's own order and adds no alignment, so Pad has to
    // follow single bytes before the next word.
    ClipBytes& I32(int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    ClipBytes& F32(float value)
    {
        // Copies the bit pattern without converting the value: 1.0f becomes the word 0x3F800000,
        // not 1.
        int32_t word;
        std::memcpy(&word, &value, 4);
        return I32(word);
    }
    ClipBytes& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            F32(value);
        return *this;
    }
    ClipBytes& Zeros(int floats)
    {
        for (int i = 0; i < floats; ++i)
            F32(0.0f);
        return *this;
    }
    // Alignment counts from the start of the whole clip, not of the current field. Nothing is
    // added when the size is already a multiple of four.
    ClipBytes& Pad()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    // The length leaves out the padding: "Hop" is the word 3, three characters and one zero byte,
    // eight bytes in all.
    ClipBytes& Text(const std::string& text)
    {
        I32(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return Pad();
    }
    // File ID (the instance ID when not mapped) and path ID.
    ClipBytes& Reference(int32_t instanceID)
    {
        I32(instanceID);
        return I32(0).I32(0);
    }
    // Ten floats: a zero position, a rotation whose fourth component is 1, and a scale of ones.
    ClipBytes& Identity() { return Floats({0, 0, 0, 0, 0, 0, 1, 1, 1, 1}); }
    // These three words follow the keys of the rotation, vector and float curves. The reference
    // curve has none.
    ClipBytes& Modes() { return I32(2).I32(2).I32(4); }

    std::vector<uint8_t> bytes;
};

void AppendHandPose(ClipBytes& out)
{
    // The 20 is the element count in front of its twenty floats. One hand takes 10 + 1 + 20 + 4 =
    // 35 words.
    out.Identity().I32(20).Zeros(20).Zeros(4);
}

void AppendDefaultMuscleClip(ClipBytes& out)
{
    // m_DeltaPose: root, look-at position and weights, four goals, both hands, muscles, translations.
    out.Identity().Zeros(3).Zeros(4).I32(4);
    for (int goal = 0; goal < 4; ++goal)
        out.Identity().Zeros(2).Zeros(3).Zeros(1);
    AppendHandPose(out);
    AppendHandPose(out);
    // Both arrays carry their count first. The second counts elements of three floats, so 7 is
    // followed by 21 zeros.
    out.I32(52).Zeros(52).I32(7).Zeros(21);
    // Start transforms, average speed, the empty Clip (streamed, dense, constant, binding).
    out.Identity().Identity().Identity().Zeros(3);
    out.I32(0).I32(0);
    out.I32(0).I32(0).F32(0).F32(0).I32(0);
    out.I32(0);
    out.I32(0);
    out.Floats({0, 1, 0, 0, 0, 0});
    out.I32(155);
    for (int i = 0; i < 155; ++i)
        out.I32(-1);
    out.I32(0).I32(0);
    // The flags take one byte each, and only the one at index 7 is set. Ten bytes after whole
    // words need two more from Pad.
    for (int flag = 0; flag < 10; ++flag)
        out.U8(flag == 7 ? 1 : 0);
    out.Pad();
}

TEST(AnimationClipBytes, ASmallClipIsWrittenByteForByte)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName("Hop");
    clip->m_Legacy = true;
    QuaternionCurve& rotation = clip->m_RotationCurves.emplace_back();
    rotation.path = "a";
    rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0, 0, 0, 1)));
    // The three lists share one curve type and get equal content, so a single loop also covers
    // them in the expected bytes.
    for (Vector3Curves* list : {&clip->m_EulerCurves, &clip->m_PositionCurves, &clip->m_ScaleCurves})
    {
        Vector3Curve& curve = list->emplace_back();
        curve.path = "bc";
        curve.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 2, 3)));
    }
    FloatCurve& property = clip->m_FloatCurves.emplace_back();
    property.attribute = "m_X";
    property.path = "";
    property.classID = 114;
    property.curve.AddKey(Keyframe(0.25f, 9.0f));
    PPtrCurve& reference = clip->m_PPtrCurves.emplace_back();
    reference.attribute = "m_Sprite";
    reference.path = "body";
    reference.classID = 212;
    reference.curve.push_back({0.75f, PPtr<Object>(0)});
    AnimationEvent& event = clip->m_Events.emplace_back();
    event.time = 1.0f;
    event.functionName = "Land";
    event.data = "x";
    event.floatParameter = 0.5f;
    event.intParameter = 3;

    ClipBytes expected;
    expected.Text("Hop").U8(1).U8(0).U8(1).Pad();
    // One curve, one key, then time, the four rotation components and eight zeros for the two
    // slopes the key was not given. Vector keys need six such zeros and float keys two.
    expected.I32(1).I32(1).Floats({0.5f, 0, 0, 0, 1}).Zeros(8).Modes().Text("a");
    expected.I32(0);
    for (int list = 0; list < 3; ++list)
        expected.I32(1).I32(1).Floats({1, 1, 2, 3}).Zeros(6).Modes().Text("bc");
    expected.I32(1).I32(1).Floats({0.25f, 9, 0, 0}).Modes().Text("m_X").Text("").I32(114).Reference(0);
    // A reference key is only a time and a reference, with no slopes. Attribute, path, class ID
    // and a last reference close the curve.
    expected.I32(1).I32(1).F32(0.75f).Reference(0).Text("m_Sprite").Text("body").I32(212).Reference(0);
    expected.F32(60).I32(0).Zeros(6);
    expected.I32(0);
    AppendDefaultMuscleClip(expected);
    expected.I32(0).I32(0);
    // The float parameter is stored ahead of the integer one, after the event's object reference.
    expected.I32(1).F32(1.0f).Text("Land").Text("x").Reference(0).F32(0.5f).I32(3).I32(0);

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    clip->TransferWrite(transfer);
    // Writing has to be completed before the buffer is compared. Comparing whole vectors also
    // catches missing or extra bytes at the end.
    transfer.GetWriter().CompleteWriting();
    EXPECT_EQ(ToVector(buffer), expected.bytes);
    DestroySingleObject(clip);
}
}
