#include <gtest/gtest.h>

#include "kernel/reachability/ServerAddress.h"

TEST(ServerAddress, TakesHostAndPortFromTheServiceRootAndRejectsUrlsWithoutAUsableOne)
{
    struct Case {
        const char* url;
        const char* host;
        int port;
    };
    for (const Case& c : {Case{"https://api.example.com/", "api.example.com", 443},
                          Case{"HTTP://user:secret@127.0.0.1:8080/xp/devices?x=1", "127.0.0.1", 8080},
                          Case{"http://localhost", "localhost", 80}, Case{"https://[::1]:8443/", "::1", 8443}}) {
        auto address = parseServerAddress(c.url);
        ASSERT_TRUE(address) << c.url;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
    for (const char* url : {"", "api.example.com", "://host/", "https://", "https:///path", "https://host:/",
                            "https://host:0/", "https://host:65536/", "https://host:80x/", "https://host:-1/",
                            "ftp://host/", "https://[::1/", "https://[::1]x/", "https://user@/"}) {
        EXPECT_FALSE(parseServerAddress(url)) << url;
    }
}
