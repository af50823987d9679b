/*
 * Builds archives in memory by driving libarchive's writer, whose output callback appends each
 * block to a string. Both tar makers share one routine that writes a header per entry, then the
 * contents if the entry is a file, and differ only in the gzip filter. The gzip-only maker uses
 * the raw format instead. An error from setting up, writing a header or closing is thrown as an
 * exception, so a test doesn't go on with a broken archive.
 */
#include "tests/upload/Tarball.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <stdexcept>

namespace {

// libarchive takes the returned number as the bytes consumed, so the full size tells it that
// nothing is left to hand over again.
la_ssize_t Append(archive*, void* out, const void* data, size_t size)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

void Check(int result, archive* a)
{
    // Warnings pass, because the entry is still written; only the graver results, which have lower
    // values, throw.
    if (result < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a));
}

std::string Write(const std::vector<TTarEntry>& entries, bool gzip)
{
    std::string out;
    archive* a = archive_write_new();
    Check(archive_write_set_format_pax_restricted(a), a);
    if (gzip) Check(archive_write_add_filter_gzip(a), a);
    // Without this, the last block would be padded to the full block size.
    archive_write_set_bytes_in_last_block(a, 1);
    Check(archive_write_open(a, &out, nullptr, Append, nullptr), a);
    // One buffer of 1 MiB is written again and again, so a huge file of zeros never has to be held
    // in memory uncompressed.
    const std::string zeros(1 << 20, '\0');
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Name.c_str());
        archive_entry_set_perm(entry, static_cast<mode_t>(e.Mode));
        using T = TTarEntry::TType;
        // Zeros wins over Text when both are set. The size goes into the header, so it has to be
        // known before any contents are written.
        const long long size = e.Zeros > 0 ? e.Zeros : static_cast<long long>(e.Text.size());
        switch (e.Type) {
        case T::File: archive_entry_set_filetype(entry, AE_IFREG); archive_entry_set_size(entry, size); break;
        case T::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case T::Link: archive_entry_set_filetype(entry, AE_IFLNK); archive_entry_set_symlink(entry, e.Target.c_str()); break;
        case T::HardLink:
            // Tar keeps a hard link as a regular entry that names its target, so no contents
            // follow it.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.Target.c_str());
            break;
        case T::Device: archive_entry_set_filetype(entry, AE_IFCHR); archive_entry_set_rdev(entry, makedev(1, 3)); break;
        case T::Fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        }
        Check(archive_write_header(a, entry), a);
        if (e.Type == T::File && e.Zeros > 0) {
            for (long long left = e.Zeros; left > 0;) {
                // The last piece is cut to what is left: 2500000 zeros go out as 1048576, 1048576
                // and 402848.
                const auto n = static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(zeros.size())));
                archive_write_data(a, zeros.data(), n);
                left -= static_cast<long long>(n);
            }
        } else if (e.Type == T::File) {
            archive_write_data(a, e.Text.data(), e.Text.size());
        }
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the compressor into the string, so the
    // string is complete only after this.
    Check(archive_write_close(a), a);
    archive_write_free(a);
    return out;
}

} // namespace

std::string TarGz(const std::vector<TTarEntry>& entries) { return Write(entries, true); }

std::string PlainTar(const std::vector<TTarEntry>& entries) { return Write(entries, false); }

std::string GzipOnly(const std::string& text)
{
    std::string out;
    archive* a = archive_write_new();
    // The raw format takes a single regular file and writes its bytes with no header, so the name
    // given below doesn't reach the output.
    Check(archive_write_set_format_raw(a), a);
    Check(archive_write_add_filter_gzip(a), a);
    Check(archive_write_open(a, &out, nullptr, Append, nullptr), a);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "data");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
    Check(archive_write_header(a, entry), a);
    archive_write_data(a, text.data(), text.size());
    archive_entry_free(entry);
    Check(archive_write_close(a), a);
    archive_write_free(a);
    return out;
}

TTarEntry File(const std::string& name, const std::string& text, int mode)
{
    TTarEntry e;
    e.Name = name;
    e.Text = text;
    e.Mode = mode;
    return e;
}
