#pragma once
// What a seat program leaves in its folder, kept for its author after the run. In a sandbox
// the folder is a private file system that ends with the sandbox: the supervisor holds it
// open and copies it into the real folder once the program and all it started are gone.
// Only folders and regular files are kept, never a link, FIFO, socket or device (a trap
// for the next run or for whoever reads the folder), and never more than the file limit.
// Runs in the supervisor after fork: system calls only, no allocation.

struct TKeptCount {
    long Kept = 0;    // files and folders copied or left
    long Dropped = 0; // over the limit, too deep, or of another kind
};

// Copies the tree under the open folder `from` into the empty folder `to` (a path).
TKeptCount CopyKeptFolder(int from, const char* to, long most);

// Removes from the folder at `path` everything but folders and regular files, and what
// lies past the file limit (a program run without a sandbox wrote there directly).
TKeptCount PruneKeptFolder(const char* path, long most);
