#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/http/HCHttpService.h"
#include "platform/foundation/Values.h"
#include "platform/net/CookieStore.h"
#include "support/LoopbackServer.h"
#include "platform/runtime/Thread.h"
#include "support/TestSupport.h"

using testnet::LoopbackServer;
using testnet::ServerReply;
using testnet::ServerRequest;
using testsupport::runMainUntil;

namespace {
// Notes each step of a request's end, and what the service still held at that moment.
struct Journal {
    std::vector<std::string> steps;
};

class JournalObserver : public HCHttpServiceObserver {
public:
    JournalObserver(Journal& journal, std::shared_ptr<HCHttpService> service) : journal_(journal), service_(std::move(service)) {}
    void onFinishedDownloading(const std::shared_ptr<HCHttpRequest>& request) override { note("finished", request); }
    void onFailedDownloading(const std::shared_ptr<HCHttpRequest>& request) override { note("failed", request); }

private:
    void note(const std::string& what, const std::shared_ptr<HCHttpRequest>& request)
    {
        journal_.steps.push_back(what + (held(request) ? " (held)" : "") + (platform::Thread::isMainThread() ? "" : " off-main"));
    }
    bool held(const std::shared_ptr<HCHttpRequest>& request) const
    {
        for (const auto& r : service_->requests())
            if (r == request) return true;
        return false;
    }
    Journal& journal_;
    std::shared_ptr<HCHttpService> service_;
};

// Installs a completion hook for the test's lifetime.
class ScopedHook {
public:
    explicit ScopedHook(HCHttpService::CompleteRequestHook hook) { HCHttpService::setCompleteRequestHook(std::move(hook)); }
    ~ScopedHook() { HCHttpService::setCompleteRequestHook(nullptr); }
};

ServerReply held(ServerReply r)
{
    r.hold = true;
    return r;
}
}  // namespace

TEST(HCHttpService, EndIsReportedToTheHookThenTheObserverThenTheRequestIsDropped)
{
    LoopbackServer server;
    server.route("/blob", [](const ServerRequest&) { return ServerReply::text(200, "payload"); });
    server.route("/drop", [](const ServerRequest&) {
        ServerReply r;
        r.drop = true;
        return r;
    });
    auto service = std::make_shared<HCHttpService>(server.url("/"), false);
    Journal journal;
    platform::ObjectPtr hooked;
    ScopedHook hook([&](const platform::ObjectPtr& request) {
        hooked = request;
        journal.steps.push_back("hook");
    });
    auto observer = std::make_shared<JournalObserver>(journal, service);

    auto request = service->startRequest("/blob", "GET", nullptr, observer);
    EXPECT_TRUE(request->isInProgress());
    EXPECT_EQ(service->requests().size(), 1u);
    EXPECT_TRUE(journal.steps.empty());
    ASSERT_TRUE(runMainUntil([&] { return journal.steps.size() == 2; }));
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"hook", "finished (held)"}));
    EXPECT_EQ(hooked, request);
    EXPECT_TRUE(service->requests().empty());
    EXPECT_FALSE(request->isInProgress());
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->responseData()->toString(), "payload");
    EXPECT_EQ(server.requests().at(0).target, "/blob");

    journal.steps.clear();
    auto failing = service->startRequest("drop", "GET", nullptr, observer);
    ASSERT_TRUE(runMainUntil([&] { return journal.steps.size() == 2; }));
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"hook", "failed (held)"}));
    EXPECT_EQ(failing->statusCode(), 0);
    EXPECT_EQ(failing->responseData(), nullptr);
    ASSERT_NE(failing->error(), nullptr);
    EXPECT_TRUE(service->requests().empty());
}

