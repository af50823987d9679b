#include <gtest/gtest.h>
TEST(WebCurl, Placeholder) {}
