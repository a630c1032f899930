/*
 * Keeps the main window's geometry and dock/toolbar state as Base64 text in the MainWindow section
 * of the settings file. The module also computes the first-start placement. Restoring applies the
 * state only after the geometry was accepted. Saving encodes both records first and then sets the
 * two keys in one update of the file.
 */
#include "app/window_placement.h"

#include <QByteArray>
#include <QMainWindow>

#include "project/native_path.h"
#include "storage/ini_file.h"

namespace bidsim::app {

namespace {

constexpr std::string_view kSection = "MainWindow";
constexpr std::string_view kGeometryKey = "Geometry";
constexpr std::string_view kStateKey = "State";

// Qt's binary placement records, as Base64 text.
QByteArray decoded(const std::optional<std::string>& text) {
    // A missing key gives an empty array, which the callers treat as nothing stored.
    if (!text) return {};
    return QByteArray::fromBase64(QByteArray::fromStdString(*text));
}

}  // namespace

bool restoreWindowPlacement(QMainWindow& window, const QString& settingsPath) {
    const auto ini = storage::readIniFile(project::nativePath(settingsPath));
    // A settings file that does not exist yet counts as nothing stored.
    if (!ini) return false;
    const QByteArray geometry = decoded(ini->value(kSection, kGeometryKey));
    // A missing, empty or rejected geometry answers false here, and the state key is then not read
    // at all.
    if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
    const QByteArray state = decoded(ini->value(kSection, kStateKey));
    // A missing state is no failure: the geometry alone counts as a restored placement.
    if (!state.isEmpty()) window.restoreState(state);
    return true;
}

QRect firstNormalGeometry(const QRect& available) {
    // 15 % of each side is left free: more than any window frame takes, even on
    // a 768-pixel-high screen.
    const QSize size(available.width() * 85 / 100, available.height() * 85 / 100);
    QRect placed(QPoint(0, 0), size);
    // For an area at (0, 0), the centre is (682, 383), and the 1161 × 652 rectangle lands at (102,
    // 58).
    placed.moveCenter(available.center());
    return placed;
}

void saveWindowPlacement(const QMainWindow& window, const QString& settingsPath) {
    const std::string geometry = window.saveGeometry().toBase64().toStdString();
    const std::string state = window.saveState().toBase64().toStdString();
    storage::updateIniFile(project::nativePath(settingsPath), [&](storage::IniDocument& ini) {
        ini.setValue(kSection, kGeometryKey, geometry);
        ini.setValue(kSection, kStateKey, state);
    });
}

}  // namespace bidsim::app
