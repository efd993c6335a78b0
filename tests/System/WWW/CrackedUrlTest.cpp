#include "System/WWW/Task/CrackedUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(CrackedUrl, SplitsAndEscapes) {
    struct {
        char const* url;
        char const *host, *path;
    } const rows[] = {
        {"https://a.example", "a.example", "/"},
        {"HTTP://A.example:8080/x?y=1#z", "A.example", "/x?y=1"},
        {"http://a.example?q=/:@", "a.example", "/?q=/:@"},
        {"https://a.example#f", "a.example", "/"},
        {"https://name:word@a.example:/", "a.example", "/"},
        {"ftp://a.example:65535/", "a.example", "/"},
        {"https://[::1]:8443/x", "[::1]", "/x"},
        {"https://a.b/%41%2f a\"?c={\r\n}&\xC3\xA9", "a.b", "/%41%2f%20a%22?c=%7B%0D%0A%7D&%C3%A9"},
        {"https://\xC3\xA9.example/../x", "\xC3\xA9.example", "/../x"},
    };
    for (auto const& row : rows) {
        Ubrix::CrackedUrl url;
        EXPECT_TRUE(url.SetUrl(row.url));
        EXPECT_EQ(url.GetHost(), row.host);
        EXPECT_EQ(url.GetPath(), row.path);
    }
}

TEST(CrackedUrl, RefusesWhatIsNoUrlAndStaysAsItWas) {
    Ubrix::CrackedUrl url;
    ASSERT_TRUE(url.SetUrl("https://a.example/kept"));
    for (char const* const bad :
         {"", "a.example/x", "https:/a.example", "mailto:a@b.example", "file:///x", "https://", "https:///x",
          "https://:443/", "https://a.example:65536/", "https://a.example:-1/", "https://a.example:4 4/",
          "https://a b.example/", "https://a%2e.example/", "https://a\r\nHost:b/", "https://[::1/",
          "https://[]/", "https://[::1]x/", "https://a.example\\x/"}) {
        EXPECT_FALSE(url.SetUrl(bad)) << bad;
    }
    EXPECT_EQ(url.GetHost(), "a.example");
    EXPECT_EQ(url.GetPath(), "/kept");
}

}  // namespace
