#pragma once

#include "evaluation/score_read_back.h"

namespace bidsim::strategy {

using evaluation::ScoreReadBack;

}  // namespace bidsim::strategy
