#include "gui/workbench.h"

#include "comparewindow/comparewindow.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QStandardPaths>

namespace designer {

Workbench::Workbench(DesignerWindowOptions options) {
    if (options.autosaveFolder.isEmpty())
        options.autosaveFolder = autosaveFolder();
    window_ = std::make_unique<DesignerWindow>(std::move(options));
    connect(window_->compareAction(), &QAction::toggled, this, &Workbench::showCompare);
}

Workbench::~Workbench() {
    compare_.reset();
}

void Workbench::showCompare(bool on) {
    if (!on) {
        if (compare_)
            compare_->close();
        return;
    }
    if (!compare_) {
        compare_ =
            std::make_unique<CompareWindow>(window_->document(), window_->scale(), window_.get());
        compare_->installEventFilter(this);
        // F4 closes it again from its own keyboard too.
        compare_->addAction(window_->compareAction());
    }
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
}

// The toggle follows the compare window when the user closes it.
bool Workbench::eventFilter(QObject* watched, QEvent* event) {
    if (compare_ && watched == compare_.get() && event->type() == QEvent::Hide)
        window_->compareAction()->setChecked(false);
    return QObject::eventFilter(watched, event);
}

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
