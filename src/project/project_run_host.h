#pragma once

#include "evaluation/evaluation_types.h"

namespace bidsim::project {

class ProjectWindow;

// A run's surroundings in a project window: before each message the results
// reached so far go into the result fields, so the user sees that state.
class ProjectRunHost : public evaluation::RunHost {
public:
    ProjectRunHost(ProjectWindow& window, const evaluation::Results& results) : window_(window), results_(results) {}

    void showMessage(const std::string& text, const std::string& caption, evaluation::MessageIcon icon) override;
    void focusField(std::string_view fieldName) override;
    void focusCell(int col, int row) override;
    void buildResultChart() override;
    void runProgressStrip(int maximum, int step) override;

private:
    ProjectWindow& window_;
    const evaluation::Results& results_;
};

}  // namespace bidsim::project
