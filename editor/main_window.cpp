// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/main_window.h"

#include "editor/band_pane.h"
#include "editor/bank_actions.h"
#include "editor/document_edit.h"
#include "editor/fields.h"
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
#include <QListWidget>
#include <QMenuBar>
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

constexpr int kChecksDelayMs = 400;
constexpr int kRecoveryDelayMs = 3000;

QString ListLine(const std::string& text) {
    QString line = FileText(text).simplified();
    if (line.size() > 70) line = line.left(69) + QChar(0x2026);
    return line;
}

// A shortcut written as Qt writes it in any locale: "Ctrl+Shift+S".
QKeySequence Keys(const char* portable) {
    return QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText);
}

}  // namespace

MainWindow::MainWindow(Prompts prompts, const QString& recoveryFolder)
    : prompts_(std::move(prompts)), recovery_(recoveryFolder) {
    setObjectName(QStringLiteral("QuorvelEditor"));
    undo_ = new QUndoStack(this);
    checkTimer_ = new QTimer(this);
    checkTimer_->setSingleShot(true);
    checkTimer_->setInterval(kChecksDelayMs);
    connect(checkTimer_, &QTimer::timeout, this, &MainWindow::runChecksNow);
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryDelayMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &MainWindow::writeRecoveryNow);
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

void MainWindow::buildWindow() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    damageLabel_ = new QLabel(central);
    damageLabel_->setWordWrap(true);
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
    questionList_ = new QListWidget(left);
    questionsCaption->setBuddy(questionList_);
    questionList_->setAccessibleName(QStringLiteral("Вопросы"));
    leftLayout->addWidget(questionList_, 3);
    auto* bandsCaption =
        Caption(QStringLiteral("Результаты (из подходящих к сумме баллов показывается последний):"), left);
    leftLayout->addWidget(bandsCaption);
    bandList_ = new QListWidget(left);
    bandsCaption->setBuddy(bandList_);
    bandList_->setAccessibleName(QStringLiteral("Результаты"));
    for (QListWidget* list : {questionList_, bandList_}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
    }
    leftLayout->addWidget(bandList_, 2);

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
    findingList_ = new QListWidget(bottom);
    findingList_->setAccessibleName(QStringLiteral("Замечания проверки"));
    findingList_->setWordWrap(true);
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
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    RouteHistoryKeys(this, {titleEdit_});
}

void MainWindow::buildActions() {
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
    new BankActions(this, file, openAction_, saveSourceAction_,
                    {[this] { return document_.Records(); }, [this] { return path_; },
                     [this](TestDocument document) { return openUnsaved(std::move(document)); }});
    file->addSeparator();
    quitAction_ = action(file, QStringLiteral("В&ыход"), {Keys("Ctrl+Q")}, [this] { close(); });

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Правка"));
    undoAction_ = undo_->createUndoAction(this, QStringLiteral("Отменить"));
    undoAction_->setShortcuts({Keys("Ctrl+Z")});
    redoAction_ = undo_->createRedoAction(this, QStringLiteral("Повторить"));
    redoAction_->setShortcuts({Keys("Ctrl+Shift+Z"), Keys("Ctrl+Y")});
    editMenu->addAction(undoAction_);
    editMenu->addAction(redoAction_);
    editMenu->addSeparator();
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
        if (!document_.questions.empty()) select({PartKind::Question, std::max(0, questionList_->currentRow())});
        questionList_->setFocus(Qt::ShortcutFocusReason);
    });
    goBandsAction_ = action(go, QStringLiteral("К &результатам"), {Keys("Ctrl+3")}, [this] {
        if (!document_.bands.empty()) select({PartKind::Band, std::max(0, bandList_->currentRow())});
        bandList_->setFocus(Qt::ShortcutFocusReason);
    });
    goFindingsAction_ = action(go, QStringLiteral("К &проверке"), {Keys("Ctrl+4")}, [this] {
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
    for (QAction* a : findChildren<QAction*>()) {
        if (!a->shortcut().isEmpty()) {
            a->setToolTip(a->text().remove(QLatin1Char('&')) + QStringLiteral(" (") +
                          a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        }
    }
}

void MainWindow::connectFields() {
    connect(titleEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit(QStringLiteral("Название теста"), {PartKind::Title, 0}, kTitleKey,
             [&](TestDocument& d) { d.header.fields.MainText = ToUtf8(text); });
    });
    connect(questionList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) select({PartKind::Question, row});
    });
    connect(bandList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) select({PartKind::Band, row});
    });
    connect(questionList_, &QListWidget::itemPressed, this, [this] {
        select({PartKind::Question, questionList_->currentRow()});
    });
    connect(bandList_, &QListWidget::itemPressed, this, [this] { select({PartKind::Band, bandList_->currentRow()}); });
    for (RecordPane* pane : std::initializer_list<RecordPane*>{questionPane_, bandPane_}) {
        connect(pane, &RecordPane::edited, this, &MainWindow::editCurrentRecord);
    }
    // Enter activates an item; a double-click does too, on every platform's style.
    for (auto signal : {&QListWidget::itemActivated, &QListWidget::itemDoubleClicked}) {
        connect(findingList_, signal, this,
                [this](QListWidgetItem* item) { findingActivated(findingList_->row(item)); });
    }
}

