// The unsaved work of a window, kept in the user's state folder so that a crash or a killed
// process loses nothing: a few seconds after a change, the designer's whole state (with the
// coefficients the window holds, saved to world.ini or not) and the unit as a design file
// are written there. A clean close removes them; the next start finds what a window that
// did not close cleanly left behind and offers it once.
//
// Each window holds a lock file beside its work while it runs. Work whose lock nobody
// holds was left by a window that is gone; the window that finds it claims the lock, so
// that two windows starting together never offer the same work.
#pragma once

#include "designer/formdesigner.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace designer {

class DesignDocument;

// The designer's whole state with the design file in use, as the bytes of an autosave.
QByteArray encodeWork(const TFormDesigner::Snapshot& state, const QString& designPath);
struct DecodedWork {
    TFormDesigner::Snapshot state;
    QString designPath;
};
// The state back from its bytes; nullopt when they are not an autosave of a designer with
// form's controls (another version of the program, a cut file).
std::optional<DecodedWork> decodeWork(const QByteArray& bytes, const TFormDesigner& form);

class Autosave : public QObject {
public:
    // Keeps document's unsaved work in folder (created when missing), written delayMs
    // after a change.
    Autosave(DesignDocument& document, const QString& folder, int delayMs);
    // A clean close: the work and the lock go.
    ~Autosave() override;

    // Work left behind by a window that is gone, newest first: when it was written and
    // the design file that window had open.
    struct LeftWork {
        QString base; // the path of its files without their suffix
        QDateTime saved;
        QString designPath;
        DecodedWork work;
    };
    // The newest work left behind that is whole, claimed for this window; nullopt when
    // there is none. Work that can't be read is removed on the way.
    std::optional<LeftWork> claimLeftWork();
    // Removes the claimed work: it has been restored or declined.
    void releaseLeftWork(const LeftWork& work);

    // Writes the work now (or removes it when nothing is unsaved); the timer does it.
    void writeNow();
    QString folder() const { return folder_; }
    // The path of this window's state file, without ".state".
    QString base() const { return base_; }

private:
    void changed();

    DesignDocument& document_;
    QString folder_;
    QString base_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> claimed_;
    QTimer timer_;
    bool written_ = false;
};

} // namespace designer
