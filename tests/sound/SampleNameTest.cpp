// Sample names as the server accepts them: letters, digits, '.', '-', '_',
// at most 127 characters, and distinct for distinct sample names.
#include "sound/SoundServer.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

bool ServerAccepts(const std::string& name)
{
    if (name.empty() || name.size() > 127) return false;
    for (char c : name) {
        // isalnum needs a value in the range of unsigned char, and a byte such as \xC3 may be
        // negative as a plain char, so it is cast first.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

} // namespace

TEST(SampleNameTest, NamesAreEncodedForTheServer)
{
    const struct {
        std::string Name;
        std::string Expected;
    } cases[] = {
        {"Sample[boom.wav]", "Sample_5Bboom.wav_5D"},
        {"Sample[sfx/a b.wav]", "Sample_5Bsfx_2Fa_20b.wav_5D"},
        {"Sample[a_b]", "Sample_5Ba_5Fb_5D"}, // '_' is escaped too, so encodings never meet
        {"Sample[\xC3\xA9]", "Sample_5B_C3_A9_5D"},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerSampleName(c.Name), c.Expected);
}

TEST(SampleNameTest, LongNamesStayValidAndDistinct)
{
    std::set<std::string> seen;
    // Escaped as _2F, 91 slashes alone take 273 characters, so such names have to be shortened to
    // fit 127. The x and y names differ only in the last character of the path, so merely cutting
    // the encoding would make them equal; the 91 letters encode to 103 characters and fit.
    const std::string path(91, '/');
    for (const std::string& name : {"Sample[" + path + "]", "Sample[" + path.substr(1) + "x]",
                                    "Sample[" + std::string(91, 'a') + "]", "Sample[" + path.substr(1) + "y]"}) {
        const std::string encoded = ServerSampleName(name);
        EXPECT_TRUE(ServerAccepts(encoded)) << encoded;
        seen.insert(encoded);
    }
    EXPECT_EQ(seen.size(), 4u);
}
