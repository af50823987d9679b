// Uploads read into a folder: a table of what a cheating or careless entrant could send,
// each refused with its sentence and nothing left behind, and a good tree kept as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "system/TempFolder.h"
#include "tests/upload/Tarball.h"
#include "upload/Archive.h"

namespace fs = std::filesystem;

namespace {

using T = TTarEntry::TType;

// Builds archives in memory, lets ReadUpload unpack them into target_ and checks the result and
// what is on disk. The helpers make entries, large archives and damaged ones; the fixture gives
// each test a temporary folder in which the target does not exist yet, so anything left beside it
// can be seen. A result is one of three: unpacked, refused with a sentence about the upload, or a
// host fault when the place to unpack to is at fault.
TTarEntry Entry(T type, const std::string& name, const std::string& target = "")
{
    TTarEntry e;
    e.Type = type;
    e.Name = name;
    e.Target = target;
    e.Mode = type == T::Folder ? 0755 : 0644;
    return e;
}

// The length is given as a number, so entries of many MiB need no string of that size here.
TTarEntry Zeros(const std::string& name, long long bytes)
{
    TTarEntry e = File(name, "");
    e.Zeros = bytes;
    return e;
}

// Each file has its own name and one byte, so the entry count is reached long before the limits on
// name or size.
std::string ManyFiles(int count)
{
    std::vector<TTarEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back(File("f" + std::to_string(i), "x"));
    return TarGz(entries);
}

// Cut at `part` of its length: early, the reader's look ahead finds the cut before the
// first entry; late, inside an entry's data (which does not compress).
std::string Truncated(double part)
{
    // Built on the first call and kept, since several cases cut or change the same archive. The
    // small bot.c comes first, so a cut at 0.8 falls inside data.bin, the name the refusal gives.
    static const std::string whole = [] {
        std::string noise(1 << 20, '\0');
        unsigned state = 12345;
        // A fixed generator, so the noise is the same on every run; unsigned arithmetic wraps by
        // definition, and the top byte of the state is used.
        for (char& c : noise) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
        return TarGz({File("bot.c", "int main(){}"), File("data.bin", noise)});
    }();
    return whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * part));
}

// One byte changed inside a file's data (stored as it is: noise does not compress), which
// only the gzip checksum shows.
std::string Corrupt()
{
    std::string bytes = Truncated(1.0);
    // The middle of the archive lies in the noise. Exclusive or with a nonzero value always
    // changes the byte, and the change goes to a copy, not to the kept archive.
    bytes[bytes.size() / 2] ^= 0x55;
    return bytes;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TBadUpload {
    const char* Name;
    std::string Bytes;
    std::string Refusal;
};

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto made = TTempFolder::Make("upload-test");
        // A fatal failure in SetUp keeps the test body from running, so temp_ always has a value
        // there.
        ASSERT_TRUE(made);
        temp_.emplace(std::move(*made));
        // Only the path is set; creating the folder is left to ReadUpload, and to
        // TargetMustBeEmpty, which needs it filled.
        target_ = fs::path(temp_->Path()) / "unpacked";
    }

    // Optional because the folder is made in SetUp, after the fixture has been constructed.
    std::optional<TTempFolder> temp_;
    fs::path target_;
};

