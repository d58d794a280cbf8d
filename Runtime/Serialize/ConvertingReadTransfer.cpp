/*
 * Reads objects whose stored layout may differ from the current one by walking the stored type
 * tree beside the requested fields. SetupReadTypeTree supplies the tree and range, BeginTransfer
 * finds a field by name and computes its position, and EndTransfer leaves it again. A stack of
 * frames mirrors the nesting, each remembering where its last found child was, and a second stack
 * tracks progress through arrays. Positions come from the tree and stored counts rather than from
 * the reader's cursor, so missing, added, renamed and reordered fields can be handled.
 */
#include "Runtime/Serialize/ConvertingReadTransfer.h"

#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : uint32_t
{
    kAnyAlignFlags = kMetaFlagAlignBytes | kMetaFlagAnyChildAligns,
};

// True if consecutive elements lie a constant distance apart. Alignment would make that distance
// depend on the position, so it rules this out.
bool HasFixedStoredSize(const TypeTreeNode& node)
{
    return node.m_ByteSize != -1 && (node.m_MetaFlag & kAnyAlignFlags) == 0;
}
}

ConvertingReadTransfer::ConvertingReadTransfer()
    : TransferBase(0, kMemDefault), m_Frames(kMemSerialization), m_ArrayFrames(kMemSerialization)
{
    m_Frames.reserve(64);
    m_ArrayFrames.reserve(64);
}

// Clearing the frames makes the next BeginTransfer open the root. The reader is not touched here
// and has to be bound to the same range separately.
void ConvertingReadTransfer::SetupReadTypeTree(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t size, uint32_t flags,
                                               MemoryLabel label)
{
    m_Root = storedRoot;
    m_Start = start;
    m_Size = size;
    m_Flags = flags;
    m_MemoryLabel = label;
    m_Frames.clear();
    m_ArrayFrames.clear();
}

bool ConvertingReadTransfer::NameMatches(const TypeTreeIterator& node, const char* name) const
{
    return TypeTreeStringEqual(node.GetName(), name);
}

// The range end itself is allowed, since it is where the last field stops. A bad position is
// reported and replaced by the end.
int64_t ConvertingReadTransfer::ClampToRange(int64_t position)
{
    const int64_t end = int64_t(m_Start + m_Size);
    if (position > end || position < int64_t(m_Start))
    {
        m_Reader.ReportCorruption();
        return end;
    }
    return position;
}

