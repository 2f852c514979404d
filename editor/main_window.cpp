// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/main_window.h"

#include "editor/band_pane.h"
#include "editor/bank_actions.h"
#include "editor/document_edit.h"
#include "editor/fields.h"
#include "editor/part_lists.h"
#include "editor/question_pane.h"
#include "editor/record_pane.h"
#include "editor/web_page_save.h"
#include "shared/int16.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/single_window.h"
#include "windows/utf8_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvel::editor {

using ui::FileText;
using ui::FromUtf8;
using ui::ToUtf8;

namespace {

// documentChanged() restarts this delay at each change, so the checks wait for a pause instead of
// running at every key.
constexpr int kChecksDelayMs = 400;
// The recovery copy is written once typing pauses, and at the latest a while after the first unsaved change.
constexpr int kRecoveryPauseMs = 1500;
// Without this limit, someone typing with gaps shorter than the pause would keep putting the copy
// off.
constexpr int kRecoveryLatestMs = 10000;

// A shortcut written as Qt writes it in any locale: "Ctrl+Shift+S".
QKeySequence Keys(const char* portable) {
    return QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText);
}

}  // namespace

// The order of the steps matters: the undo actions need undo_, the connections need the widgets
// and their models, and setWork() fills fields and switches actions, so it comes after all of
// them.
MainWindow::MainWindow(Prompts prompts, const QString& recoveryFolder)
    : prompts_(std::move(prompts)),
      checker_([this](const TestRecord& question) { return fit_.Measure(question); }),
      recovery_(recoveryFolder) {
    setObjectName(QStringLiteral("QuorvelEditor"));
    undo_ = new QUndoStack(this);
    checkTimer_ = new QTimer(this);
    checkTimer_->setSingleShot(true);
    checkTimer_->setInterval(kChecksDelayMs);
    connect(checkTimer_, &QTimer::timeout, this, &MainWindow::runChecksNow);
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryPauseMs);
    recoveryLatest_ = new QTimer(this);
    recoveryLatest_->setSingleShot(true);
    recoveryLatest_->setInterval(kRecoveryLatestMs);
    // Either timer writes the copy and ends the longer wait. When the longer one fires first, the
    // pause timer keeps running, so what is typed after that write gets its own.
    for (QTimer* timer : {recoveryTimer_, recoveryLatest_}) {
        connect(timer, &QTimer::timeout, this, [this] {
            recoveryLatest_->stop();
            writeRecoveryNow();
        });
    }
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // The history has moved on once a step is done or undone: only then is its clean state known.
    connect(undo_, &QUndoStack::indexChanged, this, [this] { keepRecoveryCopy(); });
    trial_.setEditor(this);
    connect(&trial_, &TrialRun::finished, this, &MainWindow::trialFinished);
    connect(&trial_, &TrialRun::abandoned, this, [this] {
        trialLabel_->setText(QStringLiteral("Пробный запуск прерван: окно вопроса закрыто до конца теста."));
    });

    buildWindow();
    buildActions();
    connectFields();
    setWork(Work{NewDocument(), {}, false, {}}, false, {}, false);
    resize(980, 700);
}

MainWindow::~MainWindow() {
    // Qt 5's stack tells its clean state once more as it goes, after the window's members.
    disconnect(undo_, nullptr, this, nullptr);
}

