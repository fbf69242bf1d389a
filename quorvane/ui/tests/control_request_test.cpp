#include <gtest/gtest.h>

#include <thread>

#include "quorvane/ui/control/request.hpp"

namespace quorvane::ui::control {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

TEST(ControlRequest, TheTakenFlagDecidesBetweenRunningAndGivingUp) {
    {  // never taken: the request is given up and can no longer be taken
        auto [request, pending] = ControlRequest::make("ping", json::object());
        EXPECT_EQ(pending.wait(1ms), json({{"error", "timeout"}, {"ok", false}, {"status", "not-run"}}));
        EXPECT_FALSE(request.take());
    }
    {  // taken but not answered in time
        auto [request, pending] = ControlRequest::make("ping", json::object());
        ASSERT_TRUE(request.take());
        EXPECT_EQ(pending.wait(1ms), json({{"error", "timeout"}, {"ok", false}, {"status", "may-have-run"}}));
        EXPECT_FALSE(request.reply.send(ok("late")));
    }
    {  // taken and dropped unanswered: the waiter wakes at once
        auto made = ControlRequest::make("ping", json::object());
        PendingReply pending = std::move(made.second);
        std::optional<ControlRequest> request(std::move(made.first));
        ASSERT_TRUE(request->take());
        std::thread drop([&] { request.reset(); });
        EXPECT_EQ(pending.wait(60s)["status"], "may-have-run");
        drop.join();
    }
    {  // answered from another thread
        auto [request, pending] = ControlRequest::make("ping", json::object());
        std::thread main_thread([r = std::move(request)]() mutable {
            ASSERT_TRUE(r.take());
            r.reply.send(ok("pong"));
        });
        EXPECT_EQ(pending.wait(60s), json({{"ok", true}, {"result", "pong"}}));
        main_thread.join();
    }
}

TEST(ControlRequest, QueueRefusesWhenFullAndDropsItsRequestsWhenClosed) {
    RequestQueue q(2);
    std::vector<PendingReply> waiting;
    for (int i = 0; i < 2; ++i) {
        auto [r, p] = ControlRequest::make("ping", json::object());
        EXPECT_EQ(q.push(std::move(r)), RequestQueue::Push::Queued);
        waiting.push_back(std::move(p));
    }
    auto [extra, extra_pending] = ControlRequest::make("ping", json::object());
    EXPECT_EQ(q.push(std::move(extra)), RequestQueue::Push::Full);
    q.close_receiver();
    EXPECT_EQ(waiting[0].wait(60s)["status"], "not-run");
    auto [late, late_pending] = ControlRequest::make("ping", json::object());
    EXPECT_EQ(q.push(std::move(late)), RequestQueue::Push::Gone);
}

TEST(ControlRequest, Envelopes) {
    EXPECT_EQ(ok(nullptr).dump(), R"({"ok":true,"result":null})");
    EXPECT_EQ(err("no").dump(), R"({"error":"no","ok":false})");
    EXPECT_EQ(wrap(std::optional<std::string>("no"), 1), err("no"));
    EXPECT_EQ(wrap(std::optional<std::string>(), 1), ok(1));
}

}  // namespace
}  // namespace quorvane::ui::control
