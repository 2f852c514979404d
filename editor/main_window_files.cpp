// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The main window's side of files: opening, saving, and the recovery copy.
#include "authoring/decompiler.h"
#include "authoring/source_file.h"
#include "authoring/source_format.h"
#include "editor/main_window.h"
#include "shared/atomic_file.h"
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

#include <utility>

namespace quorvel::editor {

using ui::FromUtf8;
using ui::ToUtf8;

namespace {

std::string ReadBytes(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A test is named by its file, or by its title until it has one.
QString NameOfWork(const QString& path, const std::string& title) {
    if (!path.isEmpty()) return QFileInfo(path).fileName();
    return title.empty() ? QStringLiteral("Новый тест") : FromUtf8(title);
}

}  // namespace

QString MainWindow::displayName() const { return NameOfWork(path_, document_.header.fields.MainText); }

void MainWindow::writeRecoveryNow() {
    recoveryTimer_->stop();
    if (undo_->isClean()) return;
    const Expected<void> written = writeRecoveryCopy();
    if (!written) {
        statusBar()->showMessage(QStringLiteral("Не удалось записать копию несохранённой работы: ") +
                                 FromUtf8(written.error()));
    }
}

bool MainWindow::offerRecovery() {
    for (const QString& orphan : recovery_.Orphans()) {
        bool ok = false;
        const std::string bytes = ReadBytes(orphan, &ok);
        const Expected<Work> work = ok ? ParseRecoveryBytes(bytes) : Expected<Work>(Unexpected(std::string()));
        if (!work) {
            QFile::remove(orphan);
            continue;
        }
        const QString name = NameOfWork(FromUtf8(work->path), work->document.header.fields.MainText);
        const QString when = QFileInfo(orphan).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        if (!prompts_.restoreWork(QStringLiteral("Редактор тестов закрылся, не сохранив работу над тестом «%1» "
                                                 "(%2). Восстановить её?")
                                      .arg(name, when))) {
            QFile::remove(orphan);
            continue;
        }
        recovery_.Adopt(orphan);
        setWork(*work, false, {}, true);
        statusBar()->showMessage(QStringLiteral("Несохранённая работа восстановлена."));
        return true;
    }
    return false;
}

bool MainWindow::openFile(const QString& path) {
    bool ok = false;
    std::string bytes = ReadBytes(path, &ok);
    if (!ok || QFileInfo(path).isDir()) {
        prompts_.inform(this, QStringLiteral("Не удаётся открыть файл «%1».").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const std::string name = ToUtf8(path);
    constexpr std::size_t kHead = 4096;
    if (LooksLikeTestSource(std::string_view(bytes).substr(0, kHead), static_cast<long long>(bytes.size()))) {
        const Expected<TestSource> source = ReadTestSourceFile(name);
        if (!source) {
            prompts_.inform(this, FromUtf8(source.error()));
            return false;
        }
        setWork(Work{DocumentFromSource(*source), name, true, std::move(bytes)}, false, {}, false);
        return true;
    }
    OpenedFile opened = DocumentFromFileBytes(bytes, name);
    QStringList damage;
    for (const std::string& line : opened.damage) damage << FromUtf8(line);
    setWork(Work{std::move(opened.document), name, false, std::move(bytes)}, !damage.isEmpty(), damage, false);
    return true;
}

void MainWindow::newTest() {
    if (!maybeKeepChanges()) return;
    recovery_.Remove();
    setWork(Work{NewDocument(), {}, false, {}}, false, {}, false);
    titleEdit_->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::maybeKeepChanges() {
    if (undo_->isClean()) return true;
    switch (prompts_.unsavedChanges(displayName())) {
        case Prompts::Answer::Save: return save();
        case Prompts::Answer::Discard: return true;
        default: return false;
    }
}

bool MainWindow::save() {
    if (readOnly_ || path_.isEmpty()) return saveAs();
    return source_ ? writeSource(path_) : writeTestFile(path_);
}

bool MainWindow::saveAs() {
    QString suggested = path_;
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

bool MainWindow::mayOverwrite(const QString& path, bool source) {
    if (path != path_ || source != source_ || !QFileInfo::exists(path)) return true;
    bool ok = false;
    const std::string now = ReadBytes(path, &ok);
    if (ok && now == diskBytes_) return true;
    return prompts_.overwriteChanged(path);
}

bool MainWindow::replaceFile(const QString& path, bool source, const std::string& bytes) {
    if (!mayOverwrite(path, source)) return false;
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(ToUtf8(path)), bytes);
    if (!written) prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(written.error()));
    return bool(written);
}

bool MainWindow::writeTestFile(const QString& path) {
    const auto bytes = document_.FileBytes();
    if (!bytes) {
        prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(bytes.error().message));
        return false;
    }
    if (!replaceFile(path, false, *bytes)) return false;
    const bool wasReadOnly = readOnly_;
    path_ = path;
    source_ = false;
    diskBytes_ = *bytes;
    if (wasReadOnly) {
        // What could be read is now a test of its own, to be edited.
        setWork(currentWork(), false, {}, false);
    }
    undo_->setClean();
    documentChanged();
    keepRecoveryCopy();
    statusBar()->showMessage(QStringLiteral("Тест сохранён: ") + QDir::toNativeSeparators(path));
    return true;
}

bool MainWindow::writeSource(const QString& path) {
    const std::vector<TextProblem> problems = document_.TextProblems();
    if (!problems.empty()) {
        prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(problems.front().message));
        return false;
    }
    const Expected<std::string> text = DecompiledSource(document_.Records());
    if (!text) {
        prompts_.inform(this, QStringLiteral("Тест не сохранён: ") + FromUtf8(text.error()));
        return false;
    }
    if (!replaceFile(path, true, *text)) return false;
    if (path == path_ || path_.isEmpty()) {
        path_ = path;
        source_ = true;
        diskBytes_ = *text;
        undo_->setClean();
        documentChanged();
        keepRecoveryCopy();
    }
    statusBar()->showMessage(QStringLiteral("Исходный текст теста сохранён: ") + QDir::toNativeSeparators(path));
    return true;
}

}  // namespace quorvel::editor
