#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class QAction;
class QFileDialog;
class QMenu;

namespace bidsim::exchange {
struct ImportPlan;
}

namespace bidsim::project {
class ImportDialog;
class ProjectWindow;
}  // namespace bidsim::project

namespace bidsim::app {

class MainWindow;

// The commands that bring bid tables in and send a project out: 文件 >
// 导入投标报价… into the active project window, 打开 of a table file into a new
// one, and the 导出 submenu (Excel workbook, CSV, PDF report, chart image).
// Failures go to the main window's general error report.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    explicit ExchangeCommands(MainWindow& main);

    QAction* importAction() const { return import_; }
    QMenu* exportMenu() const { return exportMenu_; }
    // The commands that need an open project window.
    QList<QAction*> projectActions() const;

    // Whether a file is a bid table (.csv, .xlsx, .xls) rather than a project, by its name.
    static bool isTableFile(const QString& path);
    // The file dialog filter of bid tables.
    static QString tableFileFilter();

    void importBids();
    // The import dialog for `path`, then a new project window holding its bids.
    void openTableFile(const QString& path);
    void exportWorkbook();
    void exportCsv();
    void exportPdf();
    void exportChartImage();

private:
    QAction* makeAction(const char* name, const QString& caption, const QString& hint, void (ExchangeCommands::*run)());
    // Applies the plan to the window's bid rows, adds new firms to the registry
    // when asked, and says what was imported and skipped.
    void importInto(project::ProjectWindow& window, const project::ImportDialog& dialog,
                    const exchange::ImportPlan& plan);
    // A save dialog for an export of `window`: its folder and the project's name; empty when cancelled.
    QString askExportPath(project::ProjectWindow& window, const QString& title, const QStringList& filters,
                          const QString& suffix);
    template <typename Command>
    void command(Command&& run);

    MainWindow& main_;
    QAction* import_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    QList<QAction*> exports_;
    QSize chartImageSize_{800, 600};
};

}  // namespace bidsim::app