// Builds the widgets and the list models but connects no signals. After this the lists learn of
// changes from apply(), one splice at a time, and from resetLists() when the whole document is
// replaced.
void MainWindow::buildWindow() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    damageLabel_ = new QLabel(central);
    damageLabel_->setWordWrap(true);
    // Plain text keeps Qt from taking damage messages with angle brackets in them for markup.
    damageLabel_->setTextFormat(Qt::PlainText);
    damageLabel_->setStyleSheet(QStringLiteral("background-color: #fff0c0; padding: 6px;"));
    damageLabel_->setVisible(false);
    layout->addWidget(damageLabel_);

    auto* vertical = new QSplitter(Qt::Vertical, central);
    auto* horizontal = new QSplitter(Qt::Horizontal, vertical);

    auto* left = new QWidget(horizontal);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleCaption = Caption(QStringLiteral("Название теста:"), left);
    leftLayout->addWidget(titleCaption);
    titleEdit_ = new QLineEdit(left);
    titleCaption->setBuddy(titleEdit_);
    titleEdit_->setAccessibleName(QStringLiteral("Название теста"));
    titleEdit_->setPlaceholderText(QStringLiteral("Например: Знаете ли вы Солнечную систему?"));
    leftLayout->addWidget(titleEdit_);
    titleLeft_ = new QLabel(left);
    leftLayout->addWidget(titleLeft_);
    auto* questionsCaption = Caption(QStringLiteral("Вопросы, в том порядке, в каком их увидят:"), left);
    leftLayout->addWidget(questionsCaption);
    // The model has to be set before connectFields() runs, because setModel() gives the view a new
    // selection model and a connection to the earlier one would hear nothing.
    questionList_ = new ListView(left);
    questions_ = new PartListModel(document_, PartKind::Question, questionList_);
    questionList_->setModel(questions_);
    questionsCaption->setBuddy(questionList_);
    questionList_->setAccessibleName(QStringLiteral("Вопросы"));
    leftLayout->addWidget(questionList_, 3);
    auto* bandsCaption =
        Caption(QStringLiteral("Результаты (из подходящих к сумме баллов показывается последний):"), left);
    leftLayout->addWidget(bandsCaption);
    bandList_ = new ListView(left);
    bands_ = new PartListModel(document_, PartKind::Band, bandList_);
    bandList_->setModel(bands_);
    bandsCaption->setBuddy(bandList_);
    bandList_->setAccessibleName(QStringLiteral("Результаты"));
    leftLayout->addWidget(bandList_, 2);

    // The stack holds one page for each kind of record and a hint for when neither is chosen;
    // showPart() switches between them.
    pane_ = new QStackedWidget(horizontal);
    emptyPane_ = new QLabel(QStringLiteral("Выберите вопрос или результат в списке слева.\n"
                                           "Новый вопрос: Ctrl+Enter, новый результат: Ctrl+Shift+Enter."),
                            pane_);
    emptyPane_->setAlignment(Qt::AlignCenter);
    pane_->addWidget(emptyPane_);
    questionPane_ = new QuestionPane(pane_);
    pane_->addWidget(questionPane_);
    bandPane_ = new BandPane(pane_);
    pane_->addWidget(bandPane_);

    auto* bottom = new QWidget(vertical);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(Caption(QStringLiteral("Проверка (двойной щелчок или Enter — перейти к месту):"), bottom));
    findingList_ = new ListView(bottom);
    findings_ = new FindingListModel(checks_, findingList_);
    findingList_->setModel(findings_);
    findingList_->setAccessibleName(QStringLiteral("Замечания проверки"));
    bottomLayout->addWidget(findingList_);
    trialLabel_ = new QLabel(bottom);
    trialLabel_->setWordWrap(true);
    trialLabel_->setTextFormat(Qt::PlainText);
    trialLabel_->setText(QStringLiteral("Пробный запуск (F5) проводит тест в окнах программы, не записывая файла."));
    bottomLayout->addWidget(trialLabel_);

    horizontal->addWidget(left);
    horizontal->addWidget(pane_);
    horizontal->setStretchFactor(0, 2);
    horizontal->setStretchFactor(1, 3);
    vertical->addWidget(horizontal);
    vertical->addWidget(bottom);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    layout->addWidget(vertical);
    setCentralWidget(central);

    QWidgetList order{titleEdit_, questionList_, bandList_};
    order << questionPane_->tabOrder() << bandPane_->tabOrder() << findingList_;
    // setTabOrder() puts its second widget right after its first, so the pairs are linked from
    // front to back: title, questions, results, the two panes, findings. The widgets already share
    // one window here, which Qt needs for this.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // Typing in the title becomes steps of undo_, so the line edit's own history must not answer
    // Ctrl+Z with a different one.
    RouteHistoryKeys(this, {titleEdit_});
}

