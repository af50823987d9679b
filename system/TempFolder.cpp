/*
 * Gives a temporary folder one owner: a move passes the path on, and Remove skips an empty path.
 */
#include "system/TempFolder.h"

#include <cstdlib>
#include <filesystem>

#include "system/SysCalls.h"

std::optional<TTempFolder> TTempFolder::Make(const std::string& program)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + program + "-XXXXXX";
    // mkdtemp writes its chosen letters over the X's in place, so pattern becomes the real path.
    if (Sys.MakeTempFolder(pattern.data()) == nullptr) return std::nullopt;
    return TTempFolder(pattern);
}

// A moved-from string may keep its text; without clear, both objects could remove the folder.
TTempFolder::TTempFolder(TTempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TTempFolder& TTempFolder::operator=(TTempFolder&& other) noexcept
{
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

TTempFolder::~TTempFolder() { Remove(); }

void TTempFolder::Remove()
{
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}
