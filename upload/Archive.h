#pragma once
// An entrant's upload: a gzip-compressed tar archive held in memory, unpacked into a
// folder of its own, or refused with one sentence that names the entry at fault. What
// lands in the folder is folders, regular files (mode 0755 when executable in the archive,
// else 0644, owned by whoever unpacks) and symbolic links that stay inside the tree; never
// a path outside the folder, a hard link, a device, a FIFO or a socket. Writing never
// follows a link. The folder appears whole or not at all: the archive is unpacked beside
// it under a temporary name and renamed into place at the end.
// The tree is kept as the archive holds it, with a leading "./" dropped; a single top
// folder that wraps everything stays (the build recipe looks inside it: Recipe.h).
#include <cstddef>
#include <string>

struct TUploadLimits {
    std::size_t Bytes = 10u << 20;            // the upload itself, compressed; looked at before reading
    long Entries = 1000;                      // entries of every kind, the top "./" included
    unsigned long long Unpacked = 64ull << 20; // file contents in all, counted while reading
    std::size_t NameLength = 255;             // bytes per path component
    std::size_t PathLength = 4095;            // bytes per whole path
};

struct TUploadRead {
    bool Unpacked = false;
    // Not the upload's fault: the machine could not write it (disk full, no permission);
    // the same upload may succeed later.
    bool HostFault = false;
    std::string Refusal; // one sentence without a full stop, e.g. "the upload holds an absolute path: /etc/x"
};

// Unpacks `bytes` into `folder`, which must not exist or be empty; its parent must exist.
// On refusal nothing is left behind.
TUploadRead ReadUpload(const std::string& bytes, const std::string& folder, const TUploadLimits& limits = {});
