// The engine's growable array. Every allocation and free of its storage uses the
// array's memory label. The top bit of the capacity marks storage that belongs to
// someone else (assign_external): such storage is never freed or reallocated in
// place; the first growth copies the elements into storage of the array's own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Memory/Allocation.h"

// The first m_Size slots hold live objects and the slots from there to capacity() are raw memory,
// so growth uses placement new and shrinking calls destructors by hand. A change of capacity may
// move the storage, which invalidates iterators, pointers and references. Indexes and positions
// are not checked.
template<typename T>
class dynamic_array
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // Kept inside m_Capacity, so code should go through capacity() and owns_data() instead of
    // reading the field. An external array of 5 elements stores 5 with the top bit set: capacity()
    // gives 5 and owns_data() gives false. The shift needs a 64-bit size_t.
    static constexpr size_t kNotOwnedBit = size_t(1) << 63;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    dynamic_array(size_t count, MemoryLabel label) : m_Label(label) { resize(count); }
    dynamic_array(size_t count, const T& value, MemoryLabel label) : m_Label(label) { resize(count, value); }
    // Copying takes over the label but not the storage, so a copy of an array with external
    // storage owns its elements.
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(const dynamic_array& other, MemoryLabel label) : m_Label(label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept { swap(other); }
    ~dynamic_array() { release(); }

    // Unlike the copy constructor, this keeps the array's own label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            release();
            // This array is empty after release(), so the swap leaves other without elements and
            // with this array's former label.
            swap(other);
        }
        return *this;
    }

    // Element access
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    const_iterator cbegin() const { return m_Data; }
    const_iterator cend() const { return m_Data + m_Size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // Capacity
    bool empty() const { return m_Size == 0; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }
    // Only meaningful while nothing is allocated with the old label.
    void set_memory_label(MemoryLabel label) { m_Label = label; }

    void reserve(size_t count)
    {
        if (capacity() >= count)
            return;
        // Reallocation is used only where it keeps the element alignment for sure.
        if (!owns_data() || !std::is_trivially_copyable_v<T> || alignof(T) > 16)
            move_to_new_storage(count);
        else
            m_Data = static_cast<T*>(reallocate_storage(m_Data, count));
        // Written last because move_to_new_storage still reads the old ownership bit. Storing the
        // plain count clears that bit, as the new storage is the array's own.
        m_Capacity = count;
    }

    // Gives back unused capacity (copies external storage into owned storage first).
    void shrink_to_fit()
    {
        if (capacity() == m_Size && owns_data())
            return;
        if (m_Size == 0)
        {
            release();
            return;
        }
        move_to_new_storage(m_Size);
        m_Capacity = m_Size;
    }

    // Modifiers
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        // With room to spare nothing moves, so an argument that refers into this array stays valid
        // and the element is built in place.
        if (m_Size == capacity())
        {
            // The argument may live inside this array: build it before the storage moves.
            T temporary(std::forward<Args>(args)...);
            grow(m_Size + 1);
            new (m_Data + m_Size) T(std::move(temporary));
        }
        else
            new (m_Data + m_Size) T(std::forward<Args>(args)...);
        return m_Data[m_Size++];
    }

    // The array must not be empty: the size is unsigned and would wrap around.
    void pop_back()
    {
        --m_Size;
        m_Data[m_Size].~T();
    }

    // New elements are value-initialised.
    void resize(size_t count)
    {
        // Reserves exactly count, without the doubling of grow(), so a series of small increases
        // reallocates each time.
        if (count > capacity())
            reserve(count);
        for (size_t i = m_Size; i < count; ++i)
            new (m_Data + i) T();
        // The range is empty when growing. Shrinking from 5 to 3 skips the loop above and destroys
        // elements 3 and 4 here.
        destroy_range(count, m_Size);
        m_Size = count;
    }
    void resize(size_t count, const T& value)
    {
        if (count > capacity())
        {
            // value may refer into this array, and reserve can free the storage it lives in, so it
            // is copied first. The other branch moves nothing and can read value directly.
            T copy(value);
            reserve(count);
            for (size_t i = m_Size; i < count; ++i)
                new (m_Data + i) T(copy);
        }
        else
        {
            for (size_t i = m_Size; i < count; ++i)
                new (m_Data + i) T(value);
        }
        destroy_range(count, m_Size);
        m_Size = count;
    }
    // New elements keep whatever the storage held (trivial types only).
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "resize_uninitialized needs a trivial element type");
        if (count > capacity())
            reserve(count);
        m_Size = count;
    }

    // Keeps the storage and its ownership: an external array that is cleared and refilled writes
    // into the external memory until it outgrows it.
    void clear()
    {
        destroy_range(0, m_Size);
        m_Size = 0;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const size_t from = static_cast<size_t>(first - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        // std::move must not be given a destination inside its own source range, which an empty
        // range would cause.
        if (count == 0)
            return m_Data + from;
        // Erasing [1, 3) from 5 elements assigns elements 3 and 4 to slots 1 and 2, then destroys
        // slots 3 and 4. The returned iterator points at the element that followed the erased
        // ones.
        std::move(m_Data + from + count, m_Data + m_Size, m_Data + from);
        destroy_range(m_Size - count, m_Size);
        m_Size -= count;
        return m_Data + from;
    }
    // Removes one element by moving the last one into its place (order not kept).
    iterator erase_swap_back(const_iterator position)
    {
        const size_t at = static_cast<size_t>(position - m_Data);
        // The last element is not moved onto itself. The returned iterator refers to the element
        // moved in, or equals end() when the last one was removed, so a loop should look at the
        // same index again.
        if (at != m_Size - 1)
            m_Data[at] = std::move(m_Data[m_Size - 1]);
        pop_back();
        return m_Data + at;
    }

    iterator insert(const_iterator position, const T& value) { return insert(position, size_t(1), value); }
    iterator insert(const_iterator position, size_t count, const T& value)
    {
        // value may refer to an element that open_gap moves or whose storage it frees.
        const T copy(value);
        const size_t at = open_gap(static_cast<size_t>(position - m_Data), count);
        for (size_t i = 0; i < count; ++i)
            new (m_Data + at + i) T(copy);
        return m_Data + at;
    }
    // Integral types are excluded so that insert(position, 3, 7) on an array of int picks the
    // count-and-value overload; otherwise this template would be the better match.
    template<typename InputIt, typename = std::enable_if_t<!std::is_integral_v<InputIt>>>
    iterator insert(const_iterator position, InputIt first, InputIt last)
    {
        // Taken before the gap opens: an index survives growth, while position may point into
        // freed storage afterwards.
        const size_t at = static_cast<size_t>(position - m_Data);
        const size_t count = static_cast<size_t>(std::distance(first, last));
        if (count != 0 && is_inside(&*first))
        {
            // Inserting a part of this array into itself: copy it out first.
            dynamic_array copy(first, last, m_Label);
            // This array is still untouched, so position is valid, and the copy lies outside it,
            // so the nested call goes straight to open_gap.
            return insert(position, copy.begin(), copy.end());
        }
        open_gap(at, count);
        for (size_t i = 0; i < count; ++i, ++first)
            new (m_Data + at + i) T(*first);
        return m_Data + at;
    }

    template<typename InputIt, typename = std::enable_if_t<!std::is_integral_v<InputIt>>>
    dynamic_array(InputIt first, InputIt last, MemoryLabel label = kMemDynamicArray) : m_Label(label)
    {
        assign(first, last);
    }

    // Size becomes the range's length; storage grows when needed.
    template<typename InputIt, typename = std::enable_if_t<!std::is_integral_v<InputIt>>>
    void assign(InputIt first, InputIt last)
    {
        const size_t count = static_cast<size_t>(std::distance(first, last));
        if (count != 0 && is_inside(&*first))
        {
            // clear() below would destroy the source elements. The temporary takes the same label,
            // and after the swap it disposes of the old elements and storage.
            dynamic_array copy(first, last, m_Label);
            swap(copy);
            return;
        }
        clear();
        if (count > capacity())
            reserve(count);
        for (size_t i = 0; i < count; ++i, ++first)
            new (m_Data + i) T(*first);
        m_Size = count;
    }
    void assign(size_t count, const T& value)
    {
        // Copied first because clear() would destroy value if it is an element of this array.
        const T copy(value);
        clear();
        resize(count, copy);
    }

    // Points the array at storage owned by someone else; nothing is copied or freed.
    void assign_external(T* first, T* last)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "external storage needs a trivial element type");
        // Runs before the new pointer is stored, so the range must not lie in storage this array
        // owns.
        release();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        // The capacity equals the size, so the first append already moves to owned storage.
        // Changes that fit are written straight into the external memory, which must outlive its
        // use here.
        m_Capacity = m_Size | kNotOwnedBit;
    }
    void assign_external(T* first, size_t count) { assign_external(first, first + count); }

    // The label and the ownership bit travel with the storage, so each block is later freed with
    // the label it was allocated with, or not at all if it is external.
    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    // At least 16: a type aligned to 4 gets 16, one aligned to 32 gets 32.
    static constexpr int32_t kAlignment = alignof(T) > 16 ? int32_t(alignof(T)) : 16;

    bool is_inside(const T* p) const
    {
        // Comparing through integers: the pointer may belong to another object.
        const uintptr_t address = reinterpret_cast<uintptr_t>(p);
        // Without storage both bounds are equal, so the answer is false.
        return address >= reinterpret_cast<uintptr_t>(m_Data) && address < reinterpret_cast<uintptr_t>(m_Data + m_Size);
    }

    void* allocate_storage(size_t count)
    {
        return AllocateWithLabel(uint64_t(count) * sizeof(T), m_Label, kAlignment, __FILE__, __LINE__);
    }
    void* reallocate_storage(void* old, size_t count)
    {
        if (old == nullptr)
            return allocate_storage(count);
        return ReallocateWithLabel(old, uint64_t(count) * sizeof(T), kAlignment, m_Label, 0, __FILE__, __LINE__);
    }

    // Moves the elements into newly allocated storage of the given capacity.
    void move_to_new_storage(size_t count)
    {
        // count must be at least m_Size. m_Capacity is left to the caller, because the ownership
        // of the old block is read from it below.
        T* fresh = static_cast<T*>(allocate_storage(count));
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(fresh), m_Data, m_Size * sizeof(T));
        }
        else
        {
            for (size_t i = 0; i < m_Size; ++i)
            {
                // Each source object is destroyed right after its move, so the old block holds no
                // live objects when it is freed.
                new (fresh + i) T(std::move(m_Data[i]));
                m_Data[i].~T();
            }
        }
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = fresh;
    }

    // Doubling keeps repeated appends cheap, and a larger need wins over it. A full array of 4
    // that needs 5 gets 8, but one that needs 14 gets 14; an empty one that needs 1 gets 1.
    void grow(size_t needed)
    {
        const size_t doubled = capacity() * 2;
        size_t wanted = doubled > needed ? doubled : needed;
        if (wanted < 1)
            wanted = 1;
        reserve(wanted);
    }

    // Makes room for count elements at index at; returns at. The gap holds no live objects.
    size_t open_gap(size_t at, size_t count)
    {
        if (count == 0)
            return at;
        if (m_Size + count > capacity())
            grow(m_Size + count);
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            // The old and new positions overlap when the tail is longer than the gap, which memcpy
            // does not allow.
            std::memmove(static_cast<void*>(m_Data + at + count), m_Data + at, (m_Size - at) * sizeof(T));
        }
        else
        {
            // Goes from the back so that each target slot is free. With 4 elements and a gap of 2
            // at index 1, elements 3, 2 and 1 go to slots 5, 4 and 3, and slot 3 was vacated by
            // the first step.
            for (size_t i = m_Size; i > at; --i)
            {
                new (m_Data + i - 1 + count) T(std::move(m_Data[i - 1]));
                m_Data[i - 1].~T();
            }
        }
        // The size already counts the gap, so the caller must construct each of its slots before
        // anything else touches the array.
        m_Size += count;
        return at;
    }

    void destroy_range(size_t from, size_t to)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
        {
            for (size_t i = from; i < to; ++i)
                m_Data[i].~T();
        }
        (void)from;
        (void)to;
    }

    void release()
    {
        // Elements are destroyed while their storage still exists. The label stays as it was,
        // ready for the next allocation.
        clear();
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
