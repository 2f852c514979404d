// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The main window's side of files: opening, saving, and the recovery copy.
#include "authoring/decompiler.h"
#include "authoring/source_file.h"
#include "authoring/source_format.h"
#include "editor/bounded_read.h"
#include "editor/file_reading.h"
#include "editor/main_window.h"
#include "shared/atomic_file.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"
#include "windows/utf8_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include <filesystem>
#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace quorvel::editor {

using ui::FromUtf8;
using ui::ToUtf8;

namespace {

// Carries a test between disk and the window, in either of two forms: the binary test file or its
// source text. Opening looks at the head of the file to pick the form, builds a Work and passes it
// to setWork. Both ways of saving make all their bytes first, then go through replaceFile, which
// asks mayOverwrite before writing. path_, source_ and disk_ describe the file the work belongs
// to, and a save updates them only after the write succeeded. The undo stack's clean mark tells
// whether work is unsaved, so prompts and the recovery copy both depend on it.
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Why a file that the author chose cannot be opened as a test, for the end of «Не удаётся открыть файл «…»: ».
std::string RefusalText(const ReadRefusal& refusal, bool source) {
    // A negative size means that the file could not be read; zero or more is the size of a file
    // over its limit.
    if (refusal.size < 0) return FileErrorText(refusal.error);
    if (source) {
        return "в нём " + GroupedDigits(refusal.size) + " байт, а исходный текст теста не бывает больше " +
               GroupedDigits(static_cast<long long>(kMaxSourceBytes)) + " байт";
    }
    return "в нём " + GroupedDigits(refusal.size) + " байт, а файл теста не бывает больше " +
           GroupedDigits(MostTestFileBytes()) + " байт (" + GroupedDigits(static_cast<long long>(kMostTestRecords)) +
           " записей по 800 байт)";
}

// Whether the two names, as they are or through links, name one file that is there.
bool SameFile(const QString& a, const QString& b) {
    // A test without a file has an empty path, which matches nothing.
    if (a.isEmpty() || b.isEmpty()) return false;
    const std::filesystem::path first = PathFromUtf8(ToUtf8(a));
    const std::filesystem::path second = PathFromUtf8(ToUtf8(b));
    std::error_code error;
    const bool same = std::filesystem::equivalent(first, second, error);
    if (!error) return same;
    // The library compares no FIFOs or devices: their names, with the links resolved, tell.
    std::error_code unknown;
    const auto firstResolved = std::filesystem::weakly_canonical(first, unknown);
    // weakly_canonical accepts names whose last parts are missing, so equal results still need the
    // exists check. The error code is tested twice because the second call sets it anew.
    return !unknown && firstResolved == std::filesystem::weakly_canonical(second, unknown) && !unknown &&
           std::filesystem::exists(first, unknown);
}

// A test is named by its file, or by its title until it has one.
QString NameOfWork(const QString& path, const std::string& title) {
    if (!path.isEmpty()) return QFileInfo(path).fileName();
    return title.empty() ? QStringLiteral("Новый тест") : FromUtf8(title);
}

}  // namespace

QString MainWindow::displayName() const { return NameOfWork(path_, document_.header.fields.MainText); }

void MainWindow::writeRecoveryNow() {
    // The write happens now, so the pending one is dropped.
    recoveryTimer_->stop();
    if (undo_->isClean()) return;
    const Expected<void> written = writeRecoveryCopy();
    if (!written) {
        statusBar()->showMessage(QStringLiteral("Не удалось записать копию несохранённой работы: ") +
                                 FromUtf8(written.error()));
    }
}

// Each copy is claimed with Take before it is read, and each one claimed ends in Adopt, Discard or
// Release. The first copy restored ends the search, and later ones are left untouched. Unreadable
// copies are gathered and told in one message at the end.
bool MainWindow::offerRecovery() {
    QStringList unreadable;
    bool restored = false;
    for (const QString& copy : recovery_.Candidates()) {
        if (restored) break;
        if (!recovery_.Take(copy)) continue;  // the copy of a running editor, or one that another is offering
        const Expected<Work> work = ReadRecoveryFile(copy);
        if (!work) {
            // Kept as it is, and named, for the author to look at.
            recovery_.Release();
            unreadable << QStringLiteral("«%1»: %2.").arg(Native(copy), FromUtf8(work.error()));
            continue;
        }
        const QString name = NameOfWork(FromUtf8(work->path), work->document.header.fields.MainText);
        const QString when = QFileInfo(copy).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        const QString what =
            QStringLiteral("Редактор тестов закрылся, не сохранив работу над тестом «%1» (%2).").arg(name, when);
        // Deletion is a second question, asked only when restoring is declined. Declining both
        // releases the copy without discarding it, so no single answer loses the work.
        if (prompts_.restoreWork(what + QStringLiteral(" Восстановить её?"))) {
            recovery_.Adopt();
            // Marked as modified, since the restored work differs from what its file holds.
            setWork(*work, false, {}, true);
            statusBar()->showMessage(QStringLiteral("Несохранённая работа восстановлена."));
            restored = true;
        } else if (prompts_.deleteWork(what + QStringLiteral(" Удалить её копию?"))) {
            recovery_.Discard();
        } else {
            recovery_.Release();
        }
    }
    if (!unreadable.isEmpty()) {
        prompts_.inform(this, QStringLiteral("Не удаётся прочитать копии несохранённой работы; они оставлены "
                                             "на месте:\n") +
                                  unreadable.join(QLatin1Char('\n')));
    }
    return restored;
}