void MainWindow::edit(const QString& what, Part part, int typingKey, const std::function<void(TestDocument&)>& change) {
    if (readOnly_) return;
    TestDocument after = document_;
    change(after);
    if (after == document_) return;
    undo_->push(new DocumentEdit(what, document_, std::move(after), part, typingKey,
                                 [this](const TestDocument& d, const Part& p) { apply(d, p); }));
}

void MainWindow::editCurrentRecord(const FieldEdit& field) {
    const Part part = current_;
    edit(field.what, part, field.typingKey, [&](TestDocument& d) {
        auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
        if (part.index >= 0 && part.index < static_cast<int>(records.size())) field.change(records[part.index].fields);
    });
}

void MainWindow::apply(const TestDocument& document, const Part& part) {
    document_ = document;
    refreshLists();
    if (part.kind == PartKind::Title) {
        refreshFields();
    } else {
        select(part);
    }
    documentChanged();
}

bool MainWindow::openUnsaved(TestDocument document) {
    if (!maybeKeepChanges()) return false;
    recovery_.Remove();
    setWork(Work{std::move(document), {}, false, {}}, false, {}, true);
    return true;
}

void MainWindow::setWork(Work work, bool readOnly, const QStringList& damage, bool modified) {
    document_ = std::move(work.document);
    path_ = FromUtf8(work.path);
    source_ = work.source;
    diskBytes_ = std::move(work.diskBytes);
    readOnly_ = readOnly;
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
    current_ = {};
    refreshLists();
    if (!document_.questions.empty()) {
        select({PartKind::Question, 0});
    } else if (!document_.bands.empty()) {
        select({PartKind::Band, 0});
    } else {
        showPart({});
    }
    documentChanged();
    runChecksNow();
}

Work MainWindow::currentWork() const { return Work{document_, ToUtf8(path_), source_, diskBytes_}; }

