#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

struct MethodCatalog;

// The evaluation method a project is judged under, as its file keeps it: the
// method's id, each parameter's value as text (so a value is stored exactly
// as it was read), and for a method that does not ship with the program its
// document, so that the file opens the same on another machine.
struct ProjectMethod {
    std::string id;  // empty: the standard method, whose values are the page's parameters
    std::vector<std::pair<std::string, std::string>> values;
    std::string document;

    bool standard() const;
    bool operator==(const ProjectMethod&) const = default;
};

// A stored method that cannot be used: unknown here, or its document or a
// value does not read. The text says so in the user's words.
class ProjectMethodError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A project's method made ready to run.
struct ResolvedMethod {
    std::shared_ptr<const MethodProgram> program;  // never null
    MethodValues values;                           // unused for the standard method
};

ResolvedMethod standardResolvedMethod();

// What a project stores for `program` run with `values`: its id and every
// value; `document` is the method's text when it does not ship with the
// program, else empty. The standard method is stored as no method at all.
ProjectMethod projectMethodOf(const MethodProgram& program, const MethodValues& values, std::string document);

// The program of a stored method (its own document when it carries one, else
// the catalog's method of its id) with the stored values over the defaults.
// Throws ProjectMethodError.
ResolvedMethod resolveProjectMethod(const ProjectMethod& method, const MethodCatalog& catalog);

}  // namespace bidsim::evaluation
