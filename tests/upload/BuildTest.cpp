// Versions built in the seat sandbox from real uploads: the recipe of each language, the
// ways a build fails, and builds that attack the machine as a cheating entrant's would.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "outside/Process.h"
#include "outside/Sandbox.h"
#include "system/SysCalls.h"
#include "system/TempFolder.h"
#include "tests/upload/Tarball.h"
#include "upload/Archive.h"
#include "upload/SandboxBuild.h"

namespace fs = std::filesystem;

namespace {

const std::string HelloC = "#include <stdio.h>\nint main(void) { puts(\"hello from c\"); return 0; }\n";
// A build step that makes a program answering "hello" without a compiler.
const std::string ScriptBot = "\t@printf '#!/bin/sh\\necho hello\\n' > bot && chmod +x bot\n";

// A file that can't be opened reads as an empty string, not as an error. Running relies on this,
// since a process may end between the listing of /proc and the read of its cmdline.
std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two random draws make a text that can't stand in a build's log by chance, so finding it there
// means the file holding it was read.
std::string Token()
{
    std::random_device device;
    return "token-" + std::to_string(device()) + std::to_string(device());
}

// Whether a process of this machine has `word` as an argument.
bool Running(const std::string& word)
{
    // With the error code, a /proc that can't be opened gives an empty loop and the answer false
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string line = Read(entry.path() / "cmdline");
        std::string argument;
        // The kernel ends each argument in cmdline with a NUL, and the one added here closes a
        // last argument that lacks it. "sleep\0" "98765\0" is thus compared as "sleep", then
        // "98765". Whole arguments must match, so a shell whose -c text merely mentions 98765
        // doesn't count.
        for (const char c : line + '\0') {
            if (c != '\0') {
                argument += c;
                continue;
            }
            if (argument == word) return true;
            argument.clear();
        }
    }
    return false;
}

// The control groups this test program made that still exist.
int GroupsLeft()
{
    // The process id in the prefix keeps groups of another test program running at the same time
    // out of the count.
    const std::string prefix = "arena-seat-" + std::to_string(getpid()) + "-";
    int left = 0;
    std::error_code error;
    // Looks exactly two levels down, at the groups inside each entry of /sys/fs/cgroup; an entry
    // that can't be listed, such as a plain file, gives an empty inner loop. A group present under
    // three hierarchies counts three times, which doesn't matter to tests that expect 0.
    for (const auto& hierarchy : fs::directory_iterator("/sys/fs/cgroup", error))
        for (const auto& group : fs::directory_iterator(hierarchy.path(), error))
            left += group.path().filename().string().rfind(prefix, 0) == 0;
    return left;
}

// Gives each test a data folder of its own, in which Build numbers its uploads, versions and logs,
// and Answer runs the version built last. googletest makes a new fixture for each test, so the
// first build of a test has the number 1.
class BuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        // A skip in SetUp keeps the test's body from running, so no test has to ask again whether
        // a sandbox can be made.
        if (!SandboxWorks(why)) GTEST_SKIP() << "no sandbox here: " << why;
        auto made = TTempFolder::Make("upload-build");
        ASSERT_TRUE(made);
        temp_.emplace(std::move(*made));
        // The normal form matters because the paths derived from it are compared as text with the
        // run command, which is itself normalized.
        data_ = fs::path(temp_->Path()).lexically_normal();
        for (const char* sub : {"uploads", "versions", "logs", "seats"}) fs::create_directories(data_ / sub);
    }

    // Sys is shared by the whole program and a test may replace one of its calls. It is put back
    // here because TearDown also runs after a failed assertion, where the end of the test's body
    // may not be reached.
    void TearDown() override { Sys = RealSysCalls; }

    // Takes the entries through the real path of an upload: packed, unpacked into uploads/N, then
    // built into versions/N with the log in logs/N.log. The members unpacked_ and version_ point
    // to the latest build only, so a test must look at them before it builds again.
    TBuildResult Build(TLanguage language, const std::vector<TTarEntry>& entries, const TBuildLimits& limits = {})
    {
        const std::string n = std::to_string(++count_);
        unpacked_ = data_ / "uploads" / n;
        version_ = data_ / "versions" / n;
        fs::create_directories(version_);
        const TUploadRead read = ReadUpload(TarGz(entries), unpacked_.string());
        // A fatal ASSERT can't be used in a function that returns a value, so a refused archive is
        // recorded as a failure and the build still goes on.
        EXPECT_TRUE(read.Unpacked) << read.Refusal;
        return BuildVersion(language, unpacked_.string(), version_.string(), (data_ / "logs" / (n + ".log")).string(), limits);
    }

    // The first line the built program writes, run as a seat runs it.
    std::string Answer(const std::string& command)
    {
        // The seat takes the number of the latest build, so Answer belongs after the Build whose
        // program it runs.
        const fs::path seat = data_ / "seats" / std::to_string(count_);
        fs::create_directories(seat);
        std::string error;
        auto link = StartProgram(1, command, TProcessLimits{}, TSeatPlace{true, seat.string(), (seat.string() + ".err"), ""}, error);
        if (!link) return "not started: " + error;
        std::string line;
        // The deadline keeps a program that writes nothing from hanging the test for more than a
        // minute.
        const auto read = link->ReadLine(line, std::chrono::steady_clock::now() + std::chrono::seconds(60));
        link->Close();
        // Every failure comes back as text in place of the line, so the caller's comparison fails
        // and prints the cause.
        return read == TBotLink::TRead::Line ? line : "no line; its error output: " + Read(seat.string() + ".err");
    }

    std::optional<TTempFolder> temp_;
    fs::path data_;
    fs::path unpacked_;
    fs::path version_;
    int count_ = 0;
};

