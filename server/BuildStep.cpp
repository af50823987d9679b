/*
 * Turns a kept upload into a runnable version: it clears what an earlier try left, unpacks the
 * upload into src and builds from there into the version's folder. Each refusal carries its
 * reason, and the outcome's last flag parts the host's trouble (unreadable upload, host fault,
 * failed build) from the entrant's (unknown language, refused archive, rejected build).
 */
#include "server/BuildStep.h"

#include <filesystem>

#include "system/Files.h"
#include "upload/Archive.h"
#include "upload/Recipe.h"
#include "upload/SandboxBuild.h"

namespace fs = std::filesystem;

TBuildOutcome BuildUpload(std::int64_t, const std::string& language, const std::string& upload, const std::string& folder)
{
    // folder must not end in a slash: the parent of DATA/versions/7/bot is DATA/versions/7, but
    // that of DATA/versions/7/bot/ is bot itself.
    const fs::path home = fs::path(folder).parent_path();
    const std::string sources = (home / "src").string();
    std::error_code ignored;
    // A build tried again starts from nothing.
    fs::remove_all(sources, ignored);
    fs::remove_all(folder, ignored);
    fs::create_directories(home, ignored);
    TLanguage lang;
    if (!ParseLanguage(language, lang)) return {false, "", "unknown language \"" + language + "\"", false};
    std::string bytes;
    if (!ReadTextFile(upload, bytes)) return {false, "", "the upload cannot be read", true};
    const TUploadRead read = ReadUpload(bytes, sources);
    if (!read.Unpacked) return {false, "", read.Refusal, read.HostFault};
    fs::create_directories(folder, ignored);
    const TBuildResult built = BuildVersion(lang, sources, folder, (home / "build.log").string());
    switch (built.End) {
    case TBuildEnd::Built: return {true, built.RunCommand, "", false};
    case TBuildEnd::Rejected: return {false, "", built.Reason, false};
    case TBuildEnd::Failed: break;
    }
    return {false, "", built.Reason, true};
}
