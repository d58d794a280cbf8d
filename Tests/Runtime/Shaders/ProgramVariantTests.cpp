// Stage programs: variant scores and choice, the per-keyword-set cache, variants the device
// rejects, removal, and GPU programs created once.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Tests/Runtime/Shaders/ShaderModelBuilders.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace shadertest;
// Two distinct keyword indices. Some requests below add 42, 43 or 44, which no variant declares.
constexpr int32_t kA = 40;
constexpr int32_t kB = 41;

// The first argument of the score is the request, the second the variant's set. Each shared
// keyword adds 1 and each variant keyword that the request lacks takes off 16, so {A} against {A,
// B} gives 1 - 16 = -15. A requested keyword that the variant lacks costs nothing.
TEST(ProgramVariants, ScoresAndChoice)
{
    const ShaderKeywordSet a = Keywords({kA});
    EXPECT_EQ(0, Lumisyn::ScoreShaderVariant(a, Keywords({})));
    EXPECT_EQ(1, Lumisyn::ScoreShaderVariant(a, Keywords({kA})));
    EXPECT_EQ(-15, Lumisyn::ScoreShaderVariant(a, Keywords({kA, kB})));
    EXPECT_EQ(-16, Lumisyn::ScoreShaderVariant(a, Keywords({kB})));
    EXPECT_EQ(2, Lumisyn::ScoreShaderVariant(Keywords({kA, kB}), Keywords({kA, kB})));

    ScopedShaderTestDevice scoped;
    // For the request {A} these four variants score 0, 1, -15 and -16, so index 1 wins. For {A, B}
    // they score 0, 1, 2 and 1, so index 2 wins. The indices expected below depend on this order.
    Lumisyn::Program* program = MakeProgram(Lumisyn::kProgramStageVertex,
                                            {Keywords({}), Keywords({kA}), Keywords({kA, kB}), Keywords({kB})});
    // Starts at a value other than the expected one, so the check on it proves that the lookup
    // wrote it.
    int32_t status = -1;
    EXPECT_EQ(program->GetVariant(1), program->FindSubProgram(a, nullptr, &status));
    EXPECT_EQ(Lumisyn::kSubProgramFound, status);
    EXPECT_EQ(program->GetVariant(2), program->FindSubProgram(Keywords({kA, kB}), nullptr, &status));
    // Created once, on first choice only.
    EXPECT_EQ(2u, scoped.device.createdPrograms.size());
    // Repeats the first request: the same variant must come back and the device's list must stay
    // at two, one for each variant chosen so far. The two variants never chosen cost no GPU
    // program.
    EXPECT_EQ(program->GetVariant(1), program->FindSubProgram(a, nullptr, &status));
    EXPECT_EQ(2u, scoped.device.createdPrograms.size());
    EXPECT_NE(nullptr, program->GetVariant(1)->GetGpuProgram());
    // Once the GPU program exists, the variant reports no code bytes of its own.
    EXPECT_EQ(0u, program->GetVariant(1)->GetCodeSize());
    program->Release(kMemShader);
}

TEST(ProgramVariants, CachedAnswersIncludingNoneAndTiesAfterRemoval)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::Program* empty = MakeProgram(Lumisyn::kProgramStageVertex, {});
    int32_t status = 0;
    // With no variants and no GPU program id set, the lookup gives null and stores nothing.
    EXPECT_EQ(nullptr, empty->FindSubProgram(Keywords({kA}), nullptr, &status));
    EXPECT_EQ(0, empty->GetCachedCount());
    // After an id is set, null becomes an answer worth caching: the two equal requests that follow
    // leave one entry, not two.
    empty->SetGpuProgramId(3);
    EXPECT_EQ(nullptr, empty->FindSubProgram(Keywords({kA}), nullptr, &status));
    EXPECT_EQ(nullptr, empty->FindSubProgram(Keywords({kA}), nullptr, &status));
    EXPECT_EQ(1, empty->GetCachedCount());
    empty->Release(kMemShader);

    // {A} and {B} tie for k = {}; {A} is earlier. Removing the first variant moves {B} (the
    // last) into its place, ahead of {A}.
    Lumisyn::Program* ties =
        MakeProgram(Lumisyn::kProgramStageVertex, {Keywords({kA, kB}), Keywords({kA}), Keywords({kB})});
    // Both pointers are taken before the removal, because indices shift there and could no longer
    // tell the variants apart.
    const Lumisyn::SubProgram* variantA = ties->GetVariant(1);
    const Lumisyn::SubProgram* variantB = ties->GetVariant(2);
    // The empty request scores -32 for {A, B} and -16 for both {A} and {B}; on equal scores the
    // lower index wins.
    EXPECT_EQ(variantA, ties->FindSubProgram(Keywords({}), nullptr, &status));
    dynamic_array<ShaderKeywordSet> remove(kMemTempAlloc);
    remove.push_back(Keywords({kA, kB}));
    ties->RemoveVariants(remove);
    EXPECT_EQ(2, ties->GetVariantCount());
    // The removal must empty the cache: the entry for the empty request still names {A}, while the
    // new order {B}, {A} makes {B} the right answer.
    EXPECT_EQ(0, ties->GetCachedCount());
    EXPECT_EQ(variantB, ties->FindSubProgram(Keywords({}), nullptr, &status));
    ties->Release(kMemShader);
    // One call for the variant removed above and two for those the program still held at its
    // release. The program without variants adds none.
    EXPECT_EQ(1u + 2u, size_t(std::count(scoped.device.calls.begin(), scoped.device.calls.end(), "DestroySubProgram")));
}

