#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/ads/AdsSequence.h"
#include "game/ads/Reader.h"
#include "platform/core/Prefs.h"
#include "platform/packages/adnet/AdNetworks.h"
#include "platform/web/Web.h"
#include "support/TestWorld.h"

namespace ads_test {

/// A world with every service; the simulated networks load at once (no delay) and tests step frames.
struct AdsWorld {
    testing_support::TestWorld tw{testing_support::TestWorld::Options::game()};

    AdsWorld() { networks().settings.loadDelaySeconds = 0.f; }

    engine::web::Web& web() { return *tw->service<engine::web::Web>(); }
    engine::adnet::AdNetworks& networks() { return *tw->service<engine::adnet::AdNetworks>(); }
    engine::Prefs& prefs() { return tw->prefs(); }

    /// A sequencer on its own object, created and started.
    game::AdsSequence& makeSequencer() {
        auto* s = tw.makeWith<game::AdsSequence>("AdsManager");
        tw.step();
        return *s;
    }

    /// Steps frames (with a little real time for the download worker) until `done` answers true.
    template <class F>
    bool stepUntil(F done, double wallSeconds = 10.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tw.step();
        }
        return done();
    }

    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : const_cast<AdsWorld*>(this)->tw.log().lines()) n += l == line;
        return n;
    }
};

struct AdsFixture : ::testing::Test, AdsWorld {};

}  // namespace ads_test
