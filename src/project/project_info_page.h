#pragma once

#include <QWidget>

#include "storage/project_file.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace bidsim::project {

class BidderPickList;

// The information page: the project information group and the bidder group
// with its pick list and the check-all, clear-all and extract buttons.
class ProjectInfoPage : public QWidget {
    Q_OBJECT

public:
    explicit ProjectInfoPage(QWidget* parent = nullptr);

    storage::ProjectInfo info() const;
    void setInfo(const storage::ProjectInfo& info);

    BidderPickList* pickList() const { return pickList_; }
    QPushButton* checkAllButton() const { return btnCheckAll_; }
    QPushButton* clearButton() const { return btnClear_; }
    QPushButton* extractButton() const { return btnExtract_; }
    QDateEdit* bidDateField() const { return bidDate_; }

private:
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
};

}  // namespace bidsim::project
