#pragma once

#include <memory>
#include <vector>

#include "evaluation/chart_points.h"
#include "evaluation/project_info.h"
#include "evaluation/sheet.h"
#include "grid/grid.h"
#include "grid/observer_list.h"

namespace bidsim::evaluation {

// Told when the project's texts change; the sheet tells its own observers.
class ProjectObserver {
public:
    virtual ~ProjectObserver() = default;
    virtual void projectInfoChanged() {}
    virtual void projectParametersChanged() {}
    virtual void projectResultsChanged() {}
    virtual void projectChartChanged() {}
    virtual void projectMethodChanged() {}
};

// One project: the evaluation sheet, the project information, the evaluation
// parameters and the last run's results (with its score format and chart). The desktop
// pages show and edit it, the project file stores it, bidsim-cli works on it.
// Each setter tells the observers only when something changed, so a command
// that keeps the value it replaced can put it back.
class Project {
public:
    // An empty evaluation sheet (the header row alone, not yet laid out) and
    // every text at its default.
    Project();
    // A new project: the sheet laid out with the given display settings.
    explicit Project(const SheetSettings& settings);

    grid::Grid& sheet() { return sheet_; }
    const grid::Grid& sheet() const { return sheet_; }

    const ProjectInfo& info() const { return fields_.info; }
    void setInfo(const ProjectInfo& info);
    const Parameters& parameters() const { return fields_.parameters; }
    void setParameters(const Parameters& parameters);
    const Results& results() const { return fields_.results; }
    void setResults(const Results& results);

    // The chart of the last completed run; none (null) before the first. It is
    // never changed once made, so the undo steps that bring it back share it.
    using Chart = std::shared_ptr<const std::vector<ChartPoint>>;
    const Chart& chart() const { return chart_; }
    void setChart(Chart chart);

    // The evaluation method and its values; the standard method until set.
    const ProjectMethod& method() const { return fields_.method; }
    const std::shared_ptr<const MethodProgram>& methodProgram() const { return resolvedMethod_.program; }
    // Setting another method forgets the figures of the last run's method.
    void setMethod(const ProjectMethod& method, ResolvedMethod resolved);
    // The method with the values a run uses now: for the standard method
    // those of the parameters.
    MethodChoice methodChoice() const;

    const ProjectFields& fields() const { return fields_; }
    // Sets the information, parameters and results. The method goes with its
    // program through setMethod; fields naming another method are a caller's fault.
    void setFields(const ProjectFields& fields);

    // A copy of a project has no observers.
    [[nodiscard]] grid::ObserverRegistration observe(ProjectObserver& observer) { return observers_.add(observer); }

private:
    grid::Grid sheet_;
    ProjectFields fields_;
    ResolvedMethod resolvedMethod_ = standardResolvedMethod();
    Chart chart_;
    grid::ObserverList<ProjectObserver> observers_;
};

}  // namespace bidsim::evaluation