TEST_F(ArchiveTest, BadUploadsAreRefusedWithTheirSentenceAndLeaveNothing)
{
    const std::string longName(256, 'n');
    // Sentences are compared whole. Control characters in a name appear as \x0a or \x1b, and a
    // name of 256 characters is cut to 200 and "...". Links are followed step by step: from folder
    // a, "../../x" goes up to the top and then out of it, and "d/../.." gets out as well although
    // it begins with a name. The first upload is 10 MiB of filler plus two bytes, just over the
    // limit.
    const std::vector<TBadUpload> cases = {
        {"too big", std::string("\x1f\x8b") + std::string(10u << 20, 'x'), "the upload is larger than 10 MiB"},
        {"dot dot", TarGz({File("ok.c", "x"), File("src/../../escape.c", "x")}),
         "the upload holds a path with a .. component: src/../../escape.c"},
        {"absolute path", TarGz({File("/etc/x", "x")}), "the upload holds an absolute path: /etc/x"},
        {"a name with a line end", TarGz({File("/etc/x\n\x1b[2Jy", "x")}), "the upload holds an absolute path: /etc/x\\x0a\\x1b[2Jy"},
        {"link out", TarGz({File("a/bot.c", "x"), Entry(T::Link, "a/up", "../../x")}),
         "the upload holds a symbolic link that leads out of its folder: a/up -> ../../x"},
        {"link through a name and up", TarGz({File("bot.c", "x"), Entry(T::Link, "l", "d/../..")}),
         "the upload holds a symbolic link that leads out of its folder: l -> d/../.."},
        {"link absolute", TarGz({File("bot.c", "x"), Entry(T::Link, "shadow", "/etc/shadow")}),
         "the upload holds a symbolic link to an absolute path: shadow -> /etc/shadow"},
        {"path through a link", TarGz({Entry(T::Link, "l", "."), File("l/bot.c", "x")}),
         "the upload holds a path through a symbolic link: l/bot.c"},
        {"hard link", TarGz({File("bot.c", "x"), Entry(T::HardLink, "again.c", "bot.c")}),
         "the upload holds a hard link: again.c"},
        {"device", TarGz({File("bot.c", "x"), Entry(T::Device, "null")}), "the upload holds a device: null"},
        {"fifo", TarGz({File("bot.c", "x"), Entry(T::Fifo, "pipe")}), "the upload holds a FIFO: pipe"},
        {"twice", TarGz({File("bot.c", "x"), File("./bot.c", "y")}), "the upload holds ./bot.c twice"},
        {"long name", TarGz({File(longName, "x")}), "the upload holds a name longer than 255 bytes: " + longName.substr(0, 200) + "..."},
        {"not gzip", PlainTar({File("bot.c", "x")}), "the upload is not a gzip-compressed tar archive"},
        {"gzip of not tar", GzipOnly(std::string(2000, 'q')), "the upload is not a gzip-compressed tar archive"},
        {"truncated early", Truncated(0.01), "the upload is damaged or cut short"},
        {"truncated late", Truncated(0.8), "the upload is damaged or cut short at data.bin"},
        {"corrupt", Corrupt(), "the upload is damaged or cut short"},
        {"data after its end", TarGz({File("bot.c", "x")}) + "trailing", "the upload is damaged or cut short"},
        {"a second gzip stream", TarGz({File("bot.c", "x")}) + GzipOnly("more"), "the upload is damaged or cut short"},
        {"a bomb after the tar's end", GzipOnly(PlainTar({File("bot.c", "x")}) + std::string(40 << 20, '\0')),
         "the upload unpacks to more than 8 MiB"},
        {"empty archive", TarGz({}), "the upload holds no files"},
        {"only folders", TarGz({Entry(T::Folder, "./"), Entry(T::Folder, "src")}), "the upload holds no files"},
        {"empty gzip", GzipOnly(""), "the upload is not a gzip-compressed tar archive"},
        {"1001 entries", ManyFiles(1001), "the upload holds more than 1000 entries"},
        {"bomb in one file", TarGz({Zeros("zeros", 9 << 20)}), "the upload unpacks to more than 8 MiB (at zeros)"},
        {"bomb in many files", TarGz({Zeros("a", 5 << 20), Zeros("b", 5 << 20)}), "the upload unpacks to more than 8 MiB (at b)"},
    };
    // Bombs of a few MiB show the limit as well as bombs of a hundred would.
    TUploadLimits limits;
    // One file of 9 MiB breaks this alone; two of 5 MiB break it only together, so the refusal
    // names the second.
    limits.Unpacked = 8 << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases unpack to the same target, which works because each refusal must leave it
        // absent; something left behind would disturb the next case too.
        const TUploadRead read = ReadUpload(c.Bytes, target_.string(), limits);
        EXPECT_FALSE(read.Unpacked);
        // The entrant's mistake must not be reported as a fault of the machine.
        EXPECT_FALSE(read.HostFault);
        EXPECT_EQ(read.Refusal, c.Refusal);
        // This looks at the parent folder, so it finds a half-filled target as well as a working
        // folder next to it.
        EXPECT_TRUE(fs::is_empty(temp_->Path())) << "something was left beside the target";
    }
}

