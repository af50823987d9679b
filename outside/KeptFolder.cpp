/*
 * Copies a folder tree, or prunes it in place, keeping only regular files and folders up to a
 * given number of entries. Both entry points open a folder and leave the work to Walk, where a
 * target descriptor of -1 means prune and any other means copy. One TKeptCount runs through the
 * whole recursion, so the limit holds for the tree and not per folder. Entries are reached by name
 * relative to an open folder and links are not followed, so the walk stays inside the tree.
 */
#include "outside/KeptFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "system/SysCalls.h"

namespace {

// Deeper folders are dropped: the walk's stack stays small.
constexpr int MaxDepth = 24;

// The record layout the kernel's getdents64 fills in. Name runs on past its declared size to a
// null, and Length is the distance to the next record, so sizeof must not be used to step.
struct TDirent64 {
    unsigned long long Inode;
    long long Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

bool Dots(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

bool CopyFile(int from, int to)
{
    char chunk[16384];
    for (;;) {
        const ssize_t n = Sys.Read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file and counts as success; a negative result is a failed read.
        if (n <= 0) return n == 0;
        // A write may take only part of the chunk, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = Sys.Write(to, chunk + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

// Walks the folder `from`; with `to` >= 0 copies into it, else removes what is not kept.
void Walk(int from, int to, int depth, long most, TKeptCount& count)
{
    // Aligned for the 8-byte fields of the records that are read in place. Each level of the
    // recursion has its own buffer on the stack.
    alignas(8) char entries[4096];
    for (;;) {
        const long n = Sys.ReadFolder(from, entries, sizeof entries);
        if (n <= 0) return;
        for (long at = 0; at < n;) {
            const auto* e = reinterpret_cast<const TDirent64*>(entries + at);
            at += e->Length;
            if (Dots(e->Name)) continue;
            struct stat st;
            // Looks at a link itself and not at its target, so a link is neither folder nor
            // regular file and gets dropped.
            if (Sys.StatAt(from, e->Name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            const bool folder = S_ISDIR(st.st_mode);
            const bool kept = (folder && depth < MaxDepth) || S_ISREG(st.st_mode);
            // Folders use up the limit as files do: with most = 2, a folder and one file in it
            // leave no room for anything else. A folder at depth 24 is dropped, while files beside
            // it can still be kept.
            if (!kept || count.Kept >= most) {
                ++count.Dropped;
                if (to < 0) {
                    // Without a sandbox: a dropped folder goes with all it holds.
                    if (folder) {
                        const int inner = Sys.OpenAt(from, e->Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
                        if (inner >= 0) {
                            // A limit of 0 makes the inner walk drop everything it meets. It has
                            // to come first, because AT_REMOVEDIR removes only an empty folder.
                            // The entries inside add to Dropped here, while a copy counts a
                            // dropped folder as one.
                            Walk(inner, -1, depth + 1, 0, count);
                            Sys.Close(inner);
                        }
                    }
                    Sys.RemoveAt(from, e->Name, folder ? AT_REMOVEDIR : 0);
                }
                continue;
            }
            ++count.Kept;
            if (folder) {
                const int inner = Sys.OpenAt(from, e->Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
                if (inner < 0) continue;
                int copy = -1;
                if (to >= 0 && Sys.MakeFolderAt(to, e->Name, 0755) == 0)
                    copy = Sys.OpenAt(to, e->Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
                // When copying, a target that could not be made or opened leaves copy at -1, and
                // walking on with that would prune the source. This test skips the folder instead.
                if (to < 0 || copy >= 0) Walk(inner, copy, depth + 1, most, count);
                if (copy >= 0) Sys.Close(copy);
                Sys.Close(inner);
            } else if (to >= 0) {
                // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place
                // since StatAt.
                const int in = Sys.OpenAt(from, e->Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
                // O_EXCL refuses a name that already exists in the target, so nothing there is
                // overwritten.
                const int out = Sys.OpenAt(to, e->Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
                if (in >= 0 && out >= 0) CopyFile(in, out);
                if (in >= 0) Sys.Close(in);
                if (out >= 0) Sys.Close(out);
            }
        }
    }
}

} // namespace

TKeptCount CopyKeptFolder(int from, const char* to, long most)
{
    TKeptCount count;
    const int target = Sys.Open(to, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0) return count;
    // Reading a folder moves the descriptor's position, so an earlier read would otherwise hide
    // entries. The caller keeps ownership of from; only target is closed here.
    Sys.Seek(from, 0, SEEK_SET);
    Walk(from, target, 0, most, count);
    Sys.Close(target);
    return count;
}

TKeptCount PruneKeptFolder(const char* path, long most)
{
    TKeptCount count;
    const int folder = Sys.Open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that cannot be opened, or a path that is itself a link, returns the untouched
    // count.
    if (folder < 0) return count;
    Walk(folder, -1, 0, most, count);
    Sys.Close(folder);
    return count;
}
