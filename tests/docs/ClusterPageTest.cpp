// docs/cluster.md's lines for a cluster on this machine, typed as they stand in a folder of
// their own: start, the environment, sinfo, srun, a small arena-eval on the cluster, stop.
// And the script's answer to a command line it does not know.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

struct TShell {
    int Status = -1;
    std::string Out; // standard output and error, as a terminal shows them
};

// command run by bash in folder, with HOME there too: the page's ~ is the test's own.
TShell Shell(const std::string& command, const fs::path& folder)
{
    const fs::path script = folder / "command.sh";
    std::ofstream(script) << command << "\n";
    const fs::path out = folder / "command-output.txt";
    const std::string line = "cd '" + folder.string() + "' && HOME='" + folder.string() + "' bash '" + script.string() + "' > '" +
                             out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    return TShell{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadTextFile(out)};
}

// The first indented block of the section: one command a line.
std::vector<std::string> Steps(const std::string& page, const std::string& heading)
{
    std::vector<std::string> steps;
    const std::size_t section = page.find("\n## " + heading + "\n");
    if (section == std::string::npos) return steps;
    std::istringstream lines(page.substr(section + 1));
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) break;
        if (line.rfind("    ", 0) == 0) steps.push_back(line.substr(4));
        else if (!steps.empty()) break;
    }
    return steps;
}

// The first step that holds word; empty when none does.
std::string StepWith(const std::vector<std::string>& steps, const std::string& word)
{
    for (const auto& s : steps)
        if (s.find(word) != std::string::npos) return s;
    return "";
}

// The processes whose command line or environment name the folder (munged is given its
// socket there, the Slurm daemons find their slurm.conf there), as "pid: command" lines.
std::string DaemonsOf(const fs::path& folder)
{
    std::string found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid())) continue;
        const std::string command = ReadTextFile(entry.path() / "cmdline");
        if ((command + ReadTextFile(entry.path() / "environ")).find(folder.string() + "/") != std::string::npos)
            found += pid + ": " + command.substr(0, command.find('\0')) + "\n";
    }
    return found;
}

bool Installed(const fs::path& folder)
{
    return Shell("for p in munged slurmctld slurmd sinfo srun sbatch; do command -v $p || exit 1; done", folder).Status == 0;
}

class ClusterPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("cluster-page-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The project's top folder as the page's lines see it: the scripts and the build.
        fs::create_directory_symlink(fs::path(std::getenv("ARENA_SOURCE_DIR")) / "scripts", dir_ / "scripts");
        fs::create_directory_symlink(std::getenv("ARENA_BUILD_DIR"), dir_ / "build");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ClusterPage, TheStepsAsTypedStartUseAndStopACluster)
{
    if (!Installed(dir_))
        GTEST_SKIP() << "munged, slurmctld, slurmd or Slurm's commands are not installed (Debian: apt-get install slurmctld "
                        "slurmd slurm-client munge): the steps of docs/cluster.md cannot be followed here";
    const auto steps = Steps(ReadTextFile(fs::path(std::getenv("ARENA_SOURCE_DIR")) / "docs/cluster.md"), "A cluster on this machine");
    const std::string stop = StepWith(steps, "local-cluster.sh stop ");
    ASSERT_FALSE(StepWith(steps, "local-cluster.sh start ").empty()) << "no start in the block";
    ASSERT_NE(StepWith(steps, "local-cluster.sh env ").find("eval \"$("), std::string::npos) << "no env to evaluate in the block";
    ASSERT_FALSE(stop.empty()) << "no stop in the block";
    ASSERT_EQ(steps.back(), stop) << "the block must end with the stop";

    // As a person types them: one shell, stopping at the first step that fails. A stuck step
    // ends after ten minutes, and the stop comes again whatever happened before.
    std::string typed = "set -e\n";
    for (const auto& s : steps) typed += s + "\n";
    std::ofstream(dir_ / "steps.sh") << typed;
    const TShell run = Shell("timeout 600 bash steps.sh", dir_);
    // What the env step evaluates, inside its $( ).
    const std::string evaluated = StepWith(steps, "local-cluster.sh env ");
    const std::size_t from = evaluated.find("$(");
    const TShell env = Shell(evaluated.substr(from + 2, evaluated.rfind(")") - from - 2), dir_);
    const std::string left = DaemonsOf(dir_ / "arena-cluster");
    Shell(stop, dir_);

    EXPECT_EQ(run.Status, 0) << typed << run.Out;
    EXPECT_NE(run.Out.find("local cluster: started"), std::string::npos) << run.Out;
    // sinfo: the partition and its idle node.
    EXPECT_NE(run.Out.find("arena*       up   infinite      1   idle arena-node"), std::string::npos) << run.Out;
    // srun hostname: the job ran on this machine.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_NE(run.Out.find("\n" + std::string(host) + "\n"), std::string::npos) << host << "\n" << run.Out;
    // The arena-eval run on the cluster: its table, left in results/.
    EXPECT_NE(run.Out.find("2 of 2 series finished (seeds 1 to 2), 0 failed; 2 games per series"), std::string::npos) << run.Out;
    EXPECT_NE(ReadTextFile(dir_ / "results/table.txt").find("Best contestant: "), std::string::npos);
    EXPECT_NE(run.Out.find("local cluster: stopped"), std::string::npos) << run.Out;

    // env prints the line the page evaluates, with the folder in full.
    EXPECT_EQ(env.Status, 0) << env.Out;
    EXPECT_EQ(env.Out, "export SLURM_CONF=" + (dir_ / "arena-cluster/slurm.conf").string() + "\n");
    // Stopped by the page's last line: none of the folder's daemons ran on.
    if (run.Status == 0) {
        EXPECT_EQ(left, "");
    }
}

TEST_F(ClusterPage, ACommandLineItDoesNotKnowGetsTheUsage)
{
    const std::string usage = "usage: scripts/slurm/local-cluster.sh start|env|stop DIR\n";
    const struct {
        std::string Args;
        int Status;
        std::string Out;
    } cases[] = {
        {"", 2, usage},
        {"start", 2, usage},
        {"begin here", 2, usage},
        {"start here there", 2, usage},
        {"env nowhere", 1,
         "local cluster: no cluster in nowhere (scripts/slurm/local-cluster.sh start nowhere makes one)\n"},
    };
    for (const auto& c : cases) {
        const TShell run = Shell("scripts/slurm/local-cluster.sh " + c.Args, dir_);
        EXPECT_EQ(run.Status, c.Status) << c.Args;
        EXPECT_EQ(run.Out, c.Out) << c.Args;
    }
    // The usage goes to the error output, nothing to the output.
    EXPECT_EQ(Shell("scripts/slurm/local-cluster.sh 2> /dev/null", dir_).Out, "");
}

} // namespace