// Returns the position just after a stored node. Array counts are the only data it reads. An array
// at 100 with three 4-byte elements ends at 100 + 4 + 12 = 116.
int64_t ConvertingReadTransfer::SkipStoredNode(const TypeTreeIterator& node, int64_t position)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_ByteSize != -1 && (stored.m_MetaFlag & kMetaFlagAnyChildAligns) == 0)
    {
        position += int64_t(uint32_t(stored.m_ByteSize));
    }
    else if (stored.m_IsArray)
    {
        int32_t count = 0;
        m_Reader.ReadAt(uint64_t(ClampToRange(position)), count);
        if (ConvertEndianess())
            SwapEndianInPlace(count);
        position += 4;
        // An array node has two children: the size, then one node describing every element.
        const TypeTreeIterator first = node.FirstChild();
        const TypeTreeIterator element = first.IsNull() ? first : first.NextSibling();
        const int64_t left = int64_t(m_Start + m_Size) - position;
        // One past the end is out of range on purpose, so that ClampToRange reports the
        // corruption.
        if (count < 0)
            return ClampToRange(int64_t(m_Start + m_Size) + 1);
        if (!element.IsNull() && count > 0)
        {
            const TypeTreeNode& elementNode = element.GetNode();
            if (HasFixedStoredSize(elementNode))
            {
                // 64-bit arithmetic: a count times a size never wraps.
                position += int64_t(count) * int64_t(uint32_t(elementNode.m_ByteSize));
            }
            else
            {
                // Bounds the loop below by the data that is there: with 20 bytes left and elements
                // of at least 4, a count of 6 is refused before any element is visited.
                const uint64_t minimum = MinimumStoredNodeSize(element);
                if (minimum == 0)
                {
                    // Elements that take no bytes skip alike: once is enough.
                    position = SkipStoredNode(element, position);
                }
                else if (left < 0 || uint64_t(count) > uint64_t(left) / minimum)
                {
                    return ClampToRange(int64_t(m_Start + m_Size) + 1);
                }
                else
                {
                    for (int32_t i = 0; i < count && !m_Reader.IsOutOfBounds(); ++i)
                        position = SkipStoredNode(element, position);
                }
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            position = SkipStoredNode(child, position);
    }
    if (stored.m_MetaFlag & kMetaFlagAlignBytes)
        position = (position + 3) & ~int64_t(3);
    return ClampToRange(position);
}

// Every result except kNotFound leaves a frame on the stack that EndTransfer must pop, including a
// needed conversion without a converter. After kNotFound the parent frame is unchanged.
int32_t ConvertingReadTransfer::BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter, bool composite)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastField = false;

    if (m_Frames.empty())
    {
        if (!NameMatches(m_Root, name))
            ErrorString("name != m_OldBaseType.Name ()");
        const int64_t start = int64_t(m_Start);
        m_Frames.push_back(Frame{m_Root, typeName, start, 1, start, m_Root.FirstChild()});
        return kMatchesType;
    }

    Frame& frame = m_Frames.back();
    // The first child from `child` on that matches, with `position` moved past the ones before it.
    int64_t position = frame.childPosition;
    auto findFrom = [&](TypeTreeIterator child, auto matches) {
        for (; !child.IsNull(); child = child.NextSibling())
        {
            if (matches(child))
                return child;
            position = SkipStoredNode(child, position);
        }
        return TypeTreeIterator();
    };
    TypeTreeIterator match = findFrom(frame.nextChild, [&](const TypeTreeIterator& child) { return NameMatches(child, name); });
    if (match.IsNull())
    {
        // The second pass restarts at the first child, which covers reordered fields. Renames are
        // accepted only here, so an exact name further on wins over an old name.
        position = frame.dataPosition;
        match = findFrom(frame.node.FirstChild(), [&](const TypeTreeIterator& child) {
            return NameMatches(child, name) || IsRenamedField(frame.typeName, name, child.GetName());
        });
        if (match.IsNull())
            return kNotFound;
    }
    // Remembers the match itself and not its successor, because an array asks for the same element
    // node repeatedly.
    frame.nextChild = match;
    frame.childPosition = position;

    const TypeTreeNode& matched = match.GetNode();
    // The element node stands for all elements, so the position found is that of element 0 and
    // must be moved to the current one. The size child is left out.
    if (frame.node.GetNode().m_IsArray && !(match == frame.node.FirstChild()) && !m_ArrayFrames.empty())
    {
        ArrayFrame& array = m_ArrayFrames.back();
        if (HasFixedStoredSize(matched))
        {
            // With 12-byte elements starting at 104, index 2 lies at 104 + 24 = 128.
            position += int64_t(array.elementIndex) * int64_t(uint32_t(matched.m_ByteSize));
        }
        else
        {
            int64_t at = position;
            int32_t index = 0;
            // Elements of varying size have to be skipped one by one. Starting from the last
            // position found means one skip per element when reading in sequence, not a restart
            // from element 0.
            if (array.cachedIndex <= array.elementIndex)
            {
                at = array.cachedPosition;
                index = array.cachedIndex;
            }
            for (; index < array.elementIndex && !m_Reader.IsOutOfBounds(); ++index)
                at = SkipStoredNode(match, at);
            position = at;
            array.cachedIndex = array.elementIndex;
            array.cachedPosition = position;
        }
        ++array.elementIndex;
        position = ClampToRange(position);
    }

    const char* storedType = match.GetTypeName();
    m_Frames.push_back(Frame{match, typeName, position, 1, position, match.FirstChild()});
    // For a composite the type name does not matter, since its children are matched by name in
    // turn. The fast result requires a fixed size without alignment.
    if (composite || TypeTreeStringEqual(storedType, typeName))
    {
        if (matched.m_ByteSize == -1)
            return kMatchesType;
        return (matched.m_MetaFlag & kAnyAlignFlags) == 0 ? kFastPathMatchesType : kMatchesType;
    }
    if (converter != nullptr)
        *converter = LookupConverter(storedType, typeName);
    return kNeedsConversion;
}

