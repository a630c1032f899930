#pragma once

#include <string>

#include "evaluation/evaluation_types.h"
#include "evaluation/project_method.h"

namespace bidsim::evaluation {

struct CivilDate {
    int year = 2007;
    int month = 4;
    int day = 20;
    bool operator==(const CivilDate&) const = default;
};

// The project information: name, builder, floor area, project type and bid date.
struct ProjectInfo {
    std::string name;
    std::string builder;
    std::string floorArea;
    std::string type;
    CivilDate bidDate;
    bool operator==(const ProjectInfo&) const = default;
};

// The project's texts beside its sheet: information, parameters, results,
// and the evaluation method they are judged under.
struct ProjectFields {
    ProjectInfo info;
    Parameters parameters;
    Results results;
    ProjectMethod method;
    bool operator==(const ProjectFields&) const = default;
};

}  // namespace bidsim::evaluation
