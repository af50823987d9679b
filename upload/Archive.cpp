#include "upload/Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "system/SysCalls.h"
#include "upload/GzipCheck.h"

namespace {

const char* const NotGzipTar = "the upload is not a gzip-compressed tar archive";

// "10 MiB", or the bytes when the limit is not a whole number of MiB.
std::string SizeText(unsigned long long bytes)
{
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// An entry's name as a refusal shows it: one line of printable text, at most 200 bytes.
std::string Shown(const std::string& name)
{
    std::string text;
    for (const unsigned char c : name) {
        if (text.size() >= 200) return text + "...";
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += (i > 0 ? "/" : "") + parts[i];
    return path;
}

class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : fd_(fd) {}
    TDescriptor(TDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TDescriptor& operator=(TDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~TDescriptor()
    {
        if (fd_ >= 0) Sys.Close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

struct TReader {
    archive* Handle = archive_read_new();
    ~TReader() { archive_read_free(Handle); }
};

enum class TKind { Folder, File, Link };

// Reads the archive entry by entry into the open folder `root`. Every path is checked
// against what came before it (TKind per path and per folder it implies), so a link is
// never passed through and nothing is written twice; the file system calls refuse to
// follow links as a second line of defence. Links are made last, after every file.
class TUnpacker {
public:
    TUnpacker(int root, const TUploadLimits& limits) : root_(root), limits_(limits) {}

    TUploadRead Run(const std::string& bytes)
    {
        TReader reader;
        archive* a = reader.Handle;
        if (a == nullptr) return Host("out of memory");
        archive_read_support_filter_gzip(a);
        archive_read_support_format_tar(a);
        // Opening reads ahead to find the filters: a damaged stream can show already.
        if (archive_read_open_memory(a, bytes.data(), bytes.size()) != ARCHIVE_OK) return Refuse(FirstFault(a));
        for (;;) {
            archive_entry* entry = nullptr;
            const int read = archive_read_next_header(a, &entry);
            if (read == ARCHIVE_EOF) break;
            if (entries_ == 0 && read < ARCHIVE_WARN) return Refuse(FirstFault(a));
            if (read < ARCHIVE_WARN) return Refuse("the upload is damaged or cut short after " + Shown(last_));
            // One gzip layer over tar, nothing else (the last filter is the raw bytes).
            if (archive_filter_count(a) != 2 || archive_filter_code(a, 0) != ARCHIVE_FILTER_GZIP) return Refuse(NotGzipTar);
            if (++entries_ > limits_.Entries)
                return Refuse("the upload holds more than " + std::to_string(limits_.Entries) + " entries");
            TUploadRead result = Entry(a, entry);
            if (!result.Refusal.empty()) return result;
        }
        if (entries_ == 0 && (archive_filter_count(a) != 2 || archive_filter_code(a, 0) != ARCHIVE_FILTER_GZIP))
            return Refuse(NotGzipTar);
        if (files_ == 0) return Refuse("the upload holds no files");
        // Tar adds headers and padding to the contents: a few KiB an entry at most.
        const unsigned long long tar = limits_.Unpacked + static_cast<unsigned long long>(limits_.Entries + 2) * (16 << 10);
        const TGzipCheck check = CheckGzip(bytes, tar);
        if (check == TGzipCheck::TooLong) return Refuse(TooBig(""));
        if (check == TGzipCheck::Damaged) return Refuse("the upload is damaged or cut short");
        for (const auto& [path, target] : links_) {
            TUploadRead result = MakeLink(path, target);
            if (!result.Refusal.empty()) return result;
        }
        return {true, false, ""};
    }

private:
    // Before the first entry: a format that is not tar (libarchive says so with EILSEQ on
    // Linux), or a stream damaged or cut within what it read ahead.
    static std::string FirstFault(archive* a)
    {
        return archive_errno(a) == EILSEQ ? NotGzipTar : "the upload is damaged or cut short";
    }

    static TUploadRead Refuse(const std::string& sentence) { return {false, false, sentence}; }
    std::string TooBig(const std::string& shown) const
    {
        return "the upload unpacks to more than " + SizeText(limits_.Unpacked) + (shown.empty() ? "" : " (at " + shown + ")");
    }
    static TUploadRead Host(const std::string& why) { return {false, true, "the upload could not be unpacked here: " + why}; }

    TUploadRead Entry(archive* a, archive_entry* entry)
    {
        const char* raw = archive_entry_pathname(entry);
        if (raw == nullptr || raw[0] == '\0') return Refuse("the upload holds an entry without a name");
        const std::string name = raw;
        last_ = name;
        const std::string shown = Shown(name);
        if (name[0] == '/') return Refuse("the upload holds an absolute path: " + shown);
        if (name.size() > limits_.PathLength)
            return Refuse("the upload holds a path longer than " + std::to_string(limits_.PathLength) + " bytes: " + shown);
        std::vector<std::string> parts;
        for (auto& part : Split(name)) {
            if (part == "..") return Refuse("the upload holds a path with a .. component: " + shown);
            if (part.size() > limits_.NameLength)
                return Refuse("the upload holds a name longer than " + std::to_string(limits_.NameLength) + " bytes: " + shown);
            if (!part.empty() && part != ".") parts.push_back(std::move(part));
        }
        if (archive_entry_hardlink(entry) != nullptr) return Refuse("the upload holds a hard link: " + shown);
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFCHR || type == AE_IFBLK) return Refuse("the upload holds a device: " + shown);
        if (type == AE_IFIFO) return Refuse("the upload holds a FIFO: " + shown);
        if (type == AE_IFSOCK) return Refuse("the upload holds a socket: " + shown);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
            return Refuse("the upload holds an entry of an unknown kind: " + shown);
        if (parts.empty()) {
            // "./" itself: the top, which is the folder being made.
            if (type == AE_IFDIR) return {};
            return Refuse("the upload holds an entry without a name");
        }
        const TKind kind = type == AE_IFDIR ? TKind::Folder : type == AE_IFREG ? TKind::File : TKind::Link;
        if (TUploadRead placed = Place(parts, kind, shown); !placed.Refusal.empty()) return placed;
        if (kind == TKind::Folder) {
            TDescriptor folder;
            return Folders(parts, parts.size(), folder, shown);
        }
        if (kind == TKind::Link) return Link(parts, entry, shown);
        return WriteFile(a, entry, parts, shown);
    }

    // Records the path and the folders it implies; refuses a path through a file or a link
    // and a second entry at one path (a folder named twice is fine).
    TUploadRead Place(const std::vector<std::string>& parts, TKind kind, const std::string& shown)
    {
        for (std::size_t n = 1; n < parts.size(); ++n) {
            const auto [at, made] = kinds_.emplace(Join(parts, n), TKind::Folder);
            if (!made && at->second == TKind::Link) return Refuse("the upload holds a path through a symbolic link: " + shown);
            if (!made && at->second == TKind::File) return Refuse("the upload holds a path through a file: " + shown);
        }
        const auto [at, made] = kinds_.emplace(Join(parts, parts.size()), kind);
        if (!made && !(at->second == TKind::Folder && kind == TKind::Folder)) return Refuse("the upload holds " + shown + " twice");
        return {};
    }

    // Opens (making what is missing) the first `count` folders of parts, one at a time and
    // never through a link; `folder` is left open on the last.
    TUploadRead Folders(const std::vector<std::string>& parts, std::size_t count, TDescriptor& folder, const std::string& shown)
    {
        folder = TDescriptor(Sys.OpenAt(root_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        if (folder.Get() < 0) return Host(std::strerror(errno));
        for (std::size_t i = 0; i < count; ++i) {
            const char* part = parts[i].c_str();
            const bool made = Sys.MakeFolderAt(folder.Get(), part, 0755) == 0;
            if (!made && errno != EEXIST) return Host(std::strerror(errno));
            TDescriptor inner(Sys.OpenAt(folder.Get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
            if (inner.Get() < 0 && (errno == ELOOP || errno == ENOTDIR))
                return Refuse("the upload holds a path through something that is not a folder: " + shown);
            if (inner.Get() < 0) return Host(std::strerror(errno));
            if (made && fchmod(inner.Get(), 0755) != 0) return Host(std::strerror(errno));
            folder = std::move(inner);
        }
        return {};
    }

    TUploadRead WriteFile(archive* a, archive_entry* entry, const std::vector<std::string>& parts, const std::string& shown)
    {
        const std::string tooBig = TooBig(shown);
        // The declared size first, so a bomb is refused before a byte of it is inflated.
        if (archive_entry_size_is_set(entry) &&
            static_cast<unsigned long long>(std::max<la_int64_t>(archive_entry_size(entry), 0)) > limits_.Unpacked - written_)
            return Refuse(tooBig);
        TDescriptor folder;
        if (TUploadRead opened = Folders(parts, parts.size() - 1, folder, shown); !opened.Refusal.empty()) return opened;
        const mode_t mode = (archive_entry_perm(entry) & 0111) != 0 ? 0755 : 0644;
        TDescriptor file(Sys.OpenAt(folder.Get(), parts.back().c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.Get() < 0 && errno == EEXIST) return Refuse("the upload holds " + shown + " twice");
        if (file.Get() < 0) return Host(std::strerror(errno));
        if (fchmod(file.Get(), mode) != 0) return Host(std::strerror(errno));
        ++files_;
        char chunk[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(a, chunk, sizeof chunk);
            if (n == 0) break;
            if (n < 0) return Refuse("the upload is damaged or cut short at " + shown);
            written_ += static_cast<unsigned long long>(n);
            if (written_ > limits_.Unpacked) return Refuse(tooBig);
            for (la_ssize_t done = 0; done < n;) {
                const ssize_t w = Sys.Write(file.Get(), chunk + done, static_cast<std::size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) return Host(std::strerror(w < 0 ? errno : ENOSPC));
                done += w;
            }
        }
        return {};
    }

    // A link may climb out of its own folder by leading ".." (through real folders, never
    // past the top), then only go down. A ".." after a name could climb out of wherever
    // that name leads, so it is refused too.
    TUploadRead Link(const std::vector<std::string>& parts, archive_entry* entry, const std::string& shown)
    {
        const char* raw = archive_entry_symlink(entry);
        const std::string target = raw != nullptr ? raw : "";
        const std::string both = shown + " -> " + Shown(target);
        if (target.empty()) return Refuse("the upload holds a symbolic link without a target: " + shown);
        if (target[0] == '/') return Refuse("the upload holds a symbolic link to an absolute path: " + both);
        if (target.size() > limits_.PathLength) return Refuse("the upload holds a symbolic link with too long a target: " + shown);
        std::size_t up = 0;
        bool down = false;
        for (const auto& part : Split(target)) {
            if (part.empty() || part == ".") continue;
            if (part == ".." && (down || ++up > parts.size() - 1))
                return Refuse("the upload holds a symbolic link that leads out of its folder: " + both);
            if (part != "..") down = true;
        }
        links_.emplace_back(parts, target);
        return {};
    }

    TUploadRead MakeLink(const std::vector<std::string>& parts, const std::string& target)
    {
        const std::string shown = Shown(Join(parts, parts.size()));
        TDescriptor folder;
        if (TUploadRead opened = Folders(parts, parts.size() - 1, folder, shown); !opened.Refusal.empty()) return opened;
        if (symlinkat(target.c_str(), folder.Get(), parts.back().c_str()) == 0) return {};
        if (errno == EEXIST) return Refuse("the upload holds " + shown + " twice");
        return Host(std::strerror(errno));
    }

    int root_;
    TUploadLimits limits_;
    long entries_ = 0;
    long files_ = 0;
    unsigned long long written_ = 0;
    std::string last_; // the last entry's name, for a stream cut after it
    std::map<std::string, TKind> kinds_;
    std::vector<std::pair<std::vector<std::string>, std::string>> links_;
};

bool EmptyOrMissing(const std::string& folder)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    return status.type() == std::filesystem::file_type::directory && std::filesystem::is_empty(folder, error) && !error;
}

} // namespace

TUploadRead ReadUpload(const std::string& bytes, const std::string& folder, const TUploadLimits& limits)
{
    if (bytes.size() > limits.Bytes) return {false, false, "the upload is larger than " + SizeText(limits.Bytes)};
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1f || static_cast<unsigned char>(bytes[1]) != 0x8b)
        return {false, false, NotGzipTar};
    const std::filesystem::path target = std::filesystem::path(folder).lexically_normal();
    if (target.filename().empty() || !EmptyOrMissing(target.string()))
        return {false, true, "the upload could not be unpacked here: " + folder + " is not an empty folder"};
    // Beside the target, so the rename stays on one file system.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".unpack-XXXXXX")).string();
    if (Sys.MakeTempFolder(temp.data()) == nullptr)
        return {false, true, "the upload could not be unpacked here: " + std::string(std::strerror(errno))};
    TUploadRead result;
    {
        const TDescriptor root(Sys.Open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (root.Get() < 0) result = {false, true, "the upload could not be unpacked here: " + std::string(std::strerror(errno))};
        else result = TUnpacker(root.Get(), limits).Run(bytes);
        // Readable by the sandbox's user, whatever the umask.
        if (result.Unpacked && fchmod(root.Get(), 0755) != 0)
            result = {false, true, "the upload could not be unpacked here: " + std::string(std::strerror(errno))};
    }
    if (result.Unpacked && std::rename(temp.c_str(), target.c_str()) != 0)
        result = {false, true, "the upload could not be put in place: " + std::string(std::strerror(errno))};
    if (!result.Unpacked) {
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }
    return result;
}