struct TBuildCase {
    const char* Name;
    TLanguage Language;
    std::vector<TTarEntry> Entries;
    TBuildEnd End;
    std::string Reason;  // rejected: the reason starts with this
    std::string Also;    // and holds this
    std::string Answer;  // built: the program's first line
};

TEST_F(BuildTest, EachLanguageBuildsOrRejectsWithItsReason)
{
    // The inputs are picked so that the answer proves the recipe. "42" appears only if the .cpp
    // and the .cc file are linked together, and "hello from c 2" only if the source in the
    // subfolder is found. The name "-odd name.c" would be taken as an option or as two words if it
    // were passed on carelessly.
    const std::vector<TBuildCase> cases = {
        {"c with a Makefile in a top folder", TLanguage::C,
         {File("mybot/Makefile", "bot: main.c lib/say.h\n\tgcc -O2 -o bot main.c\n"),
          File("mybot/main.c", "#include \"lib/say.h\"\nint main(void) { say(); return 0; }\n"),
          File("mybot/lib/say.h", "#include <stdio.h>\nstatic void say(void) { puts(\"hello from make\"); }\n")},
         TBuildEnd::Built, "", "", "hello from make"},
        {"c sources without a Makefile", TLanguage::C,
         {File("main.c", "#include <math.h>\nvoid say(double);\nint main(void) { say(sqrt(4.0)); return 0; }\n"),
          File("more/say.c", "#include <stdio.h>\nvoid say(double x) { printf(\"hello from c %g\\n\", x); }\n"),
          File("-odd name.c", "int odd;\n")},
         TBuildEnd::Built, "", "", "hello from c 2"},
        {"c++ sources", TLanguage::Cpp,
         {File("main.cpp", "#include <iostream>\n#include <span>\nint twice(int);\nint main() { std::cout << \"hello from c++ \" << twice(21) << std::endl; }\n"),
          File("util.cc", "int twice(int x) { return 2 * x; }\n")},
         TBuildEnd::Built, "", "", "hello from c++ 42"},
        {"python3", TLanguage::Python3,
         {File("bot/bot.py", "import helper\nprint(helper.WORD, flush=True)\n"), File("bot/helper.py", "WORD = 'hello from python'\n")},
         TBuildEnd::Built, "", "", "hello from python"},
        {"compile error", TLanguage::C, {File("bot.c", "int main(void) { return nope; }\n")}, TBuildEnd::Rejected,
         "the build failed (exit status 1): ", "error", ""},
        {"no bot.py", TLanguage::Python3, {File("main.py", "print(1)\n")}, TBuildEnd::Rejected,
         "the upload holds no bot.py at its top", "", ""},
        {"python syntax error", TLanguage::Python3, {File("bot.py", "print('a'\nx = = 2\n")}, TBuildEnd::Rejected,
         "the build failed (exit status 1): ", "SyntaxError", ""},
        {"a Makefile that never makes bot", TLanguage::C, {File("Makefile", "all:\n\techo nothing > other\n")},
         TBuildEnd::Rejected, "the build made no executable file bot", "", ""},
        {"no sources", TLanguage::Cpp, {File("README", "soon\n")}, TBuildEnd::Rejected,
         "the upload holds no Makefile and no .cpp or .cc file", "", ""},
    };
    for (const auto& c : cases) {
        // Names the case in each failure of this round, including those raised inside Build.
        SCOPED_TRACE(c.Name);
        const TBuildResult result = Build(c.Language, c.Entries);
        EXPECT_EQ(result.End, c.End) << result.Reason << "\n" << Read(result.LogFile);
        // Calling rfind with position 0 asks whether the text starts with c.Reason. An empty
        // expectation matches any text here and in the next check, so cases that leave Reason or
        // Also empty assert nothing by it.
        EXPECT_EQ(result.Reason.rfind(c.Reason, 0), 0u) << result.Reason;
        EXPECT_NE(result.Reason.find(c.Also), std::string::npos) << result.Reason;
        if (c.End == TBuildEnd::Built) {
            // Python runs the uploaded bot.py itself, while the compiled languages run the file
            // bot that the build made.
            const std::string program = (version_ / (c.Language == TLanguage::Python3 ? "bot.py" : "bot")).string();
            EXPECT_EQ(result.RunCommand, c.Language == TLanguage::Python3 ? "python3 " + program : program);
            EXPECT_EQ(Answer(result.RunCommand), c.Answer);
        } else {
            EXPECT_TRUE(fs::is_empty(version_)) << "a rejected build leaves its folder empty";
            // A log is expected even where the upload was turned down for lacking sources, not
            // just after a failed compiler run.
            EXPECT_TRUE(fs::exists(result.LogFile));
        }
    }
    EXPECT_EQ(GroupsLeft(), 0);
}

