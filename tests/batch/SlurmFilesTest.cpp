// The files a program on Slurm shares with its tasks: batches, reports, keys.
#include <gtest/gtest.h>

#include "batch/SlurmFiles.h"

TEST(SlurmFiles, BatchesReadBackAndReportsOfAnotherRunAreNotTaken)
{
    const std::string key = RunKey("{\"league\":1}", "/shared/j.slurm");
    EXPECT_EQ(key.size(), 16u);
    EXPECT_NE(key, RunKey("{\"league\":1}", "/shared/k.slurm")) << "the same run in another folder is another run";
    // The first seed is the largest 64-bit value, so a signed or narrower parse would show; the
    // last job has an empty detail, which must survive the round trip too.
    const std::vector<TSeriesJob> jobs = {{8, 18446744073709551615ULL, "4 1 0 2"}, {9, 20, "0 1 2 3"}, {10, 21, ""}};
    const TSlurmBatch batch = ParseBatch(BatchText(key, jobs));
    ASSERT_EQ(batch.Error, "");
    EXPECT_EQ(batch.Key, key);
    EXPECT_EQ(batch.Jobs, jobs);
    // In turn: a wrong first word, no key line, a job without a seed, and a negative index.
    for (const std::string& bad : std::vector<std::string>{"league " + key + "\n8 20 1 2 3\n", "8 20 1 2 3 4\n", "batch " + key + "\n8\n",
                                  "batch " + key + "\n-1 20\n"})
        EXPECT_NE(ParseBatch(bad).Error, "") << bad;

    EXPECT_EQ(ReportFileName(jobs[0]), "series-8-4.1.0.2.report");
    // A detail is words, never a path.
    EXPECT_EQ(ReportFileName(TSeriesJob{1, 2, "../../etc x/y"}), "series-1-......etc.x.y.report");
    EXPECT_EQ(ReportOfFile(key, ReportFileText(key, "game 1 ...\n")), "game 1 ...\n");
    // A foreign key and an empty file both give nullopt, which differs from a report with empty
    // text.
    EXPECT_EQ(ReportOfFile(RunKey("{\"league\":2}", "/shared/j.slurm"), ReportFileText(key, "game 1 ...\n")), std::nullopt);
    EXPECT_EQ(ReportOfFile(key, ""), std::nullopt);
}
