// The designer window of a benchmark: world.ini in a folder of its own, 120 dpi, the comma
// as the separator, and its error boxes counted rather than shown, so that a benchmark can
// tell that no action it measures failed.
#pragma once

#include "designerwindow/designerwindow.h"
#include "designerwindow/messageboxes.h"

#include <QChar>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace designer {

class SilentDialogs : public DesignerDialogs {
public:
    void showError(QWidget*, const QString&) override { ++errors; }
    bool askSave(QWidget*) override { return false; }
    int errors = 0;
};

struct BenchWindow {
    // more sets the options a benchmark adds (the charts window's module, say).
    explicit BenchWindow(const std::function<void(DesignerWindowOptions&)>& more = {}) {
        DesignerWindowOptions options;
        options.dialogs = &dialogs;
        options.settingsPath = dir.filePath(QStringLiteral("world.ini"));
        options.dpi = 120;
        options.readSeparator = [] { return QChar(u','); };
        if (more)
            more(options);
        window = std::make_unique<DesignerWindow>(options);
    }
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<DesignerWindow> window;
};

} // namespace designer