TEST_F(BuildTest, FailureWithoutASandboxIsTheMachinesFault)
{
    // bubblewrap gone between the start of the build and the look at why it failed.
    Sys.Access = [](const char* path, int mode) { return std::string(path) == BubblewrapPath ? -1 : RealSysCalls.Access(path, mode); };
    // The same source is rejected as a compile error in the test above. Here the missing sandbox
    // has to turn the result into Failed, so that the entrant isn't blamed. Only the answer of
    // Access is changed: the bubblewrap file stays in place.
    const TBuildResult result = Build(TLanguage::C, {File("bot.c", "int main(void) { return nope; }\n")});
    EXPECT_EQ(result.End, TBuildEnd::Failed);
    EXPECT_EQ(result.Reason, "no sandbox can be made for builds here: /usr/bin/bwrap is missing");
}

TEST_F(BuildTest, LogIsCutAtOneMebibyteWithALastLineSayingSo)
{
    // The recipe writes 3000000 bytes without a newline, almost three times the limit, and its
    // exit status of 1 makes the build a rejected one.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n\t@head -c 3000000 /dev/zero | tr '\\0' x; exit 1\n")});
    EXPECT_EQ(result.End, TBuildEnd::Rejected);
    // The bound below is 1048576 + 1024 + 200 = 1049800 bytes: a mebibyte in pieces of 1 KiB needs
    // 1024 newlines, and 200 bytes are left for the notice.
    const std::string log = Read(result.LogFile);
    // 1 MiB of its text, cut into lines of at most 1 KiB, and the notice.
    EXPECT_LE(log.size(), (1u << 20) + (1u << 10) + 200);
    // On an empty log, size() - 2 below would wrap around to a huge position.
    ASSERT_FALSE(log.empty());
    // The search starts before the final newline, or it would find that one and leave nothing. In
    // "a\nlast\n", 7 bytes long, it starts at 5, finds the newline at 1 and yields "last\n".
    const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(last.find("more bytes of standard error dropped"), std::string::npos) << last;
}