bool MainWindow::openFile(const QString& path, ReadAhead* ahead) {
    const std::string name = ToUtf8(path);
    // Tells the reason and returns false, so that a failing step can end with one return.
    const auto refuse = [&](const std::string& why) {
        prompts_.inform(this, QStringLiteral("Не удаётся открыть файл «%1»: %2.").arg(Native(path), FromUtf8(why)));
        return false;
    };
    // Opened without waiting and looked at before it is read: a FIFO, a device
    // or a file larger than any test is refused, not read.
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(name));
    if (!file) return refuse(FileErrorText(file.error()));
    // Only the head is read to tell the form, because each form has its own size limit, checked
    // before the rest is read.
    const Expected<std::string, FileError> head = file->ReadStart(kFileHeadBytes);
    if (!head) return refuse(FileErrorText(head.error()));
    const bool source = LooksLikeTestSource(*head, file->size());
    if (!source) {
        if (file->size() > MostTestFileBytes()) return refuse(RefusalText(ReadRefusal{{}, file->size()}, false));
        // Without a read-ahead, or when it has nothing for this name, the file is read here from
        // the handle already open.
        std::optional<Expected<ReadTest>> early = ahead ? ahead->Take(name) : std::nullopt;
        Expected<ReadTest> read = early ? std::move(*early) : ReadTestFile(*file, name);
        if (!read) return refuse(read.error());
        QStringList damage;
        for (const std::string& line : read->opened.damage) damage << FromUtf8(line);
        // Any line of damage makes the work read-only, so save() will ask for a new name rather
        // than write over the damaged file.
        setWork(Work{std::move(read->opened.document), name, false, read->disk}, !damage.isEmpty(), damage, false);
        // The document was moved out above, but the disk state was only copied, so it can still be
        // used here. Damaged files are not registered with the recovery.
        if (damage.isEmpty()) recovery_.Opened(name, read->disk, std::move(read->pieces));
        return true;
    }
    const Expected<std::string, ReadRefusal> bytes = ReadAtMost(*file, kMaxSourceBytes);
    if (!bytes) return refuse(RefusalText(bytes.error(), true));
    // What tells the file's bytes is made while they are parsed.
    std::future<DiskFile> disk = std::async(std::launch::async, [&] { return DiskFile::Of(*bytes, true); });
    // A draft that breaks the limits of the file opens to be mended; the checker names what to mend.
    const auto parsed = ParseTestSourceDraft(*bytes);
    // Text that does not parse is refused with its errors; text that parses but breaks limits goes
    // on and is only noted in the status bar.
    if (!parsed) {
        prompts_.inform(this, FromUtf8(SourceErrorsText(name, parsed.error())));
        return false;
    }
    TestDocument document = DocumentFromSource(parsed->source);
    setWork(Work{std::move(document), name, true, disk.get()}, false, {}, false);
    if (!parsed->limits.empty()) {
        statusBar()->showMessage(QStringLiteral("Тест из этого исходного текста не соберётся, пока не исправлено "
                                                "то, что называет проверка."));
    }
    return true;
}

// The open work is replaced only after maybeKeepChanges agrees; a cancelled prompt or a failed
// save leaves everything as it was, recovery copy included.
void MainWindow::newTest() {
    if (!maybeKeepChanges()) return;
    recovery_.Remove();
    // The empty path makes the window name the test by its title and makes save() ask for a file
    // name.
    setWork(Work{NewDocument(), {}, false, {}}, false, {}, false);
    titleEdit_->setFocus(Qt::OtherFocusReason);
}

// True means that the caller may drop the open work. Choosing to save passes on the result of
// save(), so a cancelled file dialog or a failed write also keeps the work open. Any answer other
// than save or discard counts as cancelling.
bool MainWindow::maybeKeepChanges() {
    if (undo_->isClean()) return true;
    switch (prompts_.unsavedChanges(displayName())) {
        case Prompts::Answer::Save: return save();
        case Prompts::Answer::Discard: return true;
        default: return false;
    }
}

bool MainWindow::save() {
    // Read-only work is what could be read of a damaged file, so it is never written straight back
    // to its path.
    if (readOnly_ || path_.isEmpty()) return saveAs();
    return source_ ? writeSource(path_) : writeTestFile(path_);
}