TEST(ProgramVariants, AProgramMadeWhereAnotherWasFreedAnswersWithItsOwnVariants)
{
    ScopedShaderTestDevice scoped;
    // The same request, asked twice of each program (the second answer is the thread's kept
    // one), of programs whose matching variant sits at alternating places; each is freed before
    // the next is made, so a new one may well take the old one's memory.
    for (int32_t round = 0; round < 6; ++round)
    {
        // Even rounds put {A} at index 0, odd rounds at index 1. An answer kept from the previous
        // round's program would therefore be wrong for this one, even if both programs had the
        // same address.
        const bool matchFirst = round % 2 == 0;
        Lumisyn::Program* program =
            MakeProgram(Lumisyn::kProgramStageVertex, matchFirst ? std::vector<ShaderKeywordSet>{Keywords({kA}), Keywords({})}
                                                                 : std::vector<ShaderKeywordSet>{Keywords({}), Keywords({kA})});
        const Lumisyn::SubProgram* expected = program->GetVariant(matchFirst ? 0 : 1);
        int32_t status = -1;
        EXPECT_EQ(expected, program->FindSubProgram(Keywords({kA}), nullptr, &status)) << round;
        // The same request again on the same thread must agree with the lookup before it.
        EXPECT_EQ(expected, program->FindSubProgram(Keywords({kA}), nullptr, &status)) << round;
        EXPECT_EQ(Lumisyn::kSubProgramFound, status);
        program->Release(kMemShader);
    }
}

TEST(ProgramVariants, ThreadsAskingAgainAndAgainGetTheCachedAnswers)
{
    ScopedShaderTestDevice scoped;
    Lumisyn::Program* program = MakeProgram(Lumisyn::kProgramStageVertex, {Keywords({}), Keywords({kA}), Keywords({kB})});
    constexpr int32_t kThreads = 4;
    // Each thread counts in its own element, so no lock or atomic is needed; the main thread reads
    // the counts only after the joins.
    int32_t wrong[kThreads] = {};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int32_t i = 0; i < 300; ++i)
            {
                int32_t status = 0;
                // Shifting by the thread's number makes the threads ask for different sets at the
                // same step: thread 0 begins with 0, 1, 2 and thread 1 with 1, 2, 0. The pick is
                // also the index of the expected variant, since the variants are {}, {A}, {B} in
                // that order.
                const int32_t pick = (i + t) % 3;
                const ShaderKeywordSet request = pick == 0 ? Keywords({}) : Keywords({pick == 1 ? kA : kB});
                if (program->FindSubProgram(request, nullptr, &status) != program->GetVariant(pick))
                    ++wrong[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int32_t count : wrong)
        EXPECT_EQ(0, count);
    // Three distinct requests leave three entries, however many threads missed the cache at the
    // same moment.
    EXPECT_EQ(3, program->GetCachedCount());
    program->Release(kMemShader);
}

