#include "upload/Recipe.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// What a build that ends without its program says last, in its log.
const std::string CheckProgram = " || exit; [ -f bot ] && [ ! -L bot ] && [ -x bot ] || { echo 'arena: the build made no executable file bot' >&2; exit " +
                                 std::to_string(NoProgramStatus) + "; }";

bool RegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// Whether the tree holds a regular file with one of the endings (links are not followed:
// the sandbox's find does not follow them either).
bool Holds(const fs::path& top, std::initializer_list<const char*> endings)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(top, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        const std::string extension = it->path().extension().string();
        for (const char* ending : endings)
            if (extension == ending) return true;
    }
    return false;
}

// find hands the sources to one compiler run (names with spaces or a leading "-" too: they
// come as ./NAME); no name of the upload is ever part of the command's text.
std::string CompileAll(const char* match, const char* compiler)
{
    return std::string("find . -type f ") + match + " -exec sh -c 'exec " + compiler + "' sh {} +" + CheckProgram;
}

} // namespace

bool ParseLanguage(std::string_view name, TLanguage& language)
{
    if (name == "c") language = TLanguage::C;
    else if (name == "c++") language = TLanguage::Cpp;
    else if (name == "python3") language = TLanguage::Python3;
    else return false;
    return true;
}

const char* LanguageName(TLanguage language)
{
    switch (language) {
    case TLanguage::C: return "c";
    case TLanguage::Cpp: return "c++";
    case TLanguage::Python3: return "python3";
    }
    return "?";
}

TRecipe MakeRecipe(TLanguage language, const std::string& unpacked)
{
    TRecipe recipe;
    std::error_code error;
    fs::path top = unpacked;
    int count = 0;
    fs::path only;
    for (fs::directory_iterator it(unpacked, error), end; !error && it != end; it.increment(error)) {
        ++count;
        only = it->path();
    }
    if (count == 1 && fs::symlink_status(only, error).type() == fs::file_type::directory) {
        recipe.Top = only.filename().string();
        top = only;
    }
    if (language == TLanguage::Python3) {
        if (!RegularFile(top / "bot.py")) recipe.Refusal = "the upload holds no bot.py at its top";
        else recipe.Steps = "python3 -m py_compile bot.py";
        return recipe;
    }
    if (RegularFile(top / "Makefile") || RegularFile(top / "makefile")) {
        recipe.Steps = "make" + CheckProgram;
    } else if (language == TLanguage::C) {
        if (!Holds(top, {".c"})) recipe.Refusal = "the upload holds no Makefile and no .c file";
        else recipe.Steps = CompileAll("-name '*.c'", "gcc -O2 -std=c17 -o bot \"$@\" -lm");
    } else {
        if (!Holds(top, {".cpp", ".cc"})) recipe.Refusal = "the upload holds no Makefile and no .cpp or .cc file";
        else recipe.Steps = CompileAll("\\( -name '*.cpp' -o -name '*.cc' \\)", "g++ -O2 -std=c++20 -o bot \"$@\"");
    }
    return recipe;
}

std::string RunCommand(TLanguage language, const std::string& folder)
{
    std::string base = fs::path(folder).lexically_normal().string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (language == TLanguage::Python3) return "python3 " + base + "/bot.py";
    return base + "/bot";
}
