#include "document/autosave.h"

#include "document/designdocument.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "script/design.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <utility>

namespace designer {

namespace {

// "UDAS": the first four bytes of every autosave; the version after it changes whenever
// the layout of the state does. Version 2 added the digest of the world, version 3 the
// digest of the design file's saved text, version 4 what of the work was unsaved; work of
// versions 2 and 3 is still read, as work whose design file's saved text is not known (2)
// and whose unit was unsaved (2, 3).
constexpr quint32 magic = 0x55444153;
constexpr quint32 version = 4;
constexpr quint32 oldestVersion = 2;
constexpr QCryptographicHash::Algorithm digestAlgorithm = QCryptographicHash::Sha256;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
// The bits of what was unsaved.
constexpr quint8 unsavedUnit = 1;
constexpr quint8 unsavedWorld = 2;

QString stateFile(const QString& base) {
    return base + QStringLiteral(".state");
}
QString designFile(const QString& base) {
    return base + QStringLiteral(".ud");
}
QString lockFile(const QString& base) {
    return base + QStringLiteral(".lock");
}
// A state file that could not be read, kept for the user under a name no start reads.
QString refusedFile(const QString& base) {
    return base + QStringLiteral(".state.damaged");
}

// Removes the work's files; what could not be removed, and why.
std::optional<Autosave::Failure> removeWork(const QString& base) {
    std::optional<Autosave::Failure> failure;
    for (const QString& path : {stateFile(base), designFile(base)}) {
        QFile file(path);
        if (!file.remove() && file.exists() && !failure)
            failure = Autosave::Failure{path, Message(file.errorString())};
    }
    return failure;
}

// Writes the whole file or leaves it as it was; why it could not be written.
std::optional<Autosave::Failure> writeWhole(const QString& path, const QByteArray& bytes) {
    if (std::optional<Message> reason = writeFileAtOnce(path, bytes))
        return Autosave::Failure{path, std::move(*reason)};
    return std::nullopt;
}

// A lock that a running window holds for as long as it runs: never stale by its age, only
// when the process that took it is gone.
std::unique_ptr<QLockFile> makeLock(const QString& base) {
    auto lock = std::make_unique<QLockFile>(lockFile(base));
    lock->setStaleLockTime(0);
    return lock;
}

// Reads an autosave's bytes part by part, in the order encodeWork writes them; each part
// tells whether the bytes can still be the whole autosave of an open window with form's
// controls. Once one says no, nothing more is read.
class WorkReader {
public:
    WorkReader(const QByteArray& bytes, const TFormDesigner& form)
        : bytes_(bytes), form_(form), in_(bytes) {
        in_.setVersion(streamVersion);
    }

    // The magic and a version this program reads.
    bool header() {
        quint32 fileMagic = 0;
        in_ >> fileMagic;
        in_ >> version_;
        return in_.status() == QDataStream::Ok && fileMagic == magic && version_ >= oldestVersion &&
               version_ <= version;
    }

    // The design file in use, the digest of its saved text and what was unsaved, as far as
    // the version tells them.
    bool savedState() {
        in_ >> work_.designPath;
        if (version_ >= 3)
            in_ >> work_.savedDesign;
        if (version_ >= 4) {
            quint8 unsaved = 0;
            in_ >> unsaved;
            // Work is kept only while something of it is unsaved, and nothing else is told.
            if (unsaved == 0 || (unsaved & ~(unsavedUnit | unsavedWorld)) != 0)
                return false;
            work_.unsaved = {(unsaved & unsavedUnit) != 0, (unsaved & unsavedWorld) != 0};
        }
        return true;
    }

    // The digest of the world, then the texts with their colours, one for each of the
    // form's text fields.
    bool texts() {
        in_ >> work_.world;
        quint32 texts = 0;
        in_ >> texts;
        const qsizetype digestLength = QCryptographicHash::hashLength(digestAlgorithm);
        if (in_.status() != QDataStream::Ok || work_.world.size() != digestLength ||
            (!work_.savedDesign.isEmpty() && work_.savedDesign.size() != digestLength) ||
            texts != form_.textFields().size())
            return false;
        TFormDesigner::Snapshot& s = work_.state;
        for (quint32 i = 0; i < texts; ++i) {
            QString text;
            qint32 color = 0;
            in_ >> text;
            in_ >> color;
            if (color < int(Color::clMoneyGreen) || color > int(Color::clRed))
                return false;
            s.texts.push_back(text);
            s.colors.push_back(Color(color));
        }
        return true;
    }

    // The sliders, one for each of the form's.
    bool sliders() {
        quint32 sliders = 0;
        in_ >> sliders;
        if (in_.status() != QDataStream::Ok || sliders != form_.sliders().size())
            return false;
        for (quint32 i = 0; i < sliders; ++i) {
            qint32 min = 0;
            qint32 max = 0;
            qint32 position = 0;
            in_ >> min;
            in_ >> max;
            in_ >> position;
            // A slider always stands within its range.
            if (min > max || position < min || position > max)
                return false;
            work_.state.sliders.push_back({min, max, position});
        }
        return true;
    }