TEST(HCHttpService, CancelledRequestsReportNothingAndLeaveTheService)
{
    LoopbackServer server;
    server.route("/slow", [](const ServerRequest&) { return held(ServerReply::text(200, "late")); });
    server.route("/fast", [](const ServerRequest&) { return ServerReply::text(200, "now"); });
    Journal journal;
    ScopedHook hook([&](const platform::ObjectPtr&) { journal.steps.push_back("hook"); });
    auto service = std::make_shared<HCHttpService>("", false);
    auto observer = std::make_shared<JournalObserver>(journal, service);

    auto one = service->startRequest(server.url("/slow"), "GET", nullptr, observer);
    auto two = service->startRequest(server.url("/slow"), "GET", nullptr, observer);
    auto three = service->startRequest(server.url("/slow"), "GET", nullptr, observer);
    ASSERT_TRUE(runMainUntil([&] { return server.requestCount("/slow") == 3; }));

    one->cancelImmediately();
    EXPECT_FALSE(one->isInProgress());
    EXPECT_EQ(one->observer(), nullptr);
    EXPECT_EQ(service->requests().size(), 2u);
    service->cancelAllRequests();
    EXPECT_TRUE(service->requests().empty());
    EXPECT_FALSE(two->isInProgress());
    EXPECT_FALSE(three->isInProgress());

    // A service that goes away takes its running requests with it.
    auto shortLived = std::make_shared<HCHttpService>("", false);
    auto orphan = shortLived->startRequest(server.url("/slow"), "GET", nullptr, observer);
    ASSERT_TRUE(runMainUntil([&] { return server.requestCount("/slow") == 4; }));
    shortLived.reset();
    EXPECT_FALSE(orphan->isInProgress());

    server.releaseHeldReplies();
    auto probe = std::make_shared<HCHttpService>("", false);
    auto probeObserver = std::make_shared<JournalObserver>(journal, probe);
    probe->startRequest(server.url("/fast"), "GET", nullptr, probeObserver);
    ASSERT_TRUE(runMainUntil([&] { return !journal.steps.empty() && journal.steps.back() != "hook"; }));
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"hook", "finished (held)"}));
}

TEST(HCHttpService, TheLongFormSendsCredentialsAndBoundaryAndOnlyACookieServiceKeepsCookies)
{
    LoopbackServer server;
    server.route("/upload", [](const ServerRequest&) { return ServerReply::text(201, "stored"); });
    server.route("/set", [](const ServerRequest&) {
        auto r = ServerReply::text(200, "");
        r.headers.emplace_back("Set-Cookie", "svc_cookie=1; Path=/");
        return r;
    });
    server.route("/echo", [](const ServerRequest& q) { return ServerReply::text(200, q.header("Cookie")); });
    Journal journal;
    auto plain = std::make_shared<HCHttpService>(server.url(""), false);
    auto withCookies = std::make_shared<HCHttpService>(server.url(""), true);
    auto observer = std::make_shared<JournalObserver>(journal, plain);
    auto wait = [&](const std::shared_ptr<HCHttpRequest>& r) {
        EXPECT_TRUE(runMainUntil([&] { return !r->isInProgress(); }));
        return r;
    };

    auto userData = platform::String::make("pass-through");
    auto upload = wait(plain->startRequest("/upload", "POST", platform::Data::fromString("--b\r\nbytes\r\n--b--"),
                                           "me@example.com", "s3cret", userData, "sadf8as9fha3fpaef8ah", observer));
    EXPECT_EQ(upload->userData(), userData);
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.body, "--b\r\nbytes\r\n--b--");
    EXPECT_EQ(seen.header("Content-Type"), "multipart/form-data;boundary=sadf8as9fha3fpaef8ah");
    EXPECT_EQ(seen.header("Authorization"), "Basic bWVAZXhhbXBsZS5jb206czNjcmV0");
    EXPECT_EQ(upload->statusCode(), 201);

    wait(plain->startRequest("/set", "GET", nullptr, observer));
    EXPECT_TRUE(platform::CookieStore::shared().cookiesNamed("svc_cookie").empty());
    wait(withCookies->startRequest("/set", "GET", nullptr, observer));
    EXPECT_EQ(wait(withCookies->startRequest("/echo", "GET", nullptr, observer))->responseData()->toString(),
              "svc_cookie=1");
    EXPECT_EQ(wait(plain->startRequest("/echo", "GET", nullptr, observer))->responseData()->toString(), "");
    platform::CookieStore::shared().deleteCookiesNamed("svc_cookie");
}

TEST(HCHttpService, PathsJoinTheBaseWithExactlyOneSlash)
{
    EXPECT_EQ(HCHttpService::urlForPath("https://h.example/", "/empty.blob"), "https://h.example/empty.blob");
    EXPECT_EQ(HCHttpService::urlForPath("https://h.example/", "a/b"), "https://h.example/a/b");
    EXPECT_EQ(HCHttpService::urlForPath("https://h.example", "/a"), "https://h.example/a");
    EXPECT_EQ(HCHttpService::urlForPath("", "www.example.com/x.png"), "www.example.com/x.png");
}
