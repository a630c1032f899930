/*
 * Holds a project's info, parameters, results, chart and chosen method, and notifies registered
 * observers whenever a setter actually changes a value; setting an equal value notifies nobody.
 * Changing the method also clears the last run's figures, so observers hear of the method change
 * first and then of the results change.
 */
#include "evaluation/project.h"

#include <stdexcept>
#include <utility>

#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {

Project::Project() : sheet_(kSheetColumnCount, 1, 1, 1) {}

// Builds the default sheet first, then sets it up from the given settings.
Project::Project(const SheetSettings& settings) : Project() { setUpNewSheet(sheet_, settings); }

void Project::setInfo(const ProjectInfo& info) {
    if (info == fields_.info) return;
    fields_.info = info;
    observers_.notify([](ProjectObserver& o) { o.projectInfoChanged(); });
}

void Project::setParameters(const Parameters& parameters) {
    if (parameters == fields_.parameters) return;
    fields_.parameters = parameters;
    observers_.notify([](ProjectObserver& o) { o.projectParametersChanged(); });
}

void Project::setResults(const Results& results) {
    if (results == fields_.results) return;
    fields_.results = results;
    observers_.notify([](ProjectObserver& o) { o.projectResultsChanged(); });
}

void Project::setChart(Chart chart) {
    if (chart == chart_) return;
    chart_ = std::move(chart);
    observers_.notify([](ProjectObserver& o) { o.projectChartChanged(); });
}

// Only method is compared, so a call with an equal method and a different resolved is ignored.
void Project::setMethod(const ProjectMethod& method, ResolvedMethod resolved) {
    if (method == fields_.method) return;
    fields_.method = method;
    resolvedMethod_ = std::move(resolved);
    observers_.notify([](ProjectObserver& o) { o.projectMethodChanged(); });
    // The last run's figures belong to the method that computed them.
    if (!fields_.results.figures.empty()) {
        Results results = fields_.results;
        results.figures.clear();
        setResults(results);
    }
}

MethodChoice Project::methodChoice() const {
    // A standard method is built from the project's parameters; any other needs
    // resolvedMethod_.program to have been set through setMethod.
    if (fields_.method.standard()) return {standardMethod(), standardValuesOf(fields_.parameters)};
    return {*resolvedMethod_.program, resolvedMethod_.values};
}

void Project::setFields(const ProjectFields& fields) {
    // The method is compared but never set here, so callers change it with setMethod first; each
    // of the three setters below notifies only if its own part changed.
    if (!(fields.method == fields_.method)) throw std::logic_error("Project::setFields: the method changes through setMethod");
    setInfo(fields.info);
    setParameters(fields.parameters);
    setResults(fields.results);
}

}  // namespace bidsim::evaluation
