// The unsaved work of a window, kept in the user's state folder so that a crash or a killed
// process loses nothing: a few seconds after a change, the designer's whole state (with the
// coefficients the window holds, saved to world.ini or not, and a digest of the world.ini
// that start-up read) and the unit as a design file are written there. Once nothing is
// unsaved (a save, an undo back to the saved state) they are removed at once, and a clean
// close removes them; the next start finds what a window that did not close cleanly left
// behind and offers it once.
//
// Each window holds a lock file beside its work while it runs. Work whose lock nobody
// holds was left by a window that is gone; the window that finds it claims the lock, so
// that two windows starting together never offer the same work.
#pragma once

#include "designer/formdesigner.h"
#include "numbers/message.h"
#include "script/requirement.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace designer {

class DesignDocument;

// The world a state was computed under: a digest of the coefficients start-up read from
// world.ini (the texts of section "main" and the body-type table), taken from the state
// start-up left (startup) of a designer with form's controls.
QByteArray worldDigest(const TFormDesigner::Snapshot& startup, const TFormDesigner& form);

// The digest of a design file's text, by which a window knows whether the file still holds
// what it last read or wrote there.
QByteArray designDigest(const QString& text);

// What of a window's work was unsaved when it was kept: the unit (it differs from its design
// file, or has none), the coefficients (the window's differ from those start-up read from
// world.ini, which a saved design does not keep), or both.
struct UnsavedWork {
    bool unit = true;
    bool coefficients = false;
    friend bool operator==(const UnsavedWork&, const UnsavedWork&) = default;
};

// The designer's whole state with the design file in use, the digest of the world it was
// computed under, the design's requirements, the digest of the design file's text as the
// window last read or wrote it (designDigest; empty when the window's saved state is no
// file's text) and what of it was unsaved, as the bytes of an autosave. The requirements
// come last, as their lines: work kept before designs had them reads as work without any.
QByteArray encodeWork(const TFormDesigner::Snapshot& state, const QString& designPath,
                      const QByteArray& world, const std::vector<Requirement>& requirements = {},
                      const QByteArray& savedDesign = {}, UnsavedWork unsaved = {});
struct DecodedWork {
    TFormDesigner::Snapshot state;
    QString designPath;
    QByteArray world;
    std::vector<Requirement> requirements;
    // The digest of the design file's text as the window last read or wrote it; empty when
    // its saved state was no file's text, or the work was kept before windows told it.
    QByteArray savedDesign;
    // What was unsaved; the unit for work kept before windows told it.
    UnsavedWork unsaved;
};
// The state back from its bytes; nullopt when they are not the whole autosave of an open
// window with form's controls (another version of the program, a cut or damaged file): such
// bytes are never restored, not even in part.
std::optional<DecodedWork> decodeWork(const QByteArray& bytes, const TFormDesigner& form);

class Autosave : public QObject {
    Q_OBJECT

public:
    // Keeps document's unsaved work in folder (created when missing), written delayMs
    // after a change.
    Autosave(DesignDocument& document, const QString& folder, int delayMs);
    // A clean close: the work and the lock go.
    ~Autosave() override;

    // Whether this window's work is kept: false when its lock could not be taken (the
    // folder can't be made or written), and nothing is written then.
    bool active() const { return active_; }

    // Work left behind by a window that is gone: when it was written and the design file
    // that window had open.
    struct LeftWork {
        QString base; // the path of its files without their suffix
        QDateTime saved;
        QString designPath;
        DecodedWork work;
    };
    struct LeftBehind {
        // The newest work left behind that is whole, claimed for this window.
        std::optional<LeftWork> work;
        // The state files of work that can't be read: left for the user, renamed so that
        // no later start reads them again (their design file stays beside them).
        QStringList refused;
    };
    LeftBehind claimLeftWork();
    // The claimed work has been restored or declined: this window's own work is written
    // first, and the claimed files go once it is on disk, so that a crash in between
    // loses nothing. Until then they stay, claimed.
    void releaseLeftWork(const LeftWork& work);

    // Writes the work now (or removes it when nothing is unsaved); the timer does it.
    // Returns whether the work as it stands is on disk (or nothing needs to be). A write
    // or a removal that fails is tried again a moment later, and at every change, until it
    // succeeds.
    bool writeNow();
    // Why the last try to keep the work failed (the folder can't be written, the disk is
    // full): the file and the system's reason, which may be empty. Nothing while the work
    // is kept.
    struct Failure {
        QString path;
        Message reason; // rendered when shown, in the window's language of then
    };
    const std::optional<Failure>& failure() const { return failure_; }
    // Whether a change waits for the timer to be written.
    bool pending() const { return timer_.isActive(); }
    QString folder() const { return folder_; }
    // The path of this window's state file, without ".state".
    QString base() const { return base_; }

signals:
    // The work began to fail to be kept, or is kept again after failing (failure()); a
    // failure that goes on, however often it is tried again, is not told again.
    void failingChanged();

private:
    void changed();
    bool unsaved() const;
    void releaseClaimed();

    DesignDocument& document_;
    QString folder_;
    QString base_;
    bool active_ = false;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> claimed_;
    QString released_; // the claimed work to remove once this window's work is kept
    std::optional<Failure> failure_;
    QTimer timer_;
};

} // namespace designer