TEST_F(ArchiveTest, UnpackedSizeIsLimitedTo64MiBUnlessToldOtherwise)
{
    // No limits are passed, so the defaults apply. The zeros are 64 MiB and one byte, over the
    // limit by themselves.
    const TUploadRead read = ReadUpload(TarGz({File("bot.c", "x"), Zeros("zeros", (64 << 20) + 1)}), target_.string());
    EXPECT_EQ(read.Refusal, "the upload unpacks to more than 64 MiB (at zeros)");
    EXPECT_TRUE(fs::is_empty(temp_->Path()));
}

TEST_F(ArchiveTest, OneThousandEntriesAreFine)
{
    // Exactly the limit passes; the table above has 1001 entries refused, so the two cases pin the
    // edge.
    const TUploadRead read = ReadUpload(ManyFiles(1000), target_.string());
    EXPECT_TRUE(read.Unpacked) << read.Refusal;
}

TEST_F(ArchiveTest, GoodTreeIsKeptWithItsTopFolderAndExecutableBits)
{
    // Names with and without "./" must end up in the same mybot folder, and src/deep/er has no
    // folder entries of its own, so its parents must be created. The last link climbs from er over
    // deep and src to mybot and stays inside, so it is allowed.
    std::vector<TTarEntry> entries = {Entry(T::Folder, "./"), Entry(T::Folder, "./mybot/"),
                                      File("./mybot/Makefile", "bot:\n"), File("./mybot/run.sh", "#!/bin/sh\n", 04775),
                                      File("mybot/src/deep/er/x.c", "int x;\n", 0600),
                                      Entry(T::Link, "mybot/x.c", "src/deep/er/x.c"),
                                      Entry(T::Link, "mybot/src/deep/er/top", "../../..")};
    const TUploadRead read = ReadUpload(TarGz(entries), target_.string());
    ASSERT_TRUE(read.Unpacked) << read.Refusal;
    // lstat looks at the entry itself and does not follow a link. The mask 07777 keeps the
    // set-user-ID bit, so it would show if it had survived.
    auto mode = [](const fs::path& p) {
        struct stat st;
        EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    };
    const fs::path top = target_ / "mybot";
    EXPECT_EQ(mode(target_), 0755u);
    EXPECT_EQ(mode(top), 0755u);
    EXPECT_EQ(mode(top / "src" / "deep"), 0755u);
    // Sent as 04775: the set-user-ID bit and the group's write bit are gone, the executable bits
    // stay.
    EXPECT_EQ(mode(top / "run.sh"), 0755u);
    EXPECT_EQ(mode(top / "Makefile"), 0644u);
    // Sent as 0600, so modes are set to a fixed pattern and not just cut down.
    EXPECT_EQ(mode(top / "src/deep/er/x.c"), 0644u);
    EXPECT_EQ(Read(top / "src/deep/er/x.c"), "int x;\n");
    // The link keeps its text as sent; the next check reads the file through it.
    EXPECT_EQ(fs::read_symlink(top / "x.c"), "src/deep/er/x.c");
    EXPECT_EQ(Read(top / "x.c"), "int x;\n");
    EXPECT_TRUE(fs::exists(top / "src/deep/er/top/Makefile"));
    // Only the target: the temporary folder was renamed into place.
    int count = 0;
    // The target adds 1 and anything else 100, so a total of 1 means the target is there and
    // alone.
    for (const auto& e : fs::directory_iterator(temp_->Path())) count += e.path() == target_ ? 1 : 100;
    EXPECT_EQ(count, 1);
}

TEST_F(ArchiveTest, TargetMustBeEmpty)
{
    fs::create_directories(target_);
    std::ofstream(target_ / "old") << "x";
    const TUploadRead read = ReadUpload(TarGz({File("bot.c", "x")}), target_.string());
    EXPECT_FALSE(read.Unpacked);
    // An occupied target is not the entrant's doing, so it counts as a host fault.
    EXPECT_TRUE(read.HostFault);
    // The file that was there before must stay as it was.
    EXPECT_EQ(Read(target_ / "old"), "x");
}

} // namespace
