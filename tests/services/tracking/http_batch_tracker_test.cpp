// The HTTP batch sender against a server on 127.0.0.1: batches of at most 100 lines, what each
// answer does to a batch, the outbox across a restart, and an end that never waits long.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "services/tracking/desktop/http_batch_tracker.h"
#include "services/tracking/tracking_fixture.h"
#include "support/http_test_server.h"

namespace {

using namespace tracking_test;
using namespace std::chrono_literals;
using engine::LogLevel;
using Reply = HttpTestServer::Reply;
namespace fs = std::filesystem;

std::vector<std::string> NumberedLines(int from, int count) {
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back("{\"seq\":" + std::to_string(i) + "}");
  return out;
}

std::string Body(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::size_t OutboxFiles(const fs::path& dir) {
  std::size_t n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    n += it->path().extension() == ".ndjson";
  return n;
}

class HttpBatchTest : public TrackingTest {
 protected:
  HttpBatchOptions Options(const HttpTestServer& server) {
    HttpBatchOptions o;
    o.url = server.Url("/collect");
    o.outboxDir = scratch.Path() / "outbox";
    o.timeout = 2s;
    return o;
  }
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = 8s) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  ScratchDir scratch{"http-batch"};
};

TEST_F(HttpBatchTest, LinesGoAsNdjsonBatchesOfAtMostOneHundred) {
  HttpTestServer server(Reply{.status = 200});
  const auto lines = NumberedLines(1, 250);
  {
    HttpBatchTracker http(Options(server));
    for (const std::string& line : lines) http.Enqueue(line);
    http.SendNow();
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 3; })) << server.RequestCount();
  }
  const auto bodies = server.Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0], Body(NumberedLines(1, 100)));
  EXPECT_EQ(bodies[1], Body(NumberedLines(101, 100)));
  EXPECT_EQ(bodies[2], Body(NumberedLines(201, 50)));
  const std::string request = server.LastRequest();
  EXPECT_EQ(request.rfind("POST /collect HTTP/1.1", 0), 0u) << request;
  EXPECT_NE(request.find("Content-Type: application/x-ndjson"), std::string::npos) << request;
  EXPECT_EQ(OutboxFiles(scratch.Path() / "outbox"), 0u) << "sent batches leave the outbox";
}

TEST_F(HttpBatchTest, AfterAServerErrorTheBatchWaitsAndIsSentByTheNextRun) {
  HttpTestServer server(Reply{.status = 500});
  const auto lines = NumberedLines(1, 3);
  {
    HttpBatchTracker http(Options(server));
    for (const std::string& line : lines) http.Enqueue(line);
    http.SendNow();
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    // Backing off: neither a save nor the end tries again at once.
    http.SendNow();
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_EQ(OutboxFiles(scratch.Path() / "outbox"), 1u);
  EXPECT_TRUE(Logged(LogLevel::Warning, "failed (HTTP 500); they stay in the outbox, next try in 30 s"));

  server.SetReply(Reply{.status = 200});
  HttpBatchTracker restarted(Options(server));
  // Sent at the start of the run, before any save asks.
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 2; }));
  EXPECT_EQ(server.Bodies()[1], Body(lines));
  EXPECT_TRUE(WaitFor([&] { return OutboxFiles(scratch.Path() / "outbox") == 0; }));
}

TEST_F(HttpBatchTest, EachAnswerKeepsOrDropsTheBatch) {
  struct Case {
    Reply reply;
    bool kept;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {Reply{.status = 503}, true, "failed (HTTP 503)"},
      {Reply{.status = 429, .headers = {"Retry-After: 120"}}, true, "next try in 120 s"},
      {Reply{.status = 408}, true, "failed (HTTP 408)"},
      {Reply{.status = 302, .headers = {"Location: /elsewhere"}}, true, "failed (HTTP 302)"},
      {Reply{.status = 400}, false, "refused 2 records with HTTP 400; they are dropped"},
      {Reply{.status = 404}, false, "refused 2 records with HTTP 404"},
      {Reply{.status = 204}, false, "sent 2 records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.status);
    fs::remove_all(scratch.Path());
    eng.GetLog().ClearRecords();
    HttpTestServer server(c.reply);
    {
      HttpBatchTracker http(Options(server));
      http.Enqueue("{\"a\":1}");
      http.Enqueue("{\"a\":2}");
      http.SendNow();
      ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    }
    EXPECT_EQ(OutboxFiles(scratch.Path() / "outbox"), c.kept ? 1u : 0u);
    EXPECT_EQ(server.RequestCount(), 1) << "a redirect is not followed, nothing is resent at once";
    EXPECT_TRUE(eng.GetLog().Count(LogLevel::Debug, c.logged) + eng.GetLog().Count(LogLevel::Warning, c.logged) +
                eng.GetLog().Count(LogLevel::Error, c.logged))
        << c.logged;
  }
}

TEST_F(HttpBatchTest, NoServerListeningKeepsTheBatch) {
  auto server = std::make_unique<HttpTestServer>(Reply{});
  HttpBatchOptions o = Options(*server);
  server.reset();  // the port now refuses connections
  {
    HttpBatchTracker http(o);
    http.Enqueue("{}");
  }
  EXPECT_EQ(OutboxFiles(o.outboxDir), 1u);
  EXPECT_TRUE(Logged(LogLevel::Warning, "they stay in the outbox"));
}

TEST_F(HttpBatchTest, AServerThatNeverAnswersHoldsTheEndOnlyBriefly) {
  HttpTestServer server(Reply{.neverAnswer = true});
  HttpBatchOptions o = Options(server);
  o.timeout = 60s;
  const auto start = std::chrono::steady_clock::now();
  {
    HttpBatchTracker http(o);
    http.Enqueue("{\"first\":1}");
    http.SendNow();
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    // Handed over while the send hangs: still saved by the end.
    http.Enqueue("{\"second\":2}");
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, o.quitWait + HttpBatchTracker::QUIT_CANCEL_WAIT + 1s);
  EXPECT_EQ(OutboxFiles(o.outboxDir), 2u) << "both lines wait for the next run";
}

TEST_F(HttpBatchTest, OutboxBeyondItsLimitDropsTheOldestBatches) {
  HttpTestServer server(Reply{.status = 500});
  HttpBatchOptions o = Options(server);
  o.outboxMaxBytes = 250;
  o.batchLines = 1;
  {
    HttpBatchTracker http(o);
    for (int i = 0; i < 5; ++i) http.Enqueue(std::string(99, 'x'));
  }
  EXPECT_EQ(OutboxFiles(o.outboxDir), 2u);
  EXPECT_TRUE(Logged(LogLevel::Error, "the outbox is full; its 3 oldest records were dropped"));
}

}  // namespace