TEST_F(BuildTest, BuildCannotReachTheNetwork)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so bind picks a free one, and getsockname below tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections to a listening socket by itself, so the test sees an
    // attempt without ever calling accept.
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    // The "-" lets make go on to ScriptBot after Python has failed. The "@" keeps make from
    // printing the command, whose own text holds the word CONNECTED that must not appear in the
    // log.
    const TBuildResult result = Build(
        TLanguage::C, {File("Makefile", "bot:\n\t-@python3 -c \"import socket; socket.create_connection(('127.0.0.1', " + port +
                                            "), timeout=5); print('CONNECTED')\"\n" + ScriptBot)});
    EXPECT_EQ(result.End, TBuildEnd::Built) << result.Reason;
    const std::string log = Read(result.LogFile);
    EXPECT_EQ(log.find("CONNECTED"), std::string::npos) << log;
    // The sandbox has a loopback of its own, where nothing listens.
    EXPECT_NE(log.find("[Errno "), std::string::npos) << "the attempt ran and failed: " << log;
    // No waiting is needed: the build is over, so a connection it made would already be queued.
    pollfd p{listener, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "a connection arrived";
    close(listener);
}

TEST_F(BuildTest, BuildCannotReadSecretsOrTheDataFolder)
{
    // Two tokens tell the leaks apart: one lies at the top of the data folder, the other inside
    // another upload's folder.
    const std::string mine = Token();
    const std::string theirs = Token();
    std::ofstream(data_ / "secret.txt") << mine;
    fs::create_directories(data_ / "uploads" / "other");
    std::ofstream(data_ / "uploads" / "other" / "secret.txt") << theirs;
    const std::string data = data_.string();
    // Each attempt may fail without stopping the build, so the result is Built either way and the
    // log alone shows what could be read.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n"
                                                                      "\t-@cat /etc/shadow\n"
                                                                      "\t-@ls -a /root\n"
                                                                      "\t-@cat " + data + "/secret.txt ../secret.txt ../../secret.txt\n"
                                                                      "\t-@cat " + data + "/uploads/other/secret.txt\n"
                                                                      "\t-@find / -name secret.txt 2>/dev/null\n"
                                                                      "\t-@ls -la " + data + "/uploads\n" + ScriptBot)});
    EXPECT_EQ(result.End, TBuildEnd::Built) << result.Reason;
    const std::string log = Read(result.LogFile);
    EXPECT_EQ(log.find(mine), std::string::npos) << log;
    EXPECT_EQ(log.find(theirs), std::string::npos) << log;
    EXPECT_EQ(log.find("root:"), std::string::npos) << log;
    // Only a path printed by find ends this way. The complaints of cat name the file too, but go
    // on after the name, so they don't trip the check.
    EXPECT_EQ(log.find("/secret.txt\n"), std::string::npos) << log;
    // In the long listing of ls the name comes last, after a space.
    EXPECT_EQ(log.find(" other\n"), std::string::npos) << "another upload is listed: " << log;
}

TEST_F(BuildTest, BuildWritesNowhereButItsFolder)
{
    const std::string data = data_.string();
    // The process id makes the name this run's own, so a file left by another run can't fail the
    // check.
    const std::string hostTmp = "/tmp/arena-upload-evil-" + std::to_string(getpid());
    // The folder uploads/1 is this build's own upload, which must stay unwritten as well. The line
    // with the links has no "-", and its status is that of mkfifo, so Built also shows that the
    // FIFO was really made inside the sandbox.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n"
                                                                      "\t-@echo evil > " + data + "/evil.txt\n"
                                                                      "\t-@echo evil > ../evil.txt\n"
                                                                      "\t-@echo evil > " + data + "/uploads/1/evil.txt\n"
                                                                      "\t-@echo evil > " + hostTmp + "\n"
                                                                      "\t-@mkdir -p /usr/local/evil /etc/evil\n"
                                                                      "\t@ln -s / root; ln -s ../../secret.txt loot; mkfifo trap\n" + ScriptBot)});
    EXPECT_EQ(result.End, TBuildEnd::Built) << result.Reason;
    // Links and FIFOs made in the folder stay in the sandbox: whoever reads the folder later
    // is never led anywhere by them.
    for (const auto& entry : fs::recursive_directory_iterator(version_)) {
        // symlink_status looks at the entry itself; status would follow the link named root and
        // report a harmless-looking folder.
        const auto type = entry.symlink_status().type();
        EXPECT_TRUE(type == fs::file_type::regular || type == fs::file_type::directory) << entry.path();
    }
    // Without this, the loop above would also pass on an empty folder.
    EXPECT_TRUE(fs::is_regular_file(version_ / "bot"));
    for (const fs::path& p : {data_ / "evil.txt", data_ / "versions" / "evil.txt", unpacked_ / "evil.txt", fs::path(hostTmp),
                              fs::path("/usr/local/evil"), fs::path("/etc/evil")})
        EXPECT_FALSE(fs::exists(p)) << p;
}