    // The body type, the speed's caption and the designer's private values to the bit; the
    // body type and the designer's state are judged once the whole is read.
    void values() {
        TFormDesigner::Snapshot& s = work_.state;
        in_ >> body_;
        in_ >> s.speedCaption;
        s.body = body_;
        for (double& koeff : s.bodyTable.bodyKoeffs) {
            quint64 bits = 0;
            in_ >> bits;
            koeff = std::bit_cast<double>(bits);
        }
        for (std::int32_t& speed : s.bodyTable.bodyMaxSpeeds) {
            qint32 value = 0;
            in_ >> value;
            speed = value;
        }
        qint32 maxCargo = 0;
        quint64 gunRestEnergy = 0;
        in_ >> maxCargo;
        in_ >> gunRestEnergy;
        in_ >> s.modified;
        in_ >> state_;
        s.maxCargo = maxCargo;
        s.gunRestEnergy = std::bit_cast<double>(gunRestEnergy);
    }

    // The design's requirements, when the bytes go on: every line one the program wrote.
    bool requirements() {
        if (in_.status() != QDataStream::Ok || in_.atEnd())
            return true;
        // The count is read first and held against the bytes left, each line taking at least
        // the four of its length: damaged bytes never ask for more room than they hold.
        quint32 count = 0;
        in_ >> count;
        if (in_.status() != QDataStream::Ok || count > (bytes_.size() - in_.device()->pos()) / 4)
            return false;
        QStringList lines;
        for (quint32 i = 0; i < count && in_.status() == QDataStream::Ok; ++i) {
            QString line;
            in_ >> line;
            lines << line;
        }
        const QString text = lines.join(u'\n');
        work_.requirements = designRequirements(text);
        return work_.requirements.size() == static_cast<std::size_t>(lines.size());
    }

    // Only the state of an open window is worth restoring, its selector on one of the body
    // types; a cut file ends here too.
    bool openWindow() {
        if (in_.status() != QDataStream::Ok || !in_.atEnd() ||
            state_ != int(TFormDesigner::State::Open) || body_ < 0 || body_ >= bodyTypeCount)
            return false;
        work_.state.state = TFormDesigner::State::Open;
        return true;
    }

    DecodedWork take() { return std::move(work_); }

private:
    const QByteArray& bytes_;
    const TFormDesigner& form_;
    QDataStream in_;
    quint32 version_ = 0;
    qint32 body_ = 0;
    qint32 state_ = 0;
    DecodedWork work_;
};

} // namespace

QByteArray worldDigest(const TFormDesigner::Snapshot& startup, const TFormDesigner& form) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    const std::vector<TextField*>& fields = form.textFields();
    for (const MainKey& key : mainKeys)
        for (std::size_t i = 0; i < fields.size() && i < startup.texts.size(); ++i)
            if (QLatin1StringView(fields[i]->name()) == QLatin1StringView(key.key))
                out << startup.texts[i];
    for (const double koeff : startup.bodyTable.bodyKoeffs)
        out << std::bit_cast<quint64>(koeff);
    for (const std::int32_t speed : startup.bodyTable.bodyMaxSpeeds)
        out << qint32(speed);
    return QCryptographicHash::hash(bytes, digestAlgorithm);
}

QByteArray designDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), digestAlgorithm);
}

QByteArray encodeWork(const TFormDesigner::Snapshot& s, const QString& designPath,
                      const QByteArray& world, const std::vector<Requirement>& requirements,
                      const QByteArray& savedDesign, UnsavedWork unsaved) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << magic << version << designPath << savedDesign;
    out << quint8((unsaved.unit ? unsavedUnit : 0) | (unsaved.coefficients ? unsavedWorld : 0));
    out << world;
    out << quint32(s.texts.size());
    for (std::size_t i = 0; i < s.texts.size(); ++i)
        out << s.texts[i] << qint32(s.colors[i]);
    out << quint32(s.sliders.size());
    for (const TFormDesigner::Snapshot::SliderState& slider : s.sliders)
        out << qint32(slider.min) << qint32(slider.max) << qint32(slider.position);
    out << qint32(s.body) << s.speedCaption;
    // The private values to the bit, as the designer holds them.
    for (const double koeff : s.bodyTable.bodyKoeffs)
        out << std::bit_cast<quint64>(koeff);
    for (const std::int32_t speed : s.bodyTable.bodyMaxSpeeds)
        out << qint32(speed);
    out << qint32(s.maxCargo) << std::bit_cast<quint64>(s.gunRestEnergy) << s.modified
        << qint32(s.state);
    if (!requirements.empty()) {
        QStringList lines;
        for (const Requirement& requirement : requirements)
            lines << requirement.statement();
        out << lines;
    }
    return bytes;
}

