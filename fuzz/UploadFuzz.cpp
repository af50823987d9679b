// ReadUpload on arbitrary bytes. Whatever it accepts must be a tree of folders, files of
// mode 0644 or 0755 and links that resolve inside it, within the limits; whatever it
// refuses must leave nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "upload/Archive.h"

namespace fs = std::filesystem;

namespace {

// Compares plain text, so both paths must already be canonical. The slash after the prefix
// matters: /tmp/u/a is within /tmp/u, /tmp/ux is not.
bool Within(const fs::path& inner, const fs::path& outer)
{
    const std::string a = inner.string();
    const std::string b = outer.string();
    return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/');
}

void CheckTree(const fs::path& top, const TUploadLimits& limits)
{
    // Resolved links are compared with this path as text, so any link on the way to the top must
    // be resolved here too.
    const fs::path real = fs::canonical(top);
    long entries = 0;
    unsigned long long bytes = 0;
    // The iterator does not descend through links to folders, so what a link points at is not
    // counted twice and a loop of links cannot trap the walk.
    for (fs::recursive_directory_iterator it(top), end; it != end; ++it) {
        ++entries;
        struct stat st;
        // lstat describes the link itself; stat would follow it, and the link branch below would
        // never be reached.
        if (lstat(it->path().c_str(), &st) != 0) std::abort();
        const mode_t mode = st.st_mode & 07777;
        if (S_ISREG(st.st_mode)) {
            if (mode != 0644 && mode != 0755) std::abort();
            bytes += static_cast<unsigned long long>(st.st_size);
        } else if (S_ISDIR(st.st_mode)) {
            if (mode != 0755) std::abort();
        } else if (S_ISLNK(st.st_mode)) {
            if (fs::read_symlink(it->path()).is_absolute()) std::abort();
            std::error_code error;
            const fs::path resolved = fs::weakly_canonical(it->path(), error);
            if (!error && !Within(resolved, real)) std::abort();
        } else {
            std::abort();
        }
    }
    if (entries > limits.Entries || bytes > limits.Unpacked) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path base = "/tmp/upload-fuzz-" + std::to_string(getpid());
    static const bool made = fs::create_directories(base) || fs::is_directory(base);
    if (!made) return 0;
    TUploadLimits limits;
    limits.Unpacked = 1 << 20;
    limits.Entries = 200;
    const fs::path target = base / "u";
    const TUploadRead read = ReadUpload(std::string(reinterpret_cast<const char*>(data), size), target.string(), limits);
    // It holds the other way too: an accepted upload must carry no refusal text.
    if (read.Unpacked != read.Refusal.empty()) std::abort(); // a refusal always says why
    if (read.Unpacked) {
        CheckTree(target, limits);
        // Cleared for the next input: the refusal branch below takes anything found in base as
        // left behind by its own call.
        fs::remove_all(target);
    } else if (!fs::is_empty(base)) {
        std::abort();
    }
    return 0;
}
