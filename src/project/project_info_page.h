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
    QPushButton* checkAllButton() const { return btnCheckAll_; }
    QPushButton* clearButton() const { return btnClear_; }
    QPushButton* extractButton() const { return btnExtract_; }
    QDateEdit* bidDateField() const { return bidDate_; }

private:
    void projectInfoChanged() override { showInfo(); }
    void showInfo();
    void connectEdits();
    template <typename Change>
    void editInfo(Change&& change);
    QWidget* buildInfoGroup();
    QWidget* buildBidderGroup();

    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtBuilder_ = nullptr;
    QLineEdit* txtArea_ = nullptr;
    QComboBox* cboxType_ = nullptr;
    QDateEdit* bidDate_ = nullptr;
    BidderPickList* pickList_ = nullptr;
    QPushButton* btnCheckAll_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    QPushButton* btnExtract_ = nullptr;

    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
    bool showing_ = false;  // the fields are being set from the project, not edited
};

}  // namespace bidsim::project