void MainWindow::refreshLists() {
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    auto fill = [](QListWidget* list, const std::vector<QString>& lines) {
        while (list->count() > static_cast<int>(lines.size())) delete list->takeItem(list->count() - 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (static_cast<int>(i) >= list->count()) list->addItem(QString());
            if (list->item(static_cast<int>(i))->text() != lines[i]) list->item(static_cast<int>(i))->setText(lines[i]);
        }
    };
    std::vector<QString> questions;
    for (std::size_t i = 0; i < document_.questions.size(); ++i) {
        const std::string& text = document_.questions[i].fields.MainText;
        questions.push_back(QString::number(i + 1) + QStringLiteral(". ") +
                            (text.empty() ? QStringLiteral("(вопрос без текста)") : ListLine(text)));
    }
    std::vector<QString> bands;
    for (const DocumentRecord& band : document_.bands) {
        const std::string text = BandText(band.fields);
        bands.push_back(QStringLiteral("%1..%2: ").arg(BandLow(band.fields)).arg(BandHigh(band.fields)) +
                        (text.empty() ? QStringLiteral("(результат без текста)") : ListLine(text)));
    }
    fill(questionList_, questions);
    fill(bandList_, bands);
}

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
    current_ = part;
    {
        const QScopedValueRollback<bool> refreshing(refreshing_, true);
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

RecordPane* MainWindow::paneOf(PartKind kind) const {
    if (kind == PartKind::Question) return questionPane_;
    if (kind == PartKind::Band) return bandPane_;
    return nullptr;
}

void MainWindow::refreshFields() {
    SetTextIfOther(titleEdit_, FromUtf8(document_.header.fields.MainText));
    MarkCodePage(titleEdit_, document_.header.fields.MainText);
    ShowBytesLeft(titleLeft_, BytesLeft(document_.header.fields));
    if (RecordPane* pane = paneOf(current_.kind)) {
        const auto& records = current_.kind == PartKind::Band ? document_.bands : document_.questions;
        pane->showRecord(records[current_.index].fields);
    }
}

void MainWindow::documentChanged() {
    checkTimer_->start();
    updateTitle();
    updateActions();
}

void MainWindow::keepRecoveryCopy() {
    if (undo_->isClean()) {
        recoveryTimer_->stop();
        recovery_.Remove();
    } else if (!recoveryTimer_->isActive()) {
        recoveryTimer_->start();
    }
}

void MainWindow::updateTitle() {
    setWindowTitle(QStringLiteral("[*]") + displayName() +
                   (readOnly_ ? QStringLiteral(" (только чтение)") : QString()) +
                   QStringLiteral(" — Редактор тестов Quorvel"));
    setWindowModified(!undo_->isClean());
}

void MainWindow::updateActions() {
    const bool onQuestion = current_.kind == PartKind::Question;
    const bool onBand = current_.kind == PartKind::Band;
    const int count = static_cast<int>(onBand ? document_.bands.size() : document_.questions.size());
    const bool editable = !readOnly_;
    newQuestionAction_->setEnabled(editable);
    newBandAction_->setEnabled(editable);
    duplicateAction_->setEnabled(editable && (onQuestion || onBand));
    deleteAction_->setEnabled(editable && (onBand || (onQuestion && count > 1)));
    upAction_->setEnabled(editable && (onQuestion || onBand) && current_.index > 0);
    downAction_->setEnabled(editable && (onQuestion || onBand) && current_.index + 1 < count);
    saveAction_->setEnabled(!readOnly_);
}

void MainWindow::addQuestion() {
    const int at =
        current_.kind == PartKind::Question ? current_.index + 1 : static_cast<int>(document_.questions.size());
    edit(QStringLiteral("Новый вопрос"), {PartKind::Question, at}, kNoMerge,
         [&](TestDocument& d) { d.questions.insert(d.questions.begin() + at, NewQuestion()); });
    questionPane_->focusText(Qt::ShortcutFocusReason);
}

void MainWindow::addBand() {
    runChecksNow();
    int low = 0;
    int high = 0;
    if (!document_.bands.empty()) {
        low = high = std::min(BandHigh(document_.bands.back().fields) + 1, kInt16Max - 1);
    } else if (checks_.lowest && checks_.highest) {
        low = *checks_.lowest;
        high = std::min(*checks_.highest, kInt16Max - 1);
    }
    const int at = static_cast<int>(document_.bands.size());
    edit(QStringLiteral("Новый результат"), {PartKind::Band, at}, kNoMerge,
         [&](TestDocument& d) { d.bands.push_back(NewBand(low, high)); });
    bandPane_->focusText(Qt::ShortcutFocusReason);
}

void MainWindow::duplicateCurrent() {
    const Part part = current_;
    if (part.kind != PartKind::Question && part.kind != PartKind::Band) return;
    edit(QStringLiteral("Копия"), {part.kind, part.index + 1}, kNoMerge, [&](TestDocument& d) {
        auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
        DocumentRecord copy = records[part.index];
        copy.original.clear();
        records.insert(records.begin() + part.index + 1, std::move(copy));
    });
}

void MainWindow::deleteCurrent() {
    const Part part = current_;
    if (!deleteAction_->isEnabled()) return;
    edit(QStringLiteral("Удаление"), part, kNoMerge, [&](TestDocument& d) {
        auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
        records.erase(records.begin() + part.index);
    });
}

void MainWindow::moveCurrent(int by) {
    const Part part = current_;
    if (!(by < 0 ? upAction_ : downAction_)->isEnabled()) return;
    edit(by < 0 ? QStringLiteral("Вверх") : QStringLiteral("Вниз"), {part.kind, part.index + by}, kNoMerge,
         [&](TestDocument& d) {
             auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
             std::swap(records[part.index], records[part.index + by]);
         });
}

void MainWindow::runChecksNow() {
    checkTimer_->stop();
    checks_ = CheckDocument(document_, [this](const TestRecord& question) { return fit_.Measure(question); });
    findingList_->clear();
    for (const std::string& line : checks_.summary) {
        auto* item = new QListWidgetItem(FromUtf8(line), findingList_);
        item->setData(Qt::UserRole, -1);
    }
    for (std::size_t i = 0; i < checks_.findings.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("⚠ ") + FromUtf8(checks_.findings[i].text), findingList_);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    if (checks_.findings.empty()) new QListWidgetItem(QStringLiteral("Замечаний нет."), findingList_);
}

void MainWindow::findingActivated(int row) {
    QListWidgetItem* item = findingList_->item(row);
    if (!item) return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(checks_.findings.size())) return;
    const Part part = checks_.findings[static_cast<std::size_t>(index)].part;
    if (part.kind == PartKind::Title) {
        titleEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (part.kind == PartKind::Test) return;
    select(part);
    if (part.kind == PartKind::Band) {
        bandPane_->focusText(Qt::OtherFocusReason);
    } else {
        questionPane_->focusText(Qt::OtherFocusReason);
    }
}

void MainWindow::tryTest() {
    runChecksNow();
    if (!checks_.trialRefusal.empty()) {
        prompts_.inform(this, QStringLiteral("Пробный запуск невозможен: ") + FromUtf8(checks_.trialRefusal));
        return;
    }
    // Should the trial end the editor, the work is in the recovery copy.
    writeRecoveryNow();
    // The header, then the questions, then the result records.
    const long long firstBandRecord = static_cast<long long>(document_.questions.size()) + 2;
    const QString refused = trial_.start(*document_.FileBytes(), ToUtf8(displayName()), firstBandRecord);
    if (!refused.isEmpty()) {
        prompts_.inform(this, refused);
        return;
    }
    trialLabel_->setText(QStringLiteral("Идёт пробный запуск: ответьте на вопросы в окне теста."));
}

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

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!maybeKeepChanges()) {
        event->ignore();
        return;
    }
    recoveryTimer_->stop();
    recovery_.Remove();
    if (Form3* open = ui::SingleWindow<Form3>::IfOpen()) open->close();
    if (Form4* open = ui::SingleWindow<Form4>::IfOpen()) open->close();
    event->accept();
}

}  // namespace quorvel::editor
