/*
 * Reads and writes whole files in binary mode, so line ends pass through unchanged.
 */
#include "eval/TextFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool ReadTextFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    // Tests the input stream, not s: an empty file sets only the fail state of s and still counts
    // as read.
    return !in.bad();
}

bool WriteTextFile(const std::string& program, const std::string& path, const std::string& text, bool append)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << text;
    out.close();
    // Tested after close, since buffered text may fail to reach the disk only then.
    if (!out) std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), path.c_str());
    return static_cast<bool>(out);
}
