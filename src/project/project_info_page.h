#pragma once

#include <QWidget>

#include "evaluation/project.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace bidsim::project {

class BidderPickList;

// The information page: the project information group and the bidder group
// with its pick list and the check-all, clear-all and extract buttons. A view
// of the project's information: it shows it and hands every edit to the project.
class ProjectInfoPage : public QWidget, private evaluation::ProjectObserver {
    Q_OBJECT

public:
    explicit ProjectInfoPage(evaluation::Project& project, QWidget* parent = nullptr);

    BidderPickList* pickList() const { return pickList_; }
    QPushButton* checkAllButton() const { return checkAllButton_; }
    QPushButton* clearButton() const { return clearButton_; }
    QPushButton* extractButton() const { return extractButton_; }
    QDateEdit* bidDateField() const { return bidDate_; }

private:
    void projectInfoChanged() override { showInfo(); }
    void showInfo();
    void connectEdits();
    template <typename Change>
    void editInfo(Change&& change);
    QWidget* buildInfoGroup();
    QWidget* buildBidderGroup();

    QLineEdit* projectNameField_ = nullptr;
    QLineEdit* builderField_ = nullptr;
    QLineEdit* areaField_ = nullptr;
    QComboBox* projectTypeList_ = nullptr;
    QDateEdit* bidDate_ = nullptr;
    BidderPickList* pickList_ = nullptr;
    QPushButton* checkAllButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* extractButton_ = nullptr;

    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
    bool showing_ = false;  // the fields are being set from the project, not edited
};

}  // namespace bidsim::project
