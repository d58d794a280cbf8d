// Binary write and read of 100,000 small records against memcpy of the same bytes, and the
// inline 4-byte read of the block-cached reader against a raw pointer read. Each benchmark
// reports bytes per second and a "ratio" counter: baseline time / measured time over the
// same work, measured in the same run.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
enum
{
    kRecordCount = 100000,
    // 1,048,576 values of 4 bytes each, which makes a 4 MiB buffer in BM_InlineRead4.
    kValueCount = 1 << 20,
};

struct SmallRecord
{
    int32_t id = 0;
    float weight = 0;
    bool active = false;
    Vector3f position;
    uint16_t flags = 0;

    static const char* GetTypeString() { return "SmallRecord"; }
    // One function serves both directions: the write transfer takes the fields' values and the
    // read transfer fills them in. The order of the calls is the order of the bytes, so a change
    // here changes writing and reading together.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(active, "m_Active");
        // The bool leaves the position unaligned, so the stream is aligned before the next field.
        // The Align at the end does the same after the 16-bit flags, for the record that follows.
        transfer.Align();
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(flags, "m_Flags");
        transfer.Align();
    }
};

std::vector<SmallRecord> MakeRecords()
{
    std::vector<SmallRecord> records(kRecordCount);
    for (int i = 0; i < kRecordCount; ++i)
    {
        records[size_t(i)].id = i;
        records[size_t(i)].weight = float(i) * 0.5f;
        records[size_t(i)].active = (i & 1) != 0;
        records[size_t(i)].position = Vector3f(float(i), 1.0f, 2.0f);
        // The cast keeps the low 16 bits: record 65536 gets 0 again and record 99999 gets 34463.
        records[size_t(i)].flags = uint16_t(i);
    }
    return records;
}

// The records are taken as non-const because Transfer is a non-const member shared with reading.
// No record count is written, so a reader has to know it.
void WriteRecords(std::vector<SmallRecord>& records, dynamic_array<uint8_t>& buffer)
{
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    for (SmallRecord& record : records)
        transfer.Transfer(record, "data");
    // Must run before the caller looks at the buffer, as it ends the write begun by InitWrite.
    transfer.GetWriter().CompleteWriting();
}

// The size of records decides how many are read, so the vector must already have as many elements
// as were written to the buffer.
void ReadRecords(std::vector<SmallRecord>& records, const dynamic_array<uint8_t>& buffer)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, buffer.size());
    for (SmallRecord& record : records)
        transfer.Transfer(record, "data");
    transfer.GetReader().End();
}

template<class Measured, class Baseline>
void ReportRatio(benchmark::State& state, Measured&& measured, Baseline&& baseline)
{
    const int repetitions = 20;
    // Both sides run the same number of repetitions, so these cancel out. A baseline of 2 ms
    // against a measured 8 ms gives 0.25: the higher the ratio, the closer the transfer comes to
    // the plain copy.
    state.counters["ratio"] = SecondsFor(baseline, repetitions) / SecondsFor(measured, repetitions);
}

void BM_WriteSmallObjects(benchmark::State& state)
{
    std::vector<SmallRecord> records = MakeRecords();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // An untimed write finds the size of the output, which sets the byte rate and the length of
    // the memcpy. The bytes in source are mere filler; only their number matters.
    WriteRecords(records, buffer);
    const size_t bytes = buffer.size();
    std::vector<uint8_t> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        // Each pass starts from an empty buffer, so every iteration produces the same number of
        // bytes.
        buffer.clear();
        WriteRecords(records, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    ReportRatio(
        state, [&] { buffer.clear(); WriteRecords(records, buffer); benchmark::DoNotOptimize(buffer.data()); },
        [&] { std::memcpy(target.data(), source.data(), bytes); benchmark::DoNotOptimize(target.data()); });
}
BENCHMARK(BM_WriteSmallObjects)->Unit(benchmark::kMillisecond);

void BM_ReadSmallObjects(benchmark::State& state)
{
    std::vector<SmallRecord> records = MakeRecords();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteRecords(records, buffer);
    // Sized to the number of records written above, as ReadRecords requires. Later passes
    // overwrite the same elements.
    std::vector<SmallRecord> readBack(kRecordCount);
    std::vector<uint8_t> target(buffer.size());
    for (auto _ : state)
    {
        ReadRecords(readBack, buffer);
        benchmark::DoNotOptimize(readBack.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
    ReportRatio(
        state, [&] { ReadRecords(readBack, buffer); benchmark::DoNotOptimize(readBack.data()); },
        [&] { std::memcpy(target.data(), buffer.data(), buffer.size()); benchmark::DoNotOptimize(target.data()); });
}
BENCHMARK(BM_ReadSmallObjects)->Unit(benchmark::kMillisecond);

// The buffer must hold at least kValueCount * 4 bytes. The unsigned sum may wrap, which is well
// defined and gives the same result as SumThroughPointer.
uint32_t SumThroughReader(const dynamic_array<uint8_t>& buffer)
{
    MemoryCacheReader source(buffer);
    BlockCachedReader reader;
    reader.InitRead(source, 0, buffer.size());
    uint32_t sum = 0;
    for (int i = 0; i < kValueCount; ++i)
    {
        uint32_t value;
        reader.Read(value);
        sum += value;
    }
    reader.End();
    return sum;
}

uint32_t SumThroughPointer(const dynamic_array<uint8_t>& buffer)
{
    const uint8_t* cursor = buffer.data();
    uint32_t sum = 0;
    for (int i = 0; i < kValueCount; ++i)
    {
        uint32_t value;
        // memcpy reads the value without asking for an aligned address, and compilers turn it into
        // a plain load.
        std::memcpy(&value, cursor, 4);
        cursor += 4;
        sum += value;
    }
    return sum;
}

void BM_InlineRead4(benchmark::State& state)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // Every byte is 3, so each value read is 0x03030303 and both sums wrap to 0x30300000.
    buffer.resize(size_t(kValueCount) * 4, 3);
    // Using the returned sum keeps the reads from being removed as dead code.
    for (auto _ : state)
        benchmark::DoNotOptimize(SumThroughReader(buffer));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
    ReportRatio(
        state, [&] { benchmark::DoNotOptimize(SumThroughReader(buffer)); }, [&] { benchmark::DoNotOptimize(SumThroughPointer(buffer)); });
}
BENCHMARK(BM_InlineRead4)->Unit(benchmark::kMillisecond);
}
