// Choosing the sound server.
#include "sound/HostName.h"
#include "sound/Sound.h"

#include <gtest/gtest.h>
#include <string>

TEST(HostTest, LaterHostReplacesTheEarlierOne)
{
    std::string first = "unix:/run/first";
    MP3Host(first.c_str());
    first[0] = 'X'; // the module keeps its own copy
    ASSERT_NE(esd_host, nullptr);
    EXPECT_STREQ(esd_host, "unix:/run/first");
    // Kept across the second call: if MP3Host reused the first copy's memory, the last check would
    // see the new name here.
    const char* earlier = esd_host;
    MP3Host("tcp:sound.example:4713");
    EXPECT_STREQ(esd_host, "tcp:sound.example:4713");
    EXPECT_STREQ(earlier, "unix:/run/first") << "the replaced copy stays valid";
    // The pointer is global, so a leftover host would carry over into later tests of the same
    // process.
    esd_host = nullptr;
}

TEST(HostTest, HostNameBindingPassesNonEmptyNamesOnly)
{
    // Starting from null makes an empty name that was passed on show up as a non-null pointer.
    esd_host = nullptr;
    MP3HostName(ShortString(""));
    EXPECT_EQ(esd_host, nullptr) << "an empty name keeps the default server";
    // The full 255 characters must arrive uncut.
    const std::string longest(255, 'h');
    MP3HostName(ShortString(longest));
    ASSERT_NE(esd_host, nullptr);
    EXPECT_EQ(std::string(esd_host), longest);
    MP3HostName(ShortString("unix:/tmp/native"));
    EXPECT_STREQ(esd_host, "unix:/tmp/native");
    esd_host = nullptr;
}
