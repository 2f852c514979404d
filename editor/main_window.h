// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/document_checks.h"
#include "editor/document_edit.h"
#include "editor/prompts.h"
#include "editor/question_fit.h"
#include "editor/recovery.h"
#include "editor/trial_run.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class EditorTest;
class EditorFilesTest;
class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QUndoStack;

namespace quorvel::editor {

class BandPane;
class FindingListModel;
class ListView;
class PartListModel;
class QuestionPane;
class ReadAhead;
class RecordPane;
struct FieldEdit;

// The test editor's one window: the test's title, its questions and result
// bands in lists, the selected one's fields in a pane, and the checker's
// findings. It keeps the file, the undo history and the recovery copy.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `recoveryFolder` empty: the user's XDG data folder.
    explicit MainWindow(Prompts prompts = DialogPrompts(), const QString& recoveryFolder = {});
    ~MainWindow() override;

    // Offers to restore work that a crashed editor left; true when restored.
    bool offerRecovery();
    // Opens a test file or a text source; false (after telling why) when it
    // cannot be read. A test file read `ahead` is taken from there.
    bool openFile(const QString& path, ReadAhead* ahead = nullptr);
    bool save();
    bool saveAs();
    bool saveAsSource();
    void newTest();
    // Opens a test made elsewhere, such as an imported bank, as a new test not
    // saved yet; false when the author keeps the one open.
    bool openUnsaved(TestDocument document);
    void tryTest();

    const TestDocument& document() const { return document_; }
    bool isReadOnly() const { return readOnly_; }
    const QString& filePath() const { return path_; }
    const DocumentChecks& checks() const { return checks_; }
    QUndoStack* undoStack() const { return undo_; }

    // The debounced work, at once: the checks, the recovery copy.
    void runChecksNow();
    void writeRecoveryNow();
    const RecoveryCopy& recovery() const { return recovery_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ::EditorTest;
    friend class ::EditorFilesTest;

    void buildWindow();
    void buildActions();
    void connectFields();

    // Every change of the document goes through here, as one undo step.
    void edit(const QString& what, Part part, int typingKey, DocumentSplice change);
    // A change of one record's fields: the title's header or a question or band.
    void editRecord(const QString& what, Part part, int typingKey, const std::function<void(TestRecord&)>& change);
    void editCurrentRecord(const FieldEdit& edit);
    void apply(const DocumentSplice& change, const Part& part);
    void setWork(Work work, bool readOnly, const QStringList& damage, bool modified);

    // The lists show the document anew.
    void resetLists();
    void refreshFields();
    void select(const Part& part);
    void showPart(const Part& part);
    // The pane of a question's or a band's fields; none for other parts.
    RecordPane* paneOf(PartKind kind) const;
    void updateTitle();
    void updateActions();
    void documentChanged();
    // Writes the recovery copy a little after a change, and drops it once nothing is unsaved.
    void keepRecoveryCopy();

    void addQuestion();
    void addBand();
    void duplicateCurrent();
    void deleteCurrent();
    void moveCurrent(int by);
    void findingActivated(int row);
    void trialFinished(int score, int band);

    bool maybeKeepChanges();
    bool writeTestFile(const QString& path);
    bool writeSource(const QString& path);
    bool mayOverwrite(const QString& path);
    // Writes the file whole through the atomic writer, after asking when it changed on disk.
    bool replaceFile(const QString& path, const std::string& bytes);
    QString displayName() const;
    Work currentWork() const;
    // Writes the recovery copy of the work as it is now.
    Expected<void> writeRecoveryCopy();

    QLineEdit* titleEdit_;
    QLabel* titleLeft_;
    ListView* questionList_;
    ListView* bandList_;
    PartListModel* questions_;
    PartListModel* bands_;
    QStackedWidget* pane_;
    QLabel* emptyPane_;
    QuestionPane* questionPane_;
    BandPane* bandPane_;
    ListView* findingList_;
    FindingListModel* findings_;
    QLabel* damageLabel_;
    QLabel* trialLabel_;

    QAction* newAction_;
    QAction* openAction_;
    QAction* saveAction_;
    QAction* saveAsAction_;
    QAction* saveSourceAction_;
    QAction* quitAction_;
    QAction* undoAction_;
    QAction* redoAction_;
    QAction* newQuestionAction_;
    QAction* newBandAction_;
    QAction* duplicateAction_;
    QAction* deleteAction_;
    QAction* upAction_;
    QAction* downAction_;
    QAction* tryAction_;
    QAction* goTitleAction_;
    QAction* goQuestionsAction_;
    QAction* goBandsAction_;
    QAction* goFindingsAction_;

    Prompts prompts_;
    TestDocument document_;
    Part current_{PartKind::Question, 0};
    QString path_;
    bool source_ = false;
    DiskFile disk_;
    bool readOnly_ = false;
    bool refreshing_ = false;
    bool checkAfterPaint_ = false;

    QUndoStack* undo_;
    QTimer* checkTimer_;
    QTimer* recoveryTimer_;
    QTimer* recoveryLatest_;
    DocumentChecks checks_;
    QuestionFit fit_;
    DocumentChecker checker_;
    RecoveryCopy recovery_;
    TrialRun trial_;
};

}  // namespace quorvel::editor
