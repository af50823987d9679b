// The replay page embeds its data, names included, as JSON in its script: no name may end
// the script or turn the rest of it into a comment, and every name reads back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "replay/HtmlPage.h"
#include "tests/common/HostileNames.h"

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

TEST(ReplayPage, NamesInTheScriptNeitherEndNorHideItAndReadBackWhole)
{
    for (const std::string& name : HostileNames()) {
        SCOPED_TRACE(name);
        const nlohmann::json data = {{"names", {"Zentrax", name}}};
        const std::string page = ReplayPage(data.dump());

        const std::string start = "const DATA = ", end = ";\n"; // the data is one line
        const std::size_t from = page.find(start);
        ASSERT_NE(from, std::string::npos);
        const std::size_t to = page.find(end, from);
        ASSERT_NE(to, std::string::npos);
        const std::string embedded = page.substr(from + start.size(), to - from - start.size());
        EXPECT_EQ(embedded.find('<'), std::string::npos) << embedded;

        // The page's own script is the only one, and it closes after its code.
        const std::string lower = Lower(page);
        EXPECT_EQ(lower.find("<!--"), std::string::npos);
        EXPECT_EQ(lower.find("<script"), lower.rfind("<script"));
        EXPECT_EQ(lower.find("</script"), lower.rfind("</script"));
        EXPECT_GT(lower.find("</script"), to);

        EXPECT_EQ(nlohmann::json::parse(embedded), data);
    }
}

} // namespace
