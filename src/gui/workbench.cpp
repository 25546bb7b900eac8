#include "gui/workbench.h"

#include <QDir>
#include <QStandardPaths>

namespace designer {

Workbench::Workbench(DesignerWindowOptions options) {
    if (options.autosaveFolder.isEmpty())
        options.autosaveFolder = autosaveFolder();
    window_ = std::make_unique<DesignerWindow>(std::move(options));
}

Workbench::~Workbench() = default;

QString Workbench::autosaveFolder() {
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return state.isEmpty() ? QString() : QDir(state).filePath(QStringLiteral("autosave"));
}

void Workbench::start(const QString& designPath) {
    window_->show();
    window_->offerRecovery();
    // A design named on the command line opens as if the user had opened it.
    if (!designPath.isEmpty())
        window_->openDesign(designPath);
}

} // namespace designer