void MainWindow::buildActions() {
    // Makes an action owned by the window, which is also how the tooltip loop at the end of this
    // method finds it.
    auto action = [this](QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                         const std::function<void()>& run) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        menu->addAction(a);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    newAction_ = action(file, QStringLiteral("&Новый тест"), {Keys("Ctrl+N")}, [this] { newTest(); });
    openAction_ = action(file, QStringLiteral("&Открыть…"), {Keys("Ctrl+O")}, [this] {
        // Asked before the file dialog opens, so that declining leaves both the work and the
        // dialog alone.
        if (!maybeKeepChanges()) return;
        const QString path = prompts_.openPath(this);
        if (!path.isEmpty()) openFile(path);
    });
    file->addSeparator();
    saveAction_ = action(file, QStringLiteral("&Сохранить"), {Keys("Ctrl+S")}, [this] { save(); });
    saveAsAction_ = action(file, QStringLiteral("Сохранить &как…"), {Keys("Ctrl+Shift+S")}, [this] { saveAs(); });
    saveSourceAction_ = action(file, QStringLiteral("Сохранить как &исходный текст…"), {Keys("Ctrl+Alt+S")},
                               [this] { saveAsSource(); });
    action(file, QStringLiteral("Сохранить как &веб-страницу…"), {Keys("Ctrl+Alt+W")},
           [this] { SaveAsWebPage(this, prompts_, document_, displayName()); });
    // The bank actions get functions rather than values, because document_ and path_ are replaced
    // whenever another test is opened and each command must see those of its own moment.
    new BankActions(this, file, openAction_, saveSourceAction_,
                    {[this] { return document_.Records(); }, [this] { return path_; },
                     [this](TestDocument document) { return openUnsaved(std::move(document)); }});
    file->addSeparator();
    quitAction_ = action(file, QStringLiteral("В&ыход"), {Keys("Ctrl+Q")}, [this] { close(); });

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Правка"));
    // The stack itself enables this action and adds the step's name to its text, as in "Отменить
    // Удаление", so updateActions() leaves it alone.
    undoAction_ = undo_->createUndoAction(this, QStringLiteral("Отменить"));
    undoAction_->setShortcuts({Keys("Ctrl+Z")});
    redoAction_ = undo_->createRedoAction(this, QStringLiteral("Повторить"));
    redoAction_->setShortcuts({Keys("Ctrl+Shift+Z"), Keys("Ctrl+Y")});
    editMenu->addAction(undoAction_);
    editMenu->addAction(redoAction_);
    editMenu->addSeparator();
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    newQuestionAction_ = action(editMenu, QStringLiteral("Новый &вопрос"), {Keys("Ctrl+Return"), Keys("Ctrl+Enter")},
                                [this] { addQuestion(); });
    newBandAction_ = action(editMenu, QStringLiteral("Новый &результат"),
                            {Keys("Ctrl+Shift+Return"), Keys("Ctrl+Shift+Enter")}, [this] { addBand(); });
    duplicateAction_ =
        action(editMenu, QStringLiteral("&Копия выбранного"), {Keys("Ctrl+D")}, [this] { duplicateCurrent(); });
    deleteAction_ =
        action(editMenu, QStringLiteral("&Удалить выбранное"), {Keys("Ctrl+Del")}, [this] { deleteCurrent(); });
    upAction_ =
        action(editMenu, QStringLiteral("Переместить в&верх"), {Keys("Ctrl+Shift+Up")}, [this] { moveCurrent(-1); });
    downAction_ =
        action(editMenu, QStringLiteral("Переместить в&низ"), {Keys("Ctrl+Shift+Down")}, [this] { moveCurrent(1); });

    QMenu* go = menuBar()->addMenu(QStringLiteral("П&ерейти"));
    goTitleAction_ = action(go, QStringLiteral("К &названию теста"), {Keys("Ctrl+1")},
                            [this] { titleEdit_->setFocus(Qt::ShortcutFocusReason); });
    goQuestionsAction_ = action(go, QStringLiteral("К &вопросам"), {Keys("Ctrl+2")}, [this] {
        // The list has no current row (-1) while a result or nothing is selected; max() turns that
        // into row 0. Otherwise the row already selected stays.
        if (!document_.questions.empty()) select({PartKind::Question, std::max(0, questionList_->currentRow())});
        questionList_->setFocus(Qt::ShortcutFocusReason);
    });
    goBandsAction_ = action(go, QStringLiteral("К &результатам"), {Keys("Ctrl+3")}, [this] {
        if (!document_.bands.empty()) select({PartKind::Band, std::max(0, bandList_->currentRow())});
        bandList_->setFocus(Qt::ShortcutFocusReason);
    });
    goFindingsAction_ = action(go, QStringLiteral("К &проверке"), {Keys("Ctrl+4")}, [this] {
        // The checks may still be waiting for their delay; running them now means the focus lands
        // on findings for the present text.
        runChecksNow();
        findingList_->setFocus(Qt::ShortcutFocusReason);
        if (findingList_->currentRow() < 0 && findingList_->count() > 0) findingList_->setCurrentRow(0);
    });

    QMenu* test = menuBar()->addMenu(QStringLiteral("&Тест"));
    tryAction_ = action(test, QStringLiteral("&Пробный запуск"), {QKeySequence(Qt::Key_F5)}, [this] { tryTest(); });

    QToolBar* bar = addToolBar(QStringLiteral("Основные команды"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {newAction_, openAction_, saveAction_, undoAction_, redoAction_, newQuestionAction_,
                       newBandAction_, tryAction_}) {
        bar->addAction(a);
    }
    // Runs after the menus are filled, since it takes in only actions that exist already. The
    // ampersands that mark menu letters are removed from a copy of the text, giving for example
    // "Сохранить (Ctrl+S)".
    for (QAction* a : findChildren<QAction*>()) {
        if (!a->shortcut().isEmpty()) {
            a->setToolTip(a->text().remove(QLatin1Char('&')) + QStringLiteral(" (") +
                          a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        }
    }
}

void MainWindow::connectFields() {
    // textEdited comes from the user's typing and not from setText(), so refreshFields() can fill
    // the title without making a new history step.
    connect(titleEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editRecord(QStringLiteral("Название теста"), {PartKind::Title, 0}, kTitleKey,
                   [text = ToUtf8(text)](TestRecord& r) { r.MainText = text; });
    });
    for (ListView* list : {questionList_, bandList_}) {
        const PartKind kind = list == bandList_ ? PartKind::Band : PartKind::Question;
        // select() sets rows itself, which fires this signal again. The refreshing_ flag stops
        // that loop, and an invalid index means merely that the row was cleared.
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, kind](const QModelIndex& index) {
                    if (!refreshing_ && index.isValid()) select({kind, index.row()});
                });
        // A press on the row that is already current changes no row and so sends no
        // currentRowChanged; this connection selects it all the same.
        connect(list, &QAbstractItemView::pressed, this, [this, kind](const QModelIndex& index) {
            if (index.isValid()) select({kind, index.row()});
        });
    }
    for (RecordPane* pane : std::initializer_list<RecordPane*>{questionPane_, bandPane_}) {
        connect(pane, &RecordPane::edited, this, &MainWindow::editCurrentRecord);
    }
    // Enter activates a row; a double-click does too, on every platform's style.
    connect(findingList_, &ListView::rowActivated, this, &MainWindow::findingActivated);
}