void ConvertingReadTransfer::EndTransfer()
{
    m_Frames.pop_back();
    m_DidReadLastField = true;
}

// A return of 0 means nothing was opened; otherwise EndArrayTransfer must follow. The count keeps
// the caller's value if no size is found.
int32_t ConvertingReadTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& count)
{
    if (BeginTransfer(name, typeName, nullptr, false) == kNotFound)
        return 0;
    ConversionFunction converter = nullptr;
    const int32_t sizeResult = BeginTransfer("size", "int", &converter, false);
    if (sizeResult != kNotFound)
    {
        ReadPrimitive(count, sizeResult, converter);
        EndTransfer();
    }
    // Pushed only after the size is read; until then the top entry still belongs to an enclosing
    // array, if there is one.
    m_ArrayFrames.push_back(ArrayFrame{0, -1, 0x7FFFFFFF});
    return 1;
}

void ConvertingReadTransfer::EndArrayTransfer()
{
    m_ArrayFrames.pop_back();
    EndTransfer();
}

// Needs the array's own frame on top, so it is called before an element is begun. At position 100
// in a range ending at 140, 36 bytes are left; elements of at least 8 allow a count of 4.
size_t ConvertingReadTransfer::CheckedCount(int32_t count, uint64_t minimumElementSize)
{
    // The elements follow the 4-byte count at the array node's position.
    const uint64_t end = m_Start + m_Size;
    const uint64_t position = uint64_t(m_Frames.back().dataPosition) + 4;
    const uint64_t left = position < end ? end - position : 0;
    if (count < 0 || (minimumElementSize > 0 && uint64_t(count) > left / minimumElementSize))
    {
        m_Reader.ReportCorruption();
        return 0;
    }
    return size_t(count);
}

// Applies to the innermost open frame and must precede IsCurrentVersion; a frame that never calls
// it expects version 1.
void ConvertingReadTransfer::SetVersion(int32_t version)
{
    m_Frames.back().expectedVersion = version;
}

bool ConvertingReadTransfer::IsCurrentVersion() const
{
    const Frame& frame = m_Frames.back();
    return frame.node.GetNode().m_Version == frame.expectedVersion;
}

bool ConvertingReadTransfer::IsOldVersion(int32_t version) const
{
    return m_Frames.back().node.GetNode().m_Version == version;
}

bool ConvertingReadTransfer::IsVersionSmallerOrEqual(int32_t version) const
{
    return m_Frames.back().node.GetNode().m_Version <= version;
}

// The name is used to look up renames of this frame's children, so it has to be set before they
// are requested.
void ConvertingReadTransfer::SetFrameTypeName(const char* typeName)
{
    m_Frames.back().typeName = typeName;
}

void ConvertingReadTransfer::TransferTypelessDataHeader(int32_t& size, const char* name, uint32_t)
{
    int32_t count = 0;
    if (BeginArrayTransfer(name, "TypelessData", count))
    {
        size = int32_t(CheckedCount(count, 1));
        EndArrayTransfer();
    }
    else
    {
        size = 0;
    }
}

// Reads at the reader's cursor, so it must directly follow the header. Without a buffer nothing
// needs skipping or aligning, because the next field is located through the type tree.
void ConvertingReadTransfer::TransferTypelessData(uint32_t size, void* buffer)
{
    if (size != 0 && buffer != nullptr)
        m_Reader.ReadDirect(buffer, size);
}
