#pragma once

#include <span>
#include <string>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/method/judgement.h"

namespace bidsim::evaluation {

// Writes what a judgement decided into a run's outcome: the figures as texts,
// the score texts (bid i in sheet row rows[i]; standard scores in
// `scoreFormat`) and the messages of the way it ended. The verdicts stay the
// caller's to place. Without `withFigures` the upper limit, warning value,
// valid count and base price texts are left as they are. Returns Ended after a message that ends the run, and
// throws EvaluationError for an arithmetic failure, once everything decided
// before it is written.
RunEnd writeJudgement(const Judgement& j, std::span<const BidInput> bids, std::span<const int> rows,
                      const std::string& scoreFormat, const MethodProgram& program, EvaluationOutcome& outcome,
                      bool withFigures = true);

}  // namespace bidsim::evaluation
