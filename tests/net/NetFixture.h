// What every network test starts from: no extra CA trusted, no time-out cap, a trace recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "net/Http.h"
#include "support/FakeService.h"

class NetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("KAVRO_CA_FILE");
        net::SetTimeoutCap(0);
        net::SetTraceSink([this](const net::TraceEntry& e) {
            std::lock_guard<std::mutex> lock(mutex);
            trace.push_back(e);
        });
    }
    void TearDown() override
    {
        net::SetTraceSink({});
        net::SetTimeoutCap(0);
        unsetenv("KAVRO_CA_FILE");
    }
    void TrustTestCa() { setenv("KAVRO_CA_FILE", nettest::Pki().CaFile().c_str(), 1); }
    // Every trace entry as one line of text.
    std::string TraceText()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string out;
        for (const auto& e : trace) {
            out += e.method + " " + e.url + " " + std::to_string(e.status) + " " + e.failure + "\n";
        }
        return out;
    }

    std::mutex mutex;
    std::vector<net::TraceEntry> trace;
};