// The way into the history for changes to the document. QUndoStack::push() carries the step out at
// once, and apply() is reached through the function handed to the step, so callers can use the
// changed document and the new selection as soon as this returns.
void MainWindow::edit(const QString& what, Part part, int typingKey, DocumentSplice change) {
    if (readOnly_) return;
    auto merge = DocumentEdit::Merge::Never;
    std::optional<TypingRun> run;
    // Only a change of one record into one record, with a typing key, may join the step before it.
    // Inserting, deleting and moving pass kNoMerge and stay separate steps.
    if (typingKey >= 0 && change.removed.size() == 1 && change.inserted.size() == 1) {
        const TestRecord& before = change.removed.front().fields;
        const TestRecord& after = change.inserted.front().fields;
        // A key that stands for a text merges by runs of typing, judged from the text before and
        // after; a key without text merges by the key alone. The text after is read without a
        // test, so a key with text in the old record must have it in the new one too.
        if (const std::optional<std::string> typed = TypedText(before, typingKey)) {
            merge = DocumentEdit::Merge::ByRun;
            run = TypingRunOf(*typed, *TypedText(after, typingKey));
        } else {
            merge = DocumentEdit::Merge::ByKey;
        }
    }
    undo_->push(new DocumentEdit(what, std::move(change), part, typingKey, merge, run,
                                 [this](const DocumentSplice& c, const Part& p) { apply(c, p); }));
}

