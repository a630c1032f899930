#pragma once

#include <QWidget>

#include <functional>

#include "evaluation/project.h"

class QPrinter;
class QPushButton;
class QRadioButton;

namespace bidsim::project {

class ResultChart;

// The chart page of a project window: the result chart above a strip with
// the three presentation buttons and the print button. A view of the
// project's chart, which the last completed run set.
class ResultChartPage : public QWidget, private evaluation::ProjectObserver {
    Q_OBJECT
public:
    explicit ResultChartPage(evaluation::Project& project, QWidget* parent = nullptr);

    ResultChart& chart() { return *chart_; }
    const ResultChart& chart() const { return *chart_; }

    // Where print failures go (the owner's general error report). Without
    // one they are shown in an error box of the same look.
    using ErrorSink = std::function<void(const QString&)>;
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

    QRadioButton* barButton() const { return barButton_; }
    QRadioButton* pieButton() const { return pieButton_; }
    QRadioButton* lineButton() const { return lineButton_; }
    QPushButton* printButton() const { return printButton_; }

private:
    void projectChartChanged() override;
    void printChart();

    ResultChart* chart_ = nullptr;
    QRadioButton* barButton_ = nullptr;
    QRadioButton* pieButton_ = nullptr;
    QRadioButton* lineButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    ErrorSink errorSink_;
    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
};

// Prints the whole chart on one page of `printer`, within its margins.
// Throws PrintError when no job can be started; a failing job is aborted.
void printChartPage(QPrinter& printer, const ResultChart& chart);

}  // namespace bidsim::project
