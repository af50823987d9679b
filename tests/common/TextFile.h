#pragma once
// Whole files as text, for tests that check what the program wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