bool MainWindow::saveAs() {
    QString suggested = path_;
    // The suggestion stays in the same folder: a source /t/a.txt gives /t/a.tst, and a damaged
    // /t/a.tst gives /t/a-исправленный.tst. completeBaseName drops the last suffix only, so
    // a.b.txt gives a.b.tst.
    if (source_ || readOnly_)
        suggested = QFileInfo(path_).path() + QLatin1Char('/') + QFileInfo(path_).completeBaseName() +
                    (readOnly_ ? QStringLiteral("-исправленный.tst") : QStringLiteral(".tst"));
    const QString path = prompts_.savePath(this, TestFileFilter(), path_.isEmpty() ? QString() : suggested);
    if (path.isEmpty()) return false;
    return writeTestFile(path);
}

bool MainWindow::saveAsSource() {
    const QString suggested = path_.isEmpty() ? QString()
                                              : QFileInfo(path_).path() + QLatin1Char('/') +
                                                    QFileInfo(path_).completeBaseName() + QStringLiteral(".txt");
    const QString path = prompts_.savePath(this, SourceFileFilter(), suggested);
    if (path.isEmpty()) return false;
    return writeSource(path);
}

// Guards only the file that the open work came from. For another path it returns true at once,
// without a question of its own.
bool MainWindow::mayOverwrite(const QString& path) {
    if (!SameFile(path, path_)) return true;
    // Read without waiting on it and no further than the bytes it should hold:
    // anything else in its place is a change.
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(ToUtf8(path)));
    // A different size already proves a change, so the contents are read only when the sizes
    // agree.
    if (file && file->size() == disk_.size) {
        // One byte more than expected is asked for, so a file that grew after its size was taken
        // comes back too long to match.
        const Expected<std::string, FileError> now = file->ReadStart(static_cast<std::size_t>(disk_.size) + 1);
        if (now && disk_.Holds(*now)) return true;
    }
    // Reached also when the file cannot be opened or read: what cannot be compared counts as
    // changed.
    return prompts_.overwriteChanged(path);
}

// False means that nothing was saved, either because the author declined, which needs no message,
// or because the write failed, which is told here.
bool MainWindow::replaceFile(const QString& path, const std::string& bytes) {
    if (!mayOverwrite(path)) return false;
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(ToUtf8(path)), bytes);
    if (!written) prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(written.error()));
    return bool(written);
}

bool MainWindow::writeTestFile(const QString& path) {
    // The bytes are made before the disk is touched, so a document that breaks the format's limits
    // leaves the old file intact.
    const auto bytes = document_.FileBytes();
    if (!bytes) {
        prompts_.inform(this, QStringLiteral("Тест не сохранён: %1\nИсходным текстом («Сохранить как исходный "
                                             "текст…», Ctrl+Alt+S) его можно сохранить и так, чтобы исправить позже.")
                                  .arg(FromUtf8(bytes.error().message)));
        return false;
    }
    if (!replaceFile(path, *bytes)) return false;
    const bool wasReadOnly = readOnly_;
    path_ = path;
    source_ = false;
    // Taken from the bytes just written, so the next save compares the disk with this one and does
    // not report it as a foreign change.
    disk_ = DiskFile::Of(*bytes, false);
    if (wasReadOnly) {
        // What could be read is now a test of its own, to be edited.
        setWork(currentWork(), false, {}, false);
    }
    // Must come before keepRecoveryCopy, which drops the copy only once nothing is unsaved.
    undo_->setClean();
    documentChanged();
    keepRecoveryCopy();
    statusBar()->showMessage(QStringLiteral("Тест сохранён: ") + QDir::toNativeSeparators(path));
    return true;
}

bool MainWindow::writeSource(const QString& path) {
    const Expected<std::string> text = DecompiledSource(document_.Records());
    if (!text) {
        prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(text.error()));
        return false;
    }
    // The text is made anew from the records, so comments in the open source would be lost; the
    // author is asked before anything is written.
    if (source_ && disk_.comments && !prompts_.dropComments(path_)) return false;
    if (!replaceFile(path, *text)) return false;
    // A draft is saved all the same, to be mended later.
    const std::vector<TextProblem> problems = document_.TextProblems();
    if (!problems.empty()) {
        QStringList lines;
        for (const TextProblem& problem : problems) lines << FromUtf8(problem.message);
        prompts_.inform(this, QStringLiteral("Исходный текст сохранён, но тест из него не соберётся, пока не "
                                             "исправлено:\n") +
                                  lines.join(QLatin1Char('\n')));
    }
    // The work moves to the source file only when it had no file or this is its own. Otherwise the
    // text is an export: a test opened from a.tst and written to a.txt still belongs to a.tst, and
    // its unsaved changes stay unsaved.
    if (path_.isEmpty() || SameFile(path, path_)) {
        path_ = path;
        source_ = true;
        disk_ = DiskFile::Of(*text, true);
        undo_->setClean();
        documentChanged();
        keepRecoveryCopy();
    }
    statusBar()->showMessage(QStringLiteral("Исходный текст теста сохранён: ") + QDir::toNativeSeparators(path));
    return true;
}

}  // namespace quorvel::editor
