#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/evaluation_types.h"

namespace bidsim::evaluation {

// Holds a run's calls to its host while the sheet's update batch is open and
// plays them back, in order, once the batch has ended, so that a message box
// shows over a sheet that already displays the state the message speaks of.
// A run calls its host only where it ends, so nothing is held back across
// further sheet changes.
class DeferredRunHost final : public RunHost {
public:
    void showMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
        calls_.push_back([=](RunHost& host) { host.showMessage(text, caption, icon); });
    }
    void focusField(std::string_view fieldName) override {
        calls_.push_back([name = std::string(fieldName)](RunHost& host) { host.focusField(name); });
    }
    void focusCell(int col, int row) override {
        calls_.push_back([=](RunHost& host) { host.focusCell(col, row); });
    }
    void buildResultChart() override {
        calls_.push_back([](RunHost& host) { host.buildResultChart(); });
    }
    void runProgressStrip(int maximum, int step) override {
        calls_.push_back([=](RunHost& host) { host.runProgressStrip(maximum, step); });
    }

    void playBack(RunHost& host) {
        std::vector<std::function<void(RunHost&)>> calls;
        calls.swap(calls_);
        for (const auto& call : calls) call(host);
    }

private:
    std::vector<std::function<void(RunHost&)>> calls_;
};

}  // namespace bidsim::evaluation
