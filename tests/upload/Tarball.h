#pragma once
// Uploads made in memory with libarchive's writer, entry by entry, so a test can make any
// archive a cheating entrant could: absolute paths, links out, devices, bombs.
#include <string>
#include <vector>

struct TTarEntry {
    enum class TType { File, Folder, Link, HardLink, Device, Fifo } Type = TType::File;
    std::string Name;
    std::string Text;   // a file's contents
    std::string Target; // a link's
    int Mode = 0644;
    long long Zeros = 0; // a file of this many zero bytes instead of Text
};

// A gzip-compressed tar (pax) archive of the entries.
std::string TarGz(const std::vector<TTarEntry>& entries);

// An uncompressed tar archive of the entries.
std::string PlainTar(const std::vector<TTarEntry>& entries);

// `text` gzip-compressed, without a tar inside.
std::string GzipOnly(const std::string& text);

TTarEntry File(const std::string& name, const std::string& text, int mode = 0644);