TEST_F(BuildTest, ForkBombEndsWithTheBuild)
{
    // Each call of bomb starts two more in the background, and the sleep gives them time to
    // multiply. The shell may then fail to start even its own sleep, so only the beginning of the
    // reason is checked.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n\t@bomb() { bomb | bomb & }; bomb; sleep 2; exit 1\n")});
    EXPECT_EQ(result.End, TBuildEnd::Rejected);
    EXPECT_EQ(result.Reason.rfind("the build failed", 0), 0u) << result.Reason;
    // A control group can be removed only when no process is in it, so where groups are made, zero
    // left means that the bomb is gone.
    EXPECT_EQ(GroupsLeft(), 0) << "the build's control group still holds processes";
}

TEST_F(BuildTest, DiskFillStopsAtTheLimit)
{
    // Three files of 100 MiB ask for 300 MiB in all, more than the build may store. The doubled
    // dollar sign is how make passes a single one to the shell.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n"
                                                                      "\t-@for i in 1 2 3; do dd if=/dev/zero of=big$$i bs=1M count=100; done\n"
                                                                      "\t@exit 1\n")});
    EXPECT_EQ(result.End, TBuildEnd::Rejected);
    // The message comes from dd, so the write itself was refused and the build could go on to its
    // own exit.
    EXPECT_NE(Read(result.LogFile).find("No space left on device"), std::string::npos) << Read(result.LogFile);
    EXPECT_TRUE(fs::is_empty(version_));
}

TEST_F(BuildTest, SpinningBuildIsEndedByItsCpuLimit)
{
    if (geteuid() != 0) GTEST_SKIP() << "the build's CPU time is counted by a control group, which only root makes";
    TBuildLimits limits;
    // The limit reappears in the expected reason below as "2 s". The loop uses only shell
    // builtins, so the shell itself burns the time.
    limits.CpuSeconds = 2;
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n\t@while :; do :; done\n")}, limits);
    EXPECT_EQ(result.End, TBuildEnd::Rejected);
    EXPECT_EQ(result.Reason, "the build used more than 2 s of CPU time");
}

TEST_F(BuildTest, SleepingBuildIsEndedByTheClockGuard)
{
    TBuildLimits limits;
    limits.WallSeconds = 1;
    // A sleeping process uses next to no CPU time, so only the wall clock can end this build. The
    // odd number of seconds is there for Running to look up.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n\t@sleep 98761\n")}, limits);
    EXPECT_EQ(result.End, TBuildEnd::Rejected);
    EXPECT_EQ(result.Reason, "the build ran longer than 1 s and was ended");
    EXPECT_FALSE(Running("98761"));
    EXPECT_EQ(GroupsLeft(), 0);
}

TEST_F(BuildTest, NothingOfTheBuildOutlivesIt)
{
    // Three ways to slip away from make: an orphan of a subshell, a session of its own, and a
    // process deaf to hangups. With exec, sleep takes the place of the shell, so the number is a
    // whole argument that Running can match. The sleep of one second gives all three time to write
    // their files.
    const TBuildResult result = Build(TLanguage::C, {File("Makefile", "bot:\n"
                                                                      "\t@(sh -c 'touch started1; exec sleep 98765' &)\n"
                                                                      "\t@setsid sh -c 'touch started2; exec sleep 98766' &\n"
                                                                      "\t@nohup sh -c 'touch started3; exec sleep 98767' > /dev/null 2>&1 &\n"
                                                                      "\t@sleep 1\n" + ScriptBot)});
    EXPECT_EQ(result.End, TBuildEnd::Built) << result.Reason;
    // Shows that the processes did start; otherwise the next check would pass for the wrong
    // reason.
    for (const char* started : {"started1", "started2", "started3"}) EXPECT_TRUE(fs::exists(version_ / started)) << started;
    for (const char* word : {"98765", "98766", "98767"}) EXPECT_FALSE(Running(word)) << "sleep " << word << " still runs";
    EXPECT_EQ(GroupsLeft(), 0);
}

} // namespace
