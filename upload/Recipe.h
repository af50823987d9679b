#pragma once
// The build of an entrant's version, fixed per language, so every entrant knows what will
// happen to the upload:
//   c, c++   With a Makefile (or makefile) at the top: "make", which must leave an
//            executable file "bot" at the top. Without one: every .c file of the tree
//            compiled together, "gcc -O2 -std=c17 -o bot FILES -lm", or for c++ every .cpp
//            and .cc file, "g++ -O2 -std=c++20 -o bot FILES". Runs as FOLDER/bot.
//   python3  "bot.py" at the top, checked with "python3 -m py_compile bot.py" so a syntax
//            error fails the build with its message. Runs as "python3 FOLDER/bot.py".
// The top is the upload's top, or its single top folder when that is all it holds (an
// archive made with "tar czf bot.tar.gz mybot/"). The build runs in a copy of the top.
#include <string>
#include <string_view>

enum class TLanguage { C, Cpp, Python3 };

// "c", "c++" or "python3"; false for anything else.
bool ParseLanguage(std::string_view name, TLanguage& language);
const char* LanguageName(TLanguage language);

// The exit status of the steps when the build ends without its program.
constexpr int NoProgramStatus = 97;

struct TRecipe {
    std::string Refusal; // nothing to build, in one sentence: the rest is empty
    std::string Top;     // the single top folder's name, or empty for the upload's top
    std::string Steps;   // shell commands for /bin/sh, run in the copy of the top
};

// The recipe for the unpacked upload in `unpacked` (ReadUpload's folder).
TRecipe MakeRecipe(TLanguage language, const std::string& unpacked);

// The command that runs a version built in `folder` (absolute, without spaces): the
// absolute path of its program, so a seat's sandbox shows that folder read-only.
std::string RunCommand(TLanguage language, const std::string& folder);
