#pragma once
// A private folder under the system's temporary folder ($TMPDIR, else /tmp) that removes
// itself with everything in it when it goes out of scope: no path of the programs has to
// remember to clean up, also when it returns early.
#include <optional>
#include <string>

class TTempFolder {
public:
    // "PROGRAM-XXXXXX" made new; nothing when it cannot be made.
    static std::optional<TTempFolder> Make(const std::string& program);

    TTempFolder(TTempFolder&& other) noexcept;
    TTempFolder& operator=(TTempFolder&& other) noexcept;
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    const std::string& Path() const { return path_; }

private:
    explicit TTempFolder(std::string path) : path_(std::move(path)) {}
    void Remove();
    std::string path_; // empty once moved from
};
