#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/method/method_program.h"
#include "evaluation/project.h"
#include "strategy/method_candidates.h"

namespace bidsim::cli {

// A method with its parameter values for one run; a method that does not
// ship with the program keeps its text, to be saved with a project.
struct ChosenMethod : strategy::CandidateMethod {
    // The method as a project stores it, with the program it runs.
    evaluation::ProjectMethod projectMethod() const;
    evaluation::ResolvedMethod resolved() const { return {program, values}; }
};

// The method named by id, name or file; none: the project's own. Its values
// are the project's when it is the project's method (for the standard method
// those of the project's parameters), else the method's defaults. An unknown
// id is a UsageError; a method file that cannot be used a FileError.
ChosenMethod chooseMethod(const std::optional<std::string>& method, const evaluation::Project& project);

// Sets each NAME=VALUE of --set on the chosen method's values; an unknown
// name or a bad value is a UsageError naming it.
void applySettings(ChosenMethod& method, const std::vector<std::pair<std::string, std::string>>& settings);

// Why `program` run with `values` leaves parameter `name` unread ("method m
// does not use floorRatio: its steps fix it at 80"); empty when a step reads it.
std::string unreadReason(const evaluation::MethodProgram& program, const evaluation::MethodValues& values,
                         const std::string& name);

// Refuses each NAME=VALUE of --set that the method, run with its values, does
// not read: a UsageError naming the setting and why.
void refuseUnreadSettings(const ChosenMethod& method, const std::vector<std::pair<std::string, std::string>>& settings);

// Whether a --method value names a file rather than an id.
bool namesMethodFile(const std::string& method);

}  // namespace bidsim::cli
