// The GI data's hot reads: 10,000 four-byte reads through the page-cached stream the kit's readers
// pull from, against the same 10,000 reads through a plain page-buffered reader (a call per read
// that loads the file's 4,096-byte page around it and copies the four bytes; it once read the
// 40,000 bytes in one call and answered no reads at all); and the difference of two
// sets of 10,000 keys, against std::set_difference over the same (sorted) keys; the chart-aware
// dilation and downsample of a 512 x 512 Meta-pass image, against a plain loop of the same
// dilation and 2 x 2 box downsample over the same image; the kit's update of a lit corner
// (a 16 x 16 floor and a 16 x 8 wall, the wall shading part of the floor), queued and waited for
// on the kit's update thread with its output encoded, against a plain loop of the same gathering
// (the direct light through the same visibility, then two bounces over a dense table of the same
// form factors). "speedup" is baseline time / measured time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/EnlightenMaterials.h"
#include "Platform/GIKit/EnlightenTransport.h"
#include "Platform/GIKit/EnlightenUpdateManager.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/SortedKeyArray.h"
#include "Runtime/GI/VornaGeoStream.h"

namespace
{
constexpr int32_t kReads = 10000;
constexpr int32_t kKeys = 10000;

struct StreamFile
{
    std::string path;
    StreamFile()
    {
        char pattern[] = "/tmp/vorna-gi-bench-XXXXXX";
        const int file = mkstemp(pattern);
        path = pattern;
        std::vector<uint32_t> words(kReads);
        for (int32_t i = 0; i < kReads; ++i)
            words[size_t(i)] = uint32_t(i) * 2654435761u;
        if (write(file, words.data(), words.size() * 4) != ssize_t(words.size() * 4))
            std::abort();
        close(file);
        CreateFileSystem();
    }
    ~StreamFile()
    {
        DestroyFileSystem();
        unlink(path.c_str());
    }
};

// What a stream must do for each read, written plainly: the read's bytes from the buffered page, the
// page around the position loaded from the file when it does not hold them.
struct PlainPagedReader
{
    static constexpr int64_t kPage = 4096;
    explicit PlainPagedReader(FileAccessor& from) : accessor(from) {}
    __attribute__((noinline)) bool ReadWord(uint32_t* word)
    {
        if (position < start || position + 4 > start + length)
        {
            uint64_t read = 0;
            start = position & ~(kPage - 1);
            if (!accessor.ReadAt(uint64_t(start), uint64_t(kPage), page, &read))
                return false;
            length = int64_t(read);
            if (position + 4 > start + length)
                return false;
        }
        std::memcpy(word, page + (position - start), 4);
        position += 4;
        return true;
    }
    FileAccessor& accessor;
    int64_t position = 0, start = 0, length = 0;
    uint8_t page[kPage];
};

void BM_GeoStreamFourByteReads(benchmark::State& state)
{
    static StreamFile file;
    FileAccessor accessor;
    if (!accessor.OpenPath(file.path.c_str(), kFileOpenRead))
        std::abort();
    uint64_t sum = 0;
    auto stream = [&] {
        VornaGeoStream reader(accessor);
        uint32_t word = 0;
        for (int32_t i = 0; i < kReads; ++i)
        {
            reader.Read(&word, 4, 1);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    };
    auto direct = [&] {
        PlainPagedReader reader(accessor);
        uint32_t word = 0;
        for (int32_t i = 0; i < kReads; ++i)
        {
            reader.ReadWord(&word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        stream();
    ReportSpeedup(state, stream, direct, 50);
    accessor.Close();
}
BENCHMARK(BM_GeoStreamFourByteReads);

void BM_SortedKeyDifference(benchmark::State& state)
{
    // Two sets sharing half their keys, appended in random order.
    std::mt19937_64 random(5);
    std::vector<Hash128> all(size_t(kKeys) * 3 / 2);
    for (Hash128& key : all)
        key = Hash128(random(), random());
    SortedKeyArray<SortedKey> current, wanted;
    for (int32_t i = 0; i < kKeys; ++i)
    {
        current.Append(SortedKey{all[size_t(i)]});
        wanted.Append(SortedKey{all[size_t(i + kKeys / 2)]});
    }
    std::vector<Hash128> sortedCurrent(all.begin(), all.begin() + kKeys), sortedWanted(all.begin() + kKeys / 2, all.end());
    std::sort(sortedCurrent.begin(), sortedCurrent.end());
    std::sort(sortedWanted.begin(), sortedWanted.end());
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    std::vector<Hash128> added, removed;
    auto difference = [&] {
        // A changed set, so the content hashes do not cut the walk short.
        wanted.RemoveAt(wanted.Size() - 1);
        wanted.Append(SortedKey{all.back()});
        benchmark::DoNotOptimize(SortedKeyArray<SortedKey>::Difference(current, wanted, toAdd, toRemove));
    };
    auto plain = [&] {
        added.clear();
        removed.clear();
        std::set_difference(sortedWanted.begin(), sortedWanted.end(), sortedCurrent.begin(), sortedCurrent.end(), std::back_inserter(added));
        std::set_difference(sortedCurrent.begin(), sortedCurrent.end(), sortedWanted.begin(), sortedWanted.end(), std::back_inserter(removed));
        benchmark::DoNotOptimize(added.size() + removed.size());
    };
    for (auto _ : state)
        difference();
    ReportSpeedup(state, difference, plain, 50);
}
BENCHMARK(BM_SortedKeyDifference);

void BM_DilateAndDownsample(benchmark::State& state)
{
    // Charts of 32 x 32 texels at the chart map's resolution (half the image's), each covered but
    // for a border of two image texels.
    constexpr int32_t kSize = 512;
    std::vector<uint8_t> image(size_t(kSize) * kSize * 4);
    std::vector<uint32_t> charts(size_t(kSize / 2) * (kSize / 2));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            uint8_t* texel = &image[(size_t(y) * kSize + size_t(x)) * 4];
            const bool covered = x % 64 >= 2 && x % 64 < 62 && y % 64 >= 2 && y % 64 < 62;
            texel[0] = uint8_t(x);
            texel[1] = uint8_t(y);
            texel[2] = uint8_t(x ^ y);
            texel[3] = covered ? 255 : 0;
        }
    for (int32_t y = 0; y < kSize / 2; ++y)
        for (int32_t x = 0; x < kSize / 2; ++x)
            charts[size_t(y) * (kSize / 2) + size_t(x)] = uint32_t((y / 32) * 8 + x / 32 + 1);
    const ChartMap chart{charts.data(), kSize / 2, kSize / 2};
    std::vector<uint8_t> out(size_t(kSize / 2) * (kSize / 2) * 4);
    auto dilated = [&] {
        DilateAndDownsample(image.data(), kSize, kSize, 1, 1, out.data(), &chart);
        benchmark::DoNotOptimize(out.data());
    };
    // The plain side does the same dilation (it only downsampled before, leaving out the pass
    // every call makes): one loop over the image with the chart map indexed at half resolution
    // directly, into a buffer that starts empty, then the 2 x 2 box downsample of that.
    std::vector<uint8_t> filled(image.size());
    std::vector<uint8_t> plainOut(out.size());
    auto box = [&] {
        std::fill(filled.begin(), filled.end(), uint8_t(0));
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const size_t at = size_t(y) * kSize + size_t(x);
                if (image[at * 4 + 3] != 0)
                {
                    std::memcpy(&filled[at * 4], &image[at * 4], 4);
                    continue;
                }
                const uint32_t own = charts[size_t(y / 2) * (kSize / 2) + size_t(x / 2)];
                float alphaSum = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
                int32_t n = 0;
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, kSize - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, kSize - 1); ++nx)
                    {
                        const uint8_t* value = &image[(size_t(ny) * kSize + size_t(nx)) * 4];
                        if (value[3] == 0 || charts[size_t(ny / 2) * (kSize / 2) + size_t(nx / 2)] != own)
                            continue;
                        const float alpha = float(value[3]) / 255.0f;
                        ++n;
                        alphaSum += alpha;
                        r += alpha * float(value[0]) / 255.0f;
                        g += alpha * float(value[1]) / 255.0f;
                        b += alpha * float(value[2]) / 255.0f;
                    }
                if (n == 0)
                    continue;
                uint8_t* target = &filled[at * 4];
                target[0] = uint8_t(r / alphaSum * 255.0f);
                target[1] = uint8_t(g / alphaSum * 255.0f);
                target[2] = uint8_t(b / alphaSum * 255.0f);
                target[3] = uint8_t(alphaSum / float(n) * 255.0f);
            }
        for (int32_t y = 0; y < kSize / 2; ++y)
            for (int32_t x = 0; x < kSize / 2; ++x)
                for (int32_t c = 0; c < 4; ++c)
                {
                    auto at = [&](int32_t sx, int32_t sy) { return uint32_t(filled[(size_t(sy) * kSize + size_t(sx)) * 4 + size_t(c)]); };
                    plainOut[(size_t(y) * (kSize / 2) + size_t(x)) * 4 + size_t(c)] =
                        uint8_t((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) >> 2);
                }
        benchmark::DoNotOptimize(plainOut.data());
    };
    for (auto _ : state)
        dilated();
    ReportSpeedup(state, dilated, box, 5);
    if (out != plainOut)
        state.SkipWithError("the dilation and the plain loop gave different images");
}
BENCHMARK(BM_DilateAndDownsample);

// The host's side of an output: memory the kit writes its texels into.
class BenchOutput final : public Enlighten::IGpuTexture, public Enlighten::IGpuTextureUpdater
{
public:
    BenchOutput(int32_t width, int32_t height) : m_Width(width), m_Memory(size_t(width) * size_t(height) * 4) {}
    void Release() override { GEO_DELETE(this, "BenchOutput"); }
    IGpuTextureUpdater* GetUpdater() override { return this; }
    void* GetMemory() override { return m_Memory.data(); }
    int32_t GetRowPitch() override { return m_Width * 4; }
    int32_t GetSlicePitch() override { return 0; }
    bool IsCpuAccessible() override { return true; }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnLock() override {}
    void OnUnlock() override {}
    bool IsKind(int32_t kind) override { return kind == Enlighten::kOutputTextureKind; }

private:
    int32_t m_Width;
    std::vector<uint8_t> m_Memory;
};

template<class T>
void FillBlock(Enlighten::DataBlock& block, const std::vector<T>& records)
{
    const uint32_t count = uint32_t(records.size());
    if (!Enlighten::AllocateBlock(block, 0, int32_t(4 + sizeof(T) * count)))
        std::abort();
    std::memcpy(block.data, &count, 4);
    std::memcpy(static_cast<uint8_t*>(block.data) + 4, records.data(), sizeof(T) * count);
}

void BM_GIBounceUpdate(benchmark::State& state)
{
    Geo::AnsiAllocator allocator;
    Geo::SetAllocator(&allocator);
    {
        constexpr int32_t kSide = 16, kWallHeight = 8;
        std::vector<Enlighten::InputPoint> points;
        for (int32_t z = 0; z < kSide; ++z)
            for (int32_t x = 0; x < kSide; ++x)
                points.push_back(Enlighten::InputPoint{{0.5f + float(x), 0.0f, 0.5f + float(z)}, {0.0f, 1.0f, 0.0f}, 0});
        for (int32_t y = 0; y < kWallHeight; ++y)
            for (int32_t z = 0; z < kSide; ++z)
                points.push_back(Enlighten::InputPoint{{0.0f, 0.5f + float(y), 0.5f + float(z)}, {1.0f, 0.0f, 0.0f}, 0});
        const uint32_t n = uint32_t(points.size());
        const Geo::GeoGuid guid{0xB0, 0x1};
        std::vector<Enlighten::MaterialPoint> materials(n);
        std::vector<uint32_t> indices(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            materials[i] = Enlighten::MaterialPoint{0, i};
            indices[i] = i;
        }
        Enlighten::InputWorkspace* workspace = Enlighten::CreateInputWorkspace(guid);
        Enlighten::RadSystemCore* core = Enlighten::CreateRadSystemCore(guid, int32_t(n), 1, n);
        Enlighten::ClusterAlbedoWorkspaceMaterialData* material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(guid);
        FillBlock(workspace->blocks[0], points);
        FillBlock(material->blocks[0], std::vector<Geo::GeoGuid>{guid});
        FillBlock(material->blocks[1], materials);
        if (!Enlighten::AllocateBlock(core->blocks[0], 0, int32_t(n * 4)))
            std::abort();
        std::memcpy(core->blocks[0].data, indices.data(), n * 4);

        // Albedo 0.75 everywhere, through the kit's buffers.
        std::vector<uint8_t> image(size_t(n) * 4, 191), albedoMemory(Enlighten::CalcAlbedoBufferSize(workspace));
        std::vector<uint8_t> materialMemory(Enlighten::CalcDynamicMaterialWorkspaceSize(material));
        Enlighten::DynamicMaterialWorkspace* dynamic = Enlighten::CreateDynamicMaterialWorkspace(material, materialMemory.data());
        Enlighten::AlbedoBuffer* albedo = Enlighten::CreateAlbedoBuffer(workspace, albedoMemory.data());
        if (!Enlighten::InitialiseAlbedoBufferFromTexture(dynamic, material, Enlighten::ImageDescriptor{image.data(), int32_t(n), 1, int32_t(n) * 4}, 1,
                                                          albedo))
            std::abort();

        Enlighten::UpdateManagerProperties properties;
        properties.linearOutput = true;
        auto* manager = GEO_NEW(Enlighten::MultithreadCpuUpdateManager, "manager", properties, nullptr);
        Enlighten::CpuSystem* system = manager->AllocateSystem(workspace, nullptr, 1);
        manager->AddSystem(system);
        Enlighten::IGpuTexture* outputs[4] = {GEO_NEW(BenchOutput, "BenchOutput", int32_t(n), 1), GEO_NEW(BenchOutput, "BenchOutput", int32_t(n), 1),
                                              nullptr, nullptr};
        Enlighten::ISystemSolutionSpace* space = manager->AllocateSystemSolutionSpace(core, outputs, Enlighten::kIrradianceFormatRGBM);
        system->SetSolutionSpaces(&space, 1);
        Enlighten::SystemAlbedoData albedoData;
        albedoData.albedoBuffer = albedo;
        albedoData.valid = 1;
        manager->EnqueueCommand(
            Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(guid, albedoData, &Enlighten::BaseSystem::SetAlbedoData));
        // A low sun from beyond the wall: the wall's shadow covers the floor's near half.
        Enlighten::DirectionalLight sun{};
        sun.header.type = Enlighten::kDirectionalLightType;
        sun.direction[0] = 0.8f;
        sun.direction[1] = -0.6f;
        sun.colour[0] = sun.colour[1] = sun.colour[2] = 2.0f;
        sun.id = Geo::GeoGuid{5, 5};
        Enlighten::UpdateManagerWorkerProperties worker;
        worker.bounceScale = 1.0f;
        manager->SetWorkerProperties(worker);
        auto update = [&] {
            // The light sent again, as a moving light is: the system solves in every update.
            manager->EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(sun));
            manager->RunUpdate();
            manager->FlushCommands();
        };
        update();

        // The plain side: the same factors as a dense table (built once, as the kit builds its own).
        Enlighten::PointTransport transport;
        if (!transport.Build(points.data(), n))
            std::abort();
        std::vector<float> factors(size_t(n) * n, 0.0f);
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t count = 0;
            const Enlighten::PointLink* links = transport.GetLinks(i, count);
            for (uint32_t k = 0; k < count; ++k)
                factors[size_t(i) * n + links[k].from] = links[k].factor;
        }
        Enlighten::LightRecord record;
        Enlighten::MakeLightRecord(sun, record);
        std::vector<float> direct(size_t(n) * 3), sent(size_t(n) * 3), gathered(size_t(n) * 3);
        auto plain = [&] {
            for (uint32_t i = 0; i < n; ++i)
            {
                float rgb[3] = {0.0f, 0.0f, 0.0f}, towards[3];
                Enlighten::LightArrivingAt(record, points[i].position, rgb, towards);
                const float cosine = points[i].normal[0] * towards[0] + points[i].normal[1] * towards[1] + points[i].normal[2] * towards[2];
                const bool lit = cosine > 0.0f && !transport.IsHidden(i, towards, INFINITY);
                for (int32_t c = 0; c < 3; ++c)
                    direct[size_t(i) * 3 + size_t(c)] = lit ? rgb[c] * cosine : 0.0f;
            }
            std::fill(gathered.begin(), gathered.end(), 0.0f);
            for (int32_t bounce = 0; bounce < 2; ++bounce)
            {
                for (size_t at = 0; at < sent.size(); ++at)
                    sent[at] = float(albedo->Texels()[at / 3 * 4 + at % 3]) / 255.0f * (direct[at] + gathered[at]);
                for (uint32_t i = 0; i < n; ++i)
                {
                    float sum[3] = {0.0f, 0.0f, 0.0f};
                    for (uint32_t j = 0; j < n; ++j)
                        for (int32_t c = 0; c < 3; ++c)
                            sum[c] += factors[size_t(i) * n + j] * sent[size_t(j) * 3 + size_t(c)];
                    std::memcpy(&gathered[size_t(i) * 3], sum, sizeof(sum));
                }
            }
            benchmark::DoNotOptimize(gathered.data());
        };
        for (auto _ : state)
            update();
        ReportSpeedup(state, update, plain, 10);
        state.counters["update_ms"] = SecondsFor(update, 10) * 100.0;
        // What the kit's points got, against the plain loop's direct plus gathered light.
        const float* lighting = system->GetInputLighting();
        for (size_t at = 0; at < direct.size(); ++at)
            if (std::fabs(lighting[at] - (direct[at] + gathered[at])) > 1e-3f)
            {
                state.SkipWithError("the kit and the plain loop gathered different light");
                break;
            }
        manager->Release();
        Enlighten::ReleaseInputWorkspace(workspace);
        Enlighten::ReleaseRadSystemCore(core);
        Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    }
    Geo::SetAllocator(nullptr);
}
BENCHMARK(BM_GIBounceUpdate)->Unit(benchmark::kMillisecond);
} // namespace
