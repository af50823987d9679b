/*
 * Follows the /proc/self/exe link to the program; if unreadable, the current folder serves.
 */
#include "system/ProgramFolder.h"

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}