TEST(ProgramVariants, UnsupportedVariantIsExcludedForEveryRequestOnlyWithTheOutSet)
{
    ScopedShaderTestDevice scoped;
    // Built by hand because the two variants need different code texts; the one holding
    // "unsupported" is the one the test device turns down. The number after each text is its
    // length, 2 and 11.
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(2, Lumisyn::kProgramStageFragment);
    program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "ok", 2, nullptr, Keywords({})));
    program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "unsupported", 11, nullptr, Keywords({kA})));
    int32_t status = 0;
    // Without the out set only k is listed: the variant stays selectable for other requests.
    EXPECT_EQ(program->GetVariant(1), program->FindSubProgram(Keywords({kA, kB}), nullptr, &status));
    EXPECT_EQ(Lumisyn::kSubProgramUnsupported, status);
    // Another request that also scores 1 for {A} and 0 for {} picks the same variant again, since
    // only {A, B} has been listed so far. The rejected variant is still returned, and the status
    // alone tells the caller it cannot be used.
    EXPECT_EQ(program->GetVariant(1), program->FindSubProgram(Keywords({kA, 42}), nullptr, &status));
    EXPECT_EQ(Lumisyn::kSubProgramUnsupported, status);
    // With it the variant's own set goes too, for every request; none of these were cached.
    ShaderKeywordSet variantSet;
    EXPECT_EQ(program->GetVariant(1), program->FindSubProgram(Keywords({kA, 43}), &variantSet, &status));
    EXPECT_EQ(Lumisyn::kSubProgramUnsupported, status);
    EXPECT_EQ(Keywords({kA}), variantSet);
    // Answers with the unsupported status must stay out of the cache, or the requests below would
    // keep getting the rejected variant.
    EXPECT_EQ(0, program->GetCachedCount());
    // The first request was listed earlier, the second equals the variant's own set and the third
    // is new. All three now fall back to the variant without keywords.
    for (const ShaderKeywordSet& request : {Keywords({kA, kB}), Keywords({kA}), Keywords({kA, 44})})
    {
        EXPECT_EQ(program->GetVariant(0), program->FindSubProgram(request, nullptr, &status));
        EXPECT_EQ(Lumisyn::kSubProgramFound, status);
    }
    // The device was asked once per variant.
    EXPECT_EQ(2u, scoped.device.createdPrograms.size());
    program->Release(kMemShader);

    // A variant whose GPU program already reports unsupported is refused when added.
    Lumisyn::Program* adding = VORNA_NEW(Lumisyn::Program, kMemShader)(1, Lumisyn::kProgramStageVertex);
    Lumisyn::SubProgram* rejected = VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "unsupported", 11, nullptr,
                                                                               Keywords({kB}));
    Lumisyn::ReadWriteSpinLock lock;
    // The GPU program must exist before the variant is added, because the refusal depends on what
    // that program reports.
    rejected->EnsureCreated(lock);
    adding->AddSubProgram(rejected);
    // True although no variant is held: the refused set alone, kept in the unsupported list, makes
    // the program count as having sub-programs.
    EXPECT_TRUE(adding->HasSubPrograms());
    EXPECT_EQ(0, adding->GetVariantCount());
    const dynamic_array<ShaderKeywordSet>& unsupported = adding->GetUnsupportedKeywordSets();
    ASSERT_EQ(1u, unsupported.size());
    EXPECT_EQ(Keywords({kB}), unsupported[0]);
    // Ends the read of the unsupported list, so it comes after the last use of the reference and
    // before the release.
    adding->EndRead();
    adding->Release(kMemShader);
}

TEST(ProgramVariants, EveryVariantCountsAsSupportedOnTheNullRenderer)
{
    ScopedShaderTestDevice scoped;
    // Set before the lookup, which is where the variant's support gets decided. On the test
    // device's usual renderer the same code text is refused.
    scoped.device.MutableCaps().renderer = GfxDeviceRenderer::Null;
    Lumisyn::Program* program = MakeProgram(Lumisyn::kProgramStageVertex, {Keywords({})}, "unsupported");
    int32_t status = 2;
    EXPECT_EQ(program->GetVariant(0), program->FindSubProgram(Keywords({}), nullptr, &status));
    EXPECT_EQ(Lumisyn::kSubProgramFound, status);
    program->Release(kMemShader);
}

TEST(ProgramVariants, ShadowVariantsAndDrawTimeIdsStaySorted)
{
    Lumisyn::Program* program = MakeProgram(Lumisyn::kProgramStageVertex, {Keywords({}), Keywords({6})});
    program->UpdateShadowVariantFlag();
    EXPECT_TRUE(program->HasShadowVariants());
    program->Release(kMemShader);

    dynamic_array<int32_t> ids(kMemTempAlloc);
    bool inserted = false;
    // The list grows to 7, then 3 7, then 3 7 9, then 3 5 7 9. The second 3 is found in place, so
    // nothing is added and the flag ends up false.
    for (int32_t id : {7, 3, 9, 5, 3})
        Lumisyn::SortedIntVector::LowerBound(ids, id, &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ((std::vector<int32_t>{3, 5, 7, 9}), std::vector<int32_t>(ids.begin(), ids.end()));
}

TEST(ProgramVariants, ConcurrentRequestsAgreeAndOneGpuProgramSurvives)
{
    ScopedShaderTestDevice scoped;
    // A fresh program in each round makes the threads race again for the first creation; a single
    // program would offer that race only once.
    for (int32_t round = 0; round < 20; ++round)
    {
        Lumisyn::Program* program = MakeProgram(Lumisyn::kProgramStageVertex, {Keywords({}), Keywords({kA})});
        constexpr int32_t kThreads = 4;
        Lumisyn::SubProgram* answers[kThreads] = {};
        std::vector<std::thread> threads;
        for (int32_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                int32_t status = 0;
                answers[t] = program->FindSubProgram(Keywords({kA}), nullptr, &status);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (Lumisyn::SubProgram* answer : answers)
            EXPECT_EQ(program->GetVariant(1), answer);
        ASSERT_NE(nullptr, program->GetVariant(1)->GetGpuProgram());
        // All threads asked for the same set, so the cache holds one entry even if several of them
        // computed the answer.
        EXPECT_EQ(1, program->GetCachedCount());
        // Deletes the GPU program that was kept, which the final comparison of created and deleted
        // programs relies on.
        program->Release(kMemShader);
    }
    // Every program created and not kept was deleted at once; the kept ones with their variants.
    EXPECT_EQ(int32_t(scoped.device.createdPrograms.size()), scoped.device.deletedPrograms.load());
}
}
