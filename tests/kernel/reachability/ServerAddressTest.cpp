#include <gtest/gtest.h>

#include "kernel/reachability/ServerAddress.h"

TEST(ServerAddress, TakesHostAndPortFromTheServiceRoot)
{
    auto https = parseServerAddress("https://api.example.com/");
    ASSERT_TRUE(https);
    EXPECT_EQ(https->host, "api.example.com");
    EXPECT_EQ(https->port, 443);

    auto http = parseServerAddress("HTTP://user:secret@127.0.0.1:8080/xp/devices?x=1");
    ASSERT_TRUE(http);
    EXPECT_EQ(http->host, "127.0.0.1");
    EXPECT_EQ(http->port, 8080);

    auto plain = parseServerAddress("http://localhost");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port, 80);

    auto v6 = parseServerAddress("https://[::1]:8443/");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "::1");
    EXPECT_EQ(v6->port, 8443);
}

TEST(ServerAddress, RejectsUrlsWithoutAUsableHostOrPort)
{
    for (const char* url : {"", "api.example.com", "://host/", "https://", "https:///path", "https://host:/",
                            "https://host:0/", "https://host:65536/", "https://host:80x/", "https://host:-1/",
                            "ftp://host/", "https://[::1/", "https://[::1]x/", "https://user@/"}) {
        EXPECT_FALSE(parseServerAddress(url)) << url;
    }
}