std::optional<DecodedWork> decodeWork(const QByteArray& bytes, const TFormDesigner& form) {
    WorkReader reader(bytes, form);
    if (!reader.header() || !reader.savedState() || !reader.texts() || !reader.sliders())
        return std::nullopt;
    reader.values();
    if (!reader.requirements() || !reader.openWindow())
        return std::nullopt;
    return reader.take();
}

Autosave::Autosave(DesignDocument& document, const QString& folder, int delayMs)
    : document_(document), folder_(folder) {
    QDir().mkpath(folder_);
    // The process and the moment name this window's work: two windows never share it.
    base_ = QDir(folder_).filePath(QStringLiteral("work-%1-%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QDateTime::currentMSecsSinceEpoch()));
    lock_ = makeLock(base_);
    // Without its lock the work would look left behind to every other window: none is
    // written then.
    active_ = lock_->tryLock(0);
    // The locks of windows that are gone and left no work behind go with them.
    for (const QFileInfo& info :
         QDir(folder_).entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
        QString base = info.absoluteFilePath();
        base.chop(5);
        if (base == base_ || QFileInfo::exists(stateFile(base)))
            continue;
        std::unique_ptr<QLockFile> gone = makeLock(base);
        if (gone->tryLock(0))
            gone->unlock();
    }
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { writeNow(); });
    connect(&document_.history(), &QUndoStack::indexChanged, this, [this] { changed(); });
    // The saved state or the design file changed (a save, an open, an undo back to the
    // saved state): at once, so that a crash right after a save never offers saved work
    // and unsaved coefficients are kept under the file's new name.
    connect(&document_, &DesignDocument::documentChanged, this, [this] { writeNow(); });
}

Autosave::~Autosave() {
    if (active_) {
        removeWork(base_);
        lock_->unlock();
    }
    // The user has been asked about everything unsaved: the claimed work goes too.
    releaseClaimed();
}

bool Autosave::unsaved() const {
    // The coefficients belong to world.ini, not to the design: a saved design with a
    // coefficient the file does not hold is still work to keep. (The designer's own mark
    // of unsaved changes would not do: a move of the hull sets it too.)
    return document_.isModified() || document_.coefficientsChanged();
}

void Autosave::changed() {
    if (!unsaved()) {
        writeNow();
        return;
    }
    if (!timer_.isActive())
        timer_.start();
}

bool Autosave::writeNow() {
    if (!active_)
        return false;
    // Never in the middle of an action: a box it shows runs the event loop.
    if (document_.acting()) {
        timer_.start();
        return false;
    }
    bool kept = true;
    std::optional<Failure> failure;
    if (!unsaved()) {
        // Whatever was written before, in whole or in part, goes.
        failure = removeWork(base_);
    } else {
        const TFormDesigner& core = document_.core();
        const TFormDesigner::Snapshot state = core.snapshot();
        UnsavedWork unsaved;
        unsaved.unit = document_.isModified();
        unsaved.coefficients = document_.coefficientsChanged();
        // The state first: it is what a restore reads; the design is for the user's eyes.
        failure =
            writeWhole(stateFile(base_),
                       encodeWork(state, document_.path(), document_.startupWorld(),
                                  document_.requirements(), document_.savedDesign(), unsaved));
        kept = !failure;
        if (kept)
            failure = writeWhole(designFile(base_), document_.designText().toUtf8());
    }
    if (kept)
        releaseClaimed();
    // Tried again until it succeeds: a folder made writable again, room made on the disk.
    if (failure)
        timer_.start();
    const bool wasFailing = failure_.has_value();
    failure_ = std::move(failure);
    if (failure_.has_value() != wasFailing)
        emit failingChanged();
    return kept;
}

Autosave::LeftBehind Autosave::claimLeftWork() {
    LeftBehind left;
    const QFileInfoList states =
        QDir(folder_).entryInfoList({QStringLiteral("*.state")}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : states) {
        QString base = info.absoluteFilePath();
        base.chop(6);
        if (base == base_)
            continue;
        std::unique_ptr<QLockFile> lock = makeLock(base);
        // Held: the window that wrote it still runs.
        if (!lock->tryLock(0))
            continue;
        const FileContents contents = readRegularFile(info.absoluteFilePath());
        std::optional<DecodedWork> work;
        if (!contents.failure)
            work = decodeWork(contents.bytes, document_.core());
        if (!work) {
            const QString kept = refusedFile(base);
            QFile::remove(kept);
            left.refused << (QFile::rename(stateFile(base), kept) ? kept : stateFile(base));
            lock->unlock();
            continue;
        }
        if (left.work)
            continue;
        claimed_ = std::move(lock);
        left.work = LeftWork{base, info.lastModified(), work->designPath, std::move(*work)};
    }
    return left;
}

void Autosave::releaseLeftWork(const LeftWork& work) {
    released_ = work.base;
    writeNow();
}

void Autosave::releaseClaimed() {
    if (!claimed_ || released_.isEmpty())
        return;
    removeWork(released_);
    claimed_->unlock();
    claimed_.reset();
    released_.clear();
}

} // namespace designer
