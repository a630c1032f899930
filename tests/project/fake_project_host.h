#pragma once

// A project host that records what a project window asks of its main window.

#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include "project/project_host.h"

namespace bidsim::testing {

class FakeProjectHost : public project::ProjectHost {
public:
    void showCurrentFirm(const QString& firm) override { firms << firm; }
    void showSheetPopup(const QPoint& globalPos) override { popups << globalPos; }
    QString askSavePath(project::ProjectWindow* /*window*/) override {
        ++saveDialogs;
        return savePathAnswer;
    }
    void runProgressStrip(int maximum, int step) override { strips << qMakePair(maximum, step); }
    void projectSavedOnClose(project::ProjectWindow* /*window*/, const QString& path) override { savedOnClose << path; }
    void projectWindowDestroyed(project::ProjectWindow* window) override { destroyed << window; }
    void reportError(const QString& text) override { errors << text; }

    QStringList firms;
    QList<QPoint> popups;
    QString savePathAnswer;  // what the save dialog answers; empty: cancelled
    int saveDialogs = 0;
    QList<QPair<int, int>> strips;
    QStringList savedOnClose;
    QList<project::ProjectWindow*> destroyed;
    QStringList errors;
};

}  // namespace bidsim::testing