// Turns a change of fields into a splice that replaces one record. The change is made on a copy,
// so the document stays as it was until the history carries the step out.
void MainWindow::editRecord(const QString& what, Part part, int typingKey,
                            const std::function<void(TestRecord&)>& change) {
    // A field can report an edit when its part has no record, and this check keeps RecordAt() from
    // being asked for one. Only the title, questions and results can be edited this way.
    if (part.kind == PartKind::Question || part.kind == PartKind::Band) {
        const auto& records = part.kind == PartKind::Band ? document_.bands : document_.questions;
        if (part.index < 0 || part.index >= static_cast<int>(records.size())) return;
    } else if (part.kind != PartKind::Title) {
        return;
    }
    const DocumentRecord& before = document_.RecordAt(part);
    DocumentRecord after = before;
    change(after.fields);
    // A change that leaves the record equal makes no step, so it neither marks the test as unsaved
    // nor discards the steps that could be redone.
    if (after == before) return;
    // `before` refers into document_, so the splice takes its own copy of it before the step
    // changes the document.
    DocumentSplice splice{part.kind, part.kind == PartKind::Title ? 0 : part.index, {before}, {std::move(after)}};
    edit(what, part, typingKey, std::move(splice));
}

// The panes report what changed but not in which record; that is current_, which must therefore
// match the record the pane shows.
void MainWindow::editCurrentRecord(const FieldEdit& field) {
    editRecord(field.what, current_, field.typingKey, field.change);
}

// Carries out a step's splice. The document changes first because what follows reads it: the lists
// must find as many rows as they are told of, and the selection is clamped to the new count. The
// recovery copy and the checker get the same splice, so they can follow it without comparing
// documents.
void MainWindow::apply(const DocumentSplice& change, const Part& part) {
    ApplySplice(document_, change);
    recovery_.Changed(change);
    checker_.Spliced(change);
    if (change.list != PartKind::Title) {
        // Adding or removing rows can move a list's current row, and without the flag that would
        // select a record in the middle of the update.
        const QScopedValueRollback<bool> refreshing(refreshing_, true);
        (change.list == PartKind::Band ? bands_ : questions_)
            ->spliced(change.at, static_cast<int>(change.removed.size()), static_cast<int>(change.inserted.size()));
    }
    // A title change leaves the selected record selected. Other changes select their part, and
    // select() mends an index now past the end: deleting the last of three questions asks for
    // index 2, finds two left and selects index 1.
    if (part.kind == PartKind::Title) {
        refreshFields();
    } else {
        select(part);
    }
    documentChanged();
}

// Takes a document that has no file yet. False means the user kept the present work, and then
// nothing has been touched; otherwise the old recovery copy goes before the new work replaces its
// document.
bool MainWindow::openUnsaved(TestDocument document) {
    if (!maybeKeepChanges()) return false;
    recovery_.Remove();
    setWork(Work{std::move(document), {}, false, {}}, false, {}, true);
    return true;
}

// Replaces the whole state of the window. The document, path and source flag come first because
// the checker, lists and fields below are set from them, and the history is emptied because its
// splices fit only the old document.
void MainWindow::setWork(Work work, bool readOnly, const QStringList& damage, bool modified) {
    document_ = std::move(work.document);
    path_ = FromUtf8(work.path);
    source_ = work.source;
    disk_ = std::move(work.disk);
    readOnly_ = readOnly;
    recovery_.Forget();
    // If there were steps, this sends indexChanged, and keepRecoveryCopy() then stops the timers
    // the old work had started, so they do not fire for the new one.
    undo_->clear();
    if (modified) {
        // Restored work is unsaved: no step of the history is the saved state.
        undo_->resetClean();
    }
    damageLabel_->setVisible(!damage.isEmpty());
    damageLabel_->setText(QStringLiteral("Файл повреждён и открыт только для чтения; «Сохранить как…» запишет "
                                         "в новый файл то, что удалось прочитать.\n") +
                          damage.join(QLatin1Char('\n')));
    damageLabel_->setAccessibleName(damageLabel_->text());
    titleEdit_->setReadOnly(readOnly);
    for (RecordPane* pane : std::initializer_list<RecordPane*>{questionPane_, bandPane_}) pane->setReadOnly(readOnly);
    trialLabel_->setText(QStringLiteral("Пробный запуск (F5) проводит тест в окнах программы, не записывая файла."));
    // The old index may lie past the end of the new document, and refreshFields() uses current_ to
    // index the records, so it is cleared before anything is shown.
    current_ = {};
    // The texts of a test file fit it: only those of a source or of restored work need their check.
    checker_.Reset(!modified && !source_ && !path_.isEmpty());
    // The models must know the new rows before select() sets a current one.
    resetLists();
    if (!document_.questions.empty()) {
        select({PartKind::Question, 0});
    } else if (!document_.bands.empty()) {
        select({PartKind::Band, 0});
    } else {
        showPart({});
    }
    // The test shows first and its findings come a moment later, as soon as it
    // is painted: checking a large test takes longer than showing it.
    findings_->checking();
    // documentChanged() also starts the usual delay, so the checks run after the first paint or
    // when the delay ends, whichever comes first.
    checkAfterPaint_ = true;
    documentChanged();
}

