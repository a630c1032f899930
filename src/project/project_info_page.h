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
    // Shown above the pick list while it is empty: how to add firms or import an opening record.
    QWidget* emptyRegistryHint() const { return emptyHint_; }
    // Shows or hides that hint as the pick list holds firms or not.
    void showRegistryHint();

signals:
    void addFirmsRequested();   // the hint's 添加投标单位… (数据维护 > 投标单位)
    void importBidsRequested();  // the hint's 导入投标报价… (文件 > 导入投标报价…)

private:
    void projectInfoChanged() override { showInfo(); }
    void showInfo();
    void connectEdits();
    template <typename Change>
    void editInfo(Change&& change);
    QWidget* buildInfoGroup();
    QWidget* buildBidderGroup();
    QWidget* buildRegistryHint(QWidget* parent);

    QLineEdit* projectNameField_ = nullptr;
    QLineEdit* builderField_ = nullptr;
    QLineEdit* areaField_ = nullptr;
    QComboBox* projectTypeList_ = nullptr;
    QDateEdit* bidDate_ = nullptr;
    BidderPickList* pickList_ = nullptr;
    QPushButton* checkAllButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* extractButton_ = nullptr;
    QWidget* emptyHint_ = nullptr;

    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
    bool showing_ = false;  // the fields are being set from the project, not edited
};

}  // namespace bidsim::project
