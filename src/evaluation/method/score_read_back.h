#pragma once

#include <string>

namespace bidsim::evaluation {

// The number a score cell reads back as once a run has written a score in
// its score format. For the fixed-decimals formats this is worked out without
// the text wherever the result is sure to be the same, which is everywhere
// except within a hair of a rounding half.
class ScoreReadBack {
public:
    explicit ScoreReadBack(std::string scoreFormat);

    double operator()(double score) const;

private:
    std::string format_;
    int decimals_ = -1;  // -1: not a fixed-decimals format, always through the text
};

}  // namespace bidsim::evaluation