// Copies the whole document, so the result stays valid whatever is edited later.
Work MainWindow::currentWork() const { return Work{document_, ToUtf8(path_), source_, disk_}; }

Expected<void> MainWindow::writeRecoveryCopy() {
    // The work is lent to the writer rather than copied, which would take as much memory again.
    Work work{std::move(document_), ToUtf8(path_), source_, disk_};
    // Puts the document back on every way out, a failed write or an exception included. It is
    // declared after `work` and so runs while that still exists. Until then document_ is moved
    // from, and nothing may read it during the write.
    const auto giveBack = qScopeGuard([&] { document_ = std::move(work.document); });
    return recovery_.Write(work);
}

void MainWindow::resetLists() {
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    questions_->reset();
    bands_->reset();
}

// Makes a part current and brings both lists, the pane and the actions into line with it. The
// index need not be valid: it is clamped to the list, and an empty list gives the default part.
// With three questions, index 7 becomes 2 and -1 becomes 0.
void MainWindow::select(const Part& wanted) {
    Part part = wanted;
    const int count =
        static_cast<int>(part.kind == PartKind::Band ? document_.bands.size() : document_.questions.size());
    if (part.kind == PartKind::Question || part.kind == PartKind::Band) {
        if (count == 0)
            part = {};
        else
            part.index = std::clamp(part.index, 0, count - 1);
    }
    // Set before showPart(), which takes only the page from its argument; the fields are filled
    // from current_.
    current_ = part;
    {
        const QScopedValueRollback<bool> refreshing(refreshing_, true);
        // Row -1 clears a list, so at most one of the two has a current row. The flag keeps these
        // calls from coming back here through currentRowChanged.
        questionList_->setCurrentRow(part.kind == PartKind::Question ? part.index : -1);
        bandList_->setCurrentRow(part.kind == PartKind::Band ? part.index : -1);
    }
    showPart(part);
    updateActions();
}

void MainWindow::showPart(const Part& part) {
    RecordPane* pane = paneOf(part.kind);
    pane_->setCurrentWidget(pane ? static_cast<QWidget*>(pane) : emptyPane_);
    refreshFields();
}

// Null stands for a part without a pane of its own, for which showPart() shows the hint and
// refreshFields() fills only the title.
RecordPane* MainWindow::paneOf(PartKind kind) const {
    if (kind == PartKind::Question) return questionPane_;
    if (kind == PartKind::Band) return bandPane_;
    return nullptr;
}

// Brings the fields into line with the document. It runs after each keystroke too, as the typed
// text comes back through apply(), so the title is written only if it differs and the cursor stays
// put.
void MainWindow::refreshFields() {
    SetTextIfOther(titleEdit_, FromUtf8(document_.header.fields.MainText));
    MarkCodePage(titleEdit_, document_.header.fields.MainText);
    ShowBytesLeft(titleLeft_, BytesLeft(document_.header.fields));
    if (RecordPane* pane = paneOf(current_.kind)) {
        const auto& records = current_.kind == PartKind::Band ? document_.bands : document_.questions;
        // The index is used unchecked: select() has clamped it, and apply() calls select() after a
        // change to either list before any field is filled.
        pane->showRecord(records[current_.index].fields);
    }
}

void MainWindow::documentChanged() {
    // start() on a running timer begins the wait anew, so the checks come once after a burst of
    // changes.
    checkTimer_->start();
    updateTitle();
    updateActions();
}

void MainWindow::keepRecoveryCopy() {
    // Undoing back to the saved state counts as clean too: the file then holds the work, and the
    // copy is removed.
    if (undo_->isClean()) {
        recoveryTimer_->stop();
        recoveryLatest_->stop();
        recovery_.Remove();
    } else {
        recoveryTimer_->start();
        // The pause timer restarts with each step, but this one must not. With a step every second
        // from 0 s on, the pause never ends and this timer still fires at 10 s.
        if (!recoveryLatest_->isActive()) recoveryLatest_->start();
    }
}

