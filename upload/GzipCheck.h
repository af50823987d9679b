#pragma once
// libarchive reads a gzip stream without checking its trailer, so a changed byte inside a
// file passes unseen. This pass inflates the whole stream with zlib and checks it: one
// gzip member, its checksum and length right, nothing after it.
#include <string>

enum class TGzipCheck {
    Whole,
    Damaged, // cut short, a checksum that does not match, or bytes after its end
    TooLong, // inflates to more than the bound: inflating stopped there
};

// Inflating stops past `most` bytes, so what lies after the tar's end cannot be a bomb either.
TGzipCheck CheckGzip(const std::string& bytes, unsigned long long most);
