// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/document_checks.h"
#include "editor/question_fit.h"
#include "editor/recovery.h"
#include "editor/trial_run.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QUndoStack;

namespace quorvel::editor {

// How the editor asks the author things. The defaults show dialogs; tests
// answer instead.
struct Prompts {
    enum class Answer { Save, Discard, Cancel };
    // Unsaved changes before the test is closed or replaced.
    std::function<Answer(const QString& name)> unsavedChanges;
    // The file changed on disk since it was opened: write over it anyway?
    std::function<bool(const QString& path)> overwriteChanged;
    // Work left by an editor that did not end cleanly: restore it?
    std::function<bool(const QString& description)> restoreWork;
    // A file to open, or to save to (`filter` names the kind); empty when cancelled.
    std::function<QString(QWidget* parent)> openPath;
    std::function<QString(QWidget* parent, const QString& filter, const QString& suggested)> savePath;
    // A message the author must read (a failed save, a refused trial).
    std::function<void(QWidget* parent, const QString& text)> inform;
};
Prompts DialogPrompts();

// The test editor's one window: the test's title, its questions and result
// bands in lists, the selected one's fields, and the checker's findings.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `recoveryFolder` empty: the user's XDG data folder.
    explicit MainWindow(Prompts prompts = DialogPrompts(), const QString& recoveryFolder = {});
    ~MainWindow() override;

    // Offers to restore work that a crashed editor left; true when restored.
    bool offerRecovery();
    // Opens a test file or a text source; false (after telling why) when it cannot be read.
    bool openFile(const QString& path);
    bool save();
    bool saveAs();
    bool saveAsSource();
    void newTest();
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

    // The controls, for tests and for the screenshots' walk.
    QLineEdit* titleEdit;
    QLabel* titleLeft;
    QListWidget* questionList;
    QListWidget* bandList;
    QPlainTextEdit* questionEdit;
    QLabel* questionLeft;
    QSpinBox* answerCountBox;
    std::array<QLineEdit*, 4> answerEdits;
    std::array<QSpinBox*, 4> pointsBoxes;
    QSpinBox* lowBox;
    QSpinBox* highBox;
    QPlainTextEdit* bandEdit;
    QLabel* bandLeft;
    QListWidget* findingList;
    QLabel* damageLabel;
    QLabel* trialLabel;

    QAction* newAction;
    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* saveSourceAction;
    QAction* quitAction;
    QAction* undoAction;
    QAction* redoAction;
    QAction* newQuestionAction;
    QAction* newBandAction;
    QAction* duplicateAction;
    QAction* deleteAction;
    QAction* upAction;
    QAction* downAction;
    QAction* tryAction;
    QAction* goTitleAction;
    QAction* goQuestionsAction;
    QAction* goBandsAction;
    QAction* goFindingsAction;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildActions();
    void connectFields();

    // Every change of the document goes through here, as one undo step.
    void edit(const QString& what, Part part, int typingKey, const std::function<void(TestDocument&)>& change);
    void editCurrentRecord(const QString& what, int typingKey, const std::function<void(TestRecord&)>& change);
    void apply(const TestDocument& document, const Part& part);
    void setWork(Work work, bool readOnly, const QStringList& damage, bool modified);

    void refreshLists();
    void refreshFields();
    void select(const Part& part);
    void showPart(const Part& part);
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
    bool mayOverwrite(const QString& path, bool source);
    // Writes the file whole through the atomic writer, after asking when it changed on disk.
    bool replaceFile(const QString& path, bool source, const std::string& bytes);
    QString displayName() const;
    Work currentWork() const;

    Prompts prompts_;
    TestDocument document_;
    Part current_{PartKind::Question, 0};
    QString path_;
    bool source_ = false;
    std::string diskBytes_;
    bool readOnly_ = false;
    bool refreshing_ = false;

    QUndoStack* undo_;
    QStackedWidget* pane_;
    QTimer* checkTimer_;
    QTimer* recoveryTimer_;
    DocumentChecks checks_;
    QuestionFit fit_;
    RecoveryCopy recovery_;
    TrialRun trial_;
};

}  // namespace quorvel::editor