void MainWindow::updateTitle() {
    // Qt shows the [*] as an asterisk while setWindowModified() is true and hides it otherwise, so
    // the mark needs no change of the text.
    setWindowTitle(QStringLiteral("[*]") + displayName() +
                   (readOnly_ ? QStringLiteral(" (только чтение)") : QString()) +
                   QStringLiteral(" — Редактор тестов Quorvel"));
    setWindowModified(!undo_->isClean());
}

void MainWindow::updateActions() {
    const bool onQuestion = current_.kind == PartKind::Question;
    const bool onBand = current_.kind == PartKind::Band;
    // With neither list selected this counts the questions, which does no harm because the
    // conditions that use it also ask for a selected record.
    const int count = static_cast<int>(onBand ? document_.bands.size() : document_.questions.size());
    const bool editable = !readOnly_;
    newQuestionAction_->setEnabled(editable);
    newBandAction_->setEnabled(editable);
    duplicateAction_->setEnabled(editable && (onQuestion || onBand));
    // The last question cannot be deleted, while the results may all go.
    deleteAction_->setEnabled(editable && (onBand || (onQuestion && count > 1)));
    upAction_->setEnabled(editable && (onQuestion || onBand) && current_.index > 0);
    // With three records the last has index 2, and 3 < 3 is false, so it cannot move down.
    downAction_->setEnabled(editable && (onQuestion || onBand) && current_.index + 1 < count);
    // Only plain saving is switched off for a read-only test; saving under another name stays
    // open, as the damage notice tells the user.
    saveAction_->setEnabled(!readOnly_);
}

// The new question goes right after the selected one, or to the end if no question is selected:
// with question 0 of three selected it gets index 1, with a result selected index 3. The step
// selects it, so the focus afterwards lands in its own text.
void MainWindow::addQuestion() {
    const int at =
        current_.kind == PartKind::Question ? current_.index + 1 : static_cast<int>(document_.questions.size());
    edit(QStringLiteral("Новый вопрос"), {PartKind::Question, at}, kNoMerge,
         DocumentSplice{PartKind::Question, at, {}, {NewQuestion()}});
    questionPane_->focusText(Qt::ShortcutFocusReason);
}

void MainWindow::addBand() {
    // The first result takes its range from checks_, which may lag behind the last edits until the
    // checks run.
    runChecksNow();
    int low = 0;
    int high = 0;
    if (!document_.bands.empty()) {
        // A new result starts just above the last one in the list and covers one score: after
        // 5..10 comes 11..11. The limit keeps the value one below kInt16Max even when the last
        // result already ends there.
        low = high = std::min(BandHigh(document_.bands.back().fields) + 1, kInt16Max - 1);
    } else if (checks_.lowest && checks_.highest) {
        // The first result covers the whole range the checks found, so from 0 and 12 it becomes
        // 0..12. If they found none, it stays 0..0.
        low = *checks_.lowest;
        high = std::min(*checks_.highest, kInt16Max - 1);
    }
    const int at = static_cast<int>(document_.bands.size());
    edit(QStringLiteral("Новый результат"), {PartKind::Band, at}, kNoMerge,
         DocumentSplice{PartKind::Band, at, {}, {NewBand(low, high)}});
    bandPane_->focusText(Qt::ShortcutFocusReason);
}

void MainWindow::duplicateCurrent() {
    const Part part = current_;
    if (part.kind != PartKind::Question && part.kind != PartKind::Band) return;
    // A copy and not a reference, because its `original` is cleared next and the record in the
    // document must keep its own.
    DocumentRecord copy = document_.RecordAt(part);
    copy.original.clear();
    edit(QStringLiteral("Копия"), {part.kind, part.index + 1}, kNoMerge,
         DocumentSplice{part.kind, part.index + 1, {}, {std::move(copy)}});
}

void MainWindow::deleteCurrent() {
    const Part part = current_;
    // The action's state holds the rules of updateActions(), such as keeping one question, so they
    // are not written out a second time here.
    if (!deleteAction_->isEnabled()) return;
    edit(QStringLiteral("Удаление"), part, kNoMerge,
         DocumentSplice{part.kind, part.index, {document_.RecordAt(part)}, {}});
}

