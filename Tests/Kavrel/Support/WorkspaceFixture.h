#pragma once
// A workspace on services of its own, with a record of everything it announces on 'main'.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/WorkspaceMap.h"
#include "VSTFramework/Source/PluginServices.h"

struct WorkspaceMessage {
    MsgCode code;
    MsgWord a;
    bool operator==(const WorkspaceMessage&) const = default;
};

class WorkspaceFixture : public ::testing::Test {
protected:
    WorkspaceFixture() : ws(&services, ChannelConfiguration{2, 2}, true) {
        subscription =
            services.GetMessagingServer()->Subscribe(ws.GetMsgClassId(KavrelWorkspace::kMsgClass),
                                                     &WorkspaceFixture::Record, reinterpret_cast<MsgWord>(this), 0);
    }
    ~WorkspaceFixture() override {
        services.GetMessagingServer()->Unsubscribe(ws.GetMsgClassId(KavrelWorkspace::kMsgClass), subscription);
    }

    // Sets every level of both axes directly through the editor forms, bottom up, without
    // announcements, then forgets what was announced.
    void SetMap(std::initializer_list<float> in, std::initializer_list<float> out) {
        SetWorkspaceMap(ws, in, out);
        heard.clear();
    }

    void ExpectMap(std::initializer_list<float> in, std::initializer_list<float> out, float tolerance = 1e-4f) {
        std::vector<float> i(in), o(out);
        for (int b = 0; b < 5; ++b) {
            EXPECT_NEAR(ws.GetZoneBoundary(b, false), i[b], tolerance) << "input of boundary " << b;
            EXPECT_NEAR(ws.GetZoneBoundary(b, true), o[b], tolerance) << "output of boundary " << b;
        }
    }

    int CountHeard(MsgCode code) const {
        int n = 0;
        for (const auto& m : heard)
            n += m.code == code;
        return n;
    }

    PluginServices services;
    KavrelWorkspace ws;
    std::vector<WorkspaceMessage> heard;
    // Called for every message with the workspace's lock state at that moment.
    std::vector<std::int32_t> lockStates;

private:
    static void Record(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord a, MsgWord) {
        auto* self = reinterpret_cast<WorkspaceFixture*>(target);
        if (code == kMsgClassDestroyed)
            return;
        self->heard.push_back({code, a});
        self->lockStates.push_back(self->ws.GetLockState());
    }
    MsgSubscriptionId subscription = nullptr;
};