// A move is one splice that swaps two neighbours, so a single undo takes it back. Moving index 3
// up gives other = 2 and a splice at 2 that turns records 2, 3 into 3, 2. The step names `other`
// as its part, so the selection follows the moved record.
void MainWindow::moveCurrent(int by) {
    const Part part = current_;
    if (!(by < 0 ? upAction_ : downAction_)->isEnabled()) return;
    const Part other{part.kind, part.index + by};
    const DocumentRecord& first = document_.RecordAt(by < 0 ? other : part);
    const DocumentRecord& second = document_.RecordAt(by < 0 ? part : other);
    edit(by < 0 ? QStringLiteral("Вверх") : QStringLiteral("Вниз"), other, kNoMerge,
         DocumentSplice{part.kind, std::min(part.index, other.index), {first, second}, {second, first}});
}

void MainWindow::runChecksNow() {
    // This run makes the waiting one needless. The stopped timer also tells paintEvent()'s delayed
    // call that the checks are done.
    checkTimer_->stop();
    findings_->replace(checker_.Check(document_));
}

void MainWindow::findingActivated(int row) {
    // Rows of the list are not indexes of findings, so the model translates them; a negative
    // result is a row with no finding to go to.
    const int index = findings_->findingOf(row);
    if (index < 0) return;
    const Part part = checks_.findings[static_cast<std::size_t>(index)].part;
    if (part.kind == PartKind::Title) {
        titleEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Such a finding concerns the test as a whole and has no field to go to.
    if (part.kind == PartKind::Test) return;
    // The findings may be older than the latest edit and name a record since deleted; select()
    // then takes the nearest one left.
    select(part);
    if (part.kind == PartKind::Band) {
        bandPane_->focusText(Qt::OtherFocusReason);
    } else {
        questionPane_->focusText(Qt::OtherFocusReason);
    }
}

void MainWindow::tryTest() {
    // The refusal must be judged on the present text, not on the last delayed check.
    runChecksNow();
    if (!checks_.trialRefusal.empty()) {
        prompts_.inform(this, QStringLiteral("Пробный запуск невозможен: ") + FromUtf8(checks_.trialRefusal));
        return;
    }
    // Should the trial end the editor, the work is in the recovery copy.
    writeRecoveryNow();
    // The header, then the questions, then the result records.
    const long long firstBandRecord = static_cast<long long>(document_.questions.size()) + 2;
    // Records are counted from 1: with five questions the header is 1, the questions are 2 to 6
    // and the first result is 7. An empty answer means the trial has started, any other is the
    // reason to show.
    const QString refused = trial_.start(*document_.FileBytes(), ToUtf8(displayName()), firstBandRecord);
    if (!refused.isEmpty()) {
        prompts_.inform(this, refused);
        return;
    }
    trialLabel_->setText(QStringLiteral("Идёт пробный запуск: ответьте на вопросы в окне теста."));
}

// `band` counts from 0 while the message counts from 1, so 0 is shown as result 1. An index
// outside the list is reported as no result shown, which also guards the access below.
void MainWindow::trialFinished(int score, int band) {
    QString text = QStringLiteral("Пробный запуск окончен: сумма баллов %1, ").arg(score);
    if (band < 0 || band >= static_cast<int>(document_.bands.size())) {
        text += QStringLiteral("но ни один результат её не покрывает: окно результатов осталось пустым.");
    } else {
        const TestRecord& b = document_.bands[static_cast<std::size_t>(band)].fields;
        text += QStringLiteral("показан результат %1 (баллы %2..%3).").arg(band + 1).arg(BandLow(b)).arg(BandHigh(b));
        select({PartKind::Band, band});
    }
    trialLabel_->setText(text);
    trialLabel_->setAccessibleName(text);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The flag is set once for each test opened, so later paints cost nothing more.
    if (!checkAfterPaint_) return;
    checkAfterPaint_ = false;
    // After the paint has reached the screen; unless the checks have been run since.
    QTimer::singleShot(0, this, [this] {
        // An active timer means no check has run since the test was opened or last edited; a
        // stopped one means the findings are already up to date.
        if (checkTimer_->isActive()) runChecksNow();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open with the work and its recovery copy untouched.
    if (!maybeKeepChanges()) {
        event->ignore();
        return;
    }
    // The timers stop before the copy is removed, or one firing later could write it again for
    // work the user has already saved or given up.
    recoveryTimer_->stop();
    recoveryLatest_->stop();
    recovery_.Remove();
    // By default Qt ends the program when its last window closes, so a form left open from a trial
    // could keep it running.
    if (Form3* open = ui::SingleWindow<Form3>::IfOpen()) open->close();
    if (Form4* open = ui::SingleWindow<Form4>::IfOpen()) open->close();
    event->accept();
}

}  // namespace quorvel::editor
