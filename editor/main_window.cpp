// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/main_window.h"

#include "authoring/decompiler.h"
#include "authoring/source_file.h"
#include "authoring/source_format.h"
#include "editor/document_edit.h"
#include "engine/run.h"
#include "shared/atomic_file.h"
#include "shared/cp1251.h"
#include "shared/int16.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/single_window.h"
#include "windows/utf8_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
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

const QString kTestFilter = QStringLiteral("Файлы тестов (*.tst *.TST)");
const QString kSourceFilter = QStringLiteral("Исходные тексты тестов (*.txt)");
constexpr int kChecksDelayMs = 400;
constexpr int kRecoveryDelayMs = 3000;
// A counter shows once a text has fewer bytes left than this.
constexpr int kBytesLeftShown = 100;

// The keys of the texts typed into, so that typing into one makes one undo step.
enum TypingKey {
    kNoMerge = -1,
    kTitleKey = 1,
    kQuestionKey,
    kAnswerKey,       // + position - 1
    kPointsKey = 10,  // + position - 1
    kLowKey = 20,
    kHighKey,
    kBandKey,
};

enum Pages { kEmptyPage, kQuestionPage, kBandPage };

// Line breaks as the test file keeps them.
std::string TextOfEdit(const QPlainTextEdit* edit) {
    return ToUtf8(edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
}

std::string ReadBytes(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Paints a field whose text Windows-1251 cannot hold, and says why in its tooltip.
void MarkCodePage(QWidget* field, const std::string& text) {
    const auto encoded = EncodeCp1251(text);
    const QString why = encoded ? QString()
                                : QStringLiteral("Символ ") + FromUtf8(Quoted(encoded.error().character)) +
                                      QStringLiteral(" нельзя записать в кодировке Windows-1251.");
    if (field->property("codePageMiss").toBool() == !encoded && field->toolTip() == why) return;
    field->setProperty("codePageMiss", !encoded);
    field->setStyleSheet(encoded ? QString() : QStringLiteral("background-color: #ffd6d6;"));
    field->setToolTip(why);
    field->setAccessibleDescription(why);
}

void ShowBytesLeft(QLabel* label, int left) {
    label->setVisible(left < kBytesLeftShown);
    label->setText(left >= 0 ? QStringLiteral("Осталось байт: %1 из %2").arg(left).arg(kRecordTextBytes)
                             : QStringLiteral("Лишних байт: %1 — сократите тексты").arg(-left));
    label->setStyleSheet(left < 0 ? QStringLiteral("color: #b00000;") : QString());
    label->setAccessibleName(label->text());
}

void SetTextIfOther(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    edit->setText(text);
    if (!edit->hasFocus()) edit->setCursorPosition(0);  // a long text shows its start
}

void SetValueIfOther(QSpinBox* box, int value) {
    if (box->value() != value) box->setValue(value);
}

QString ListLine(const std::string& text) {
    QString line = FileText(text).simplified();
    if (line.size() > 70) line = line.left(69) + QChar(0x2026);
    return line;
}

// Undo and redo keys go to the editor's history, not to the field's own.
class HistoryKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            const bool history = key->key() == Qt::Key_Z && (modifiers == Qt::ControlModifier ||
                                                             modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
            if (history || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A shortcut written as Qt writes it in any locale: "Ctrl+Shift+S".
QKeySequence Keys(const char* portable) {
    return QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

namespace {

// A question box with buttons of these captions; the index of the one pressed,
// or the last one's when the box is closed otherwise.
int Ask(const QString& text, const QStringList& captions) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Редактор тестов"), text);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& caption : captions) buttons << box.addButton(caption, QMessageBox::ActionRole);
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.setEscapeButton(buttons.back());
    box.exec();
    const auto pressed = buttons.indexOf(box.clickedButton());
    return pressed < 0 ? static_cast<int>(captions.size()) - 1 : static_cast<int>(pressed);
}

}  // namespace

Prompts DialogPrompts() {
    Prompts prompts;
    prompts.unsavedChanges = [](const QString& name) {
        const int answer = Ask(QStringLiteral("Сохранить изменения в тесте «%1»?").arg(name),
                               {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")});
        return answer == 0 ? Prompts::Answer::Save : answer == 1 ? Prompts::Answer::Discard : Prompts::Answer::Cancel;
    };
    auto yesNo = [](const QString& text) { return Ask(text, {QStringLiteral("Да"), QStringLiteral("Нет")}) == 0; };
    prompts.overwriteChanged = [yesNo](const QString& path) {
        return yesNo(QStringLiteral("Файл «%1» изменился на диске после того, как вы его открыли. "
                                    "Записать тест поверх него?")
                         .arg(QDir::toNativeSeparators(path)));
    };
    prompts.restoreWork = yesNo;
    prompts.openPath = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть тест"), QString(),
                                            kTestFilter + QStringLiteral(";;") + kSourceFilter +
                                                QStringLiteral(";;Все файлы (*)"));
    };
    prompts.savePath = [](QWidget* parent, const QString& filter, const QString& suggested) {
        QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить тест"), suggested, filter);
        // A name typed without its extension gets the one of the kind chosen.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            path += filter == kSourceFilter ? QStringLiteral(".txt") : QStringLiteral(".tst");
        }
        return path;
    };
    prompts.inform = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Редактор тестов"), text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return prompts;
}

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
    connect(&trial_, &TrialRun::finished, this, &MainWindow::trialFinished);
    connect(&trial_, &TrialRun::abandoned, this, [this] {
        trialLabel->setText(QStringLiteral("Пробный запуск прерван: окно вопроса закрыто до конца теста."));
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
    damageLabel = new QLabel(central);
    damageLabel->setWordWrap(true);
    damageLabel->setTextFormat(Qt::PlainText);
    damageLabel->setStyleSheet(QStringLiteral("background-color: #fff0c0; padding: 6px;"));
    damageLabel->setVisible(false);
    layout->addWidget(damageLabel);

    auto* vertical = new QSplitter(Qt::Vertical, central);
    auto* horizontal = new QSplitter(Qt::Horizontal, vertical);

    auto* left = new QWidget(horizontal);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleCaption = Caption(QStringLiteral("Название теста:"), left);
    leftLayout->addWidget(titleCaption);
    titleEdit = new QLineEdit(left);
    titleCaption->setBuddy(titleEdit);
    titleEdit->setAccessibleName(QStringLiteral("Название теста"));
    titleEdit->setPlaceholderText(QStringLiteral("Например: Знаете ли вы Солнечную систему?"));
    leftLayout->addWidget(titleEdit);
    titleLeft = new QLabel(left);
    leftLayout->addWidget(titleLeft);
    auto* questionsCaption = Caption(QStringLiteral("Вопросы, в том порядке, в каком их увидят:"), left);
    leftLayout->addWidget(questionsCaption);
    questionList = new QListWidget(left);
    questionsCaption->setBuddy(questionList);
    questionList->setAccessibleName(QStringLiteral("Вопросы"));
    leftLayout->addWidget(questionList, 3);
    auto* bandsCaption =
        Caption(QStringLiteral("Результаты (из подходящих к сумме баллов показывается последний):"), left);
    leftLayout->addWidget(bandsCaption);
    bandList = new QListWidget(left);
    bandsCaption->setBuddy(bandList);
    bandList->setAccessibleName(QStringLiteral("Результаты"));
    for (QListWidget* list : {questionList, bandList}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
    }
    leftLayout->addWidget(bandList, 2);

    pane_ = new QStackedWidget(horizontal);
    auto* empty = new QLabel(QStringLiteral("Выберите вопрос или результат в списке слева.\n"
                                            "Новый вопрос: Ctrl+Enter, новый результат: Ctrl+Shift+Enter."),
                             pane_);
    empty->setAlignment(Qt::AlignCenter);
    pane_->addWidget(empty);

    auto* questionPage = new QWidget(pane_);
    auto* questionGrid = new QGridLayout(questionPage);
    auto* questionCaption = Caption(QStringLiteral("Текст вопроса:"), questionPage);
    questionGrid->addWidget(questionCaption, 0, 0, 1, 4);
    questionEdit = new QPlainTextEdit(questionPage);
    questionCaption->setBuddy(questionEdit);
    questionEdit->setTabChangesFocus(true);
    questionEdit->setAccessibleName(QStringLiteral("Текст вопроса"));
    questionGrid->addWidget(questionEdit, 1, 0, 1, 4);
    questionLeft = new QLabel(questionPage);
    questionGrid->addWidget(questionLeft, 2, 0, 1, 4);
    questionGrid->addWidget(Caption(QStringLiteral("Число ответов:"), questionPage), 3, 0);
    answerCountBox = new QSpinBox(questionPage);
    answerCountBox->setRange(2, 4);
    answerCountBox->setAccessibleName(QStringLiteral("Число ответов"));
    questionGrid->addWidget(answerCountBox, 3, 1, Qt::AlignLeft);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto* answerCaption = Caption(QStringLiteral("Ответ %1:").arg(n), questionPage);
        answerCaption->setObjectName(QStringLiteral("answerCaption%1").arg(n));
        questionGrid->addWidget(answerCaption, 4 + i, 0);
        answerEdits[i] = new QLineEdit(questionPage);
        answerEdits[i]->setAccessibleName(QStringLiteral("Ответ %1").arg(n));
        questionGrid->addWidget(answerEdits[i], 4 + i, 1);
        answerCaption->setBuddy(answerEdits[i]);
        auto* pointsCaption = Caption(QStringLiteral("баллы:"), questionPage);
        pointsCaption->setObjectName(QStringLiteral("pointsCaption%1").arg(n));
        questionGrid->addWidget(pointsCaption, 4 + i, 2);
        pointsBoxes[i] = new QSpinBox(questionPage);
        pointsBoxes[i]->setRange(kInt16Min, kInt16Max);
        pointsBoxes[i]->setAccessibleName(QStringLiteral("Баллы ответа %1").arg(n));
        questionGrid->addWidget(pointsBoxes[i], 4 + i, 3);
        pointsCaption->setBuddy(pointsBoxes[i]);
    }
    questionGrid->setColumnStretch(1, 1);
    questionGrid->setRowStretch(1, 1);
    questionGrid->setRowStretch(8, 1);
    pane_->addWidget(questionPage);

    auto* bandPage = new QWidget(pane_);
    auto* bandGrid = new QGridLayout(bandPage);
    bandGrid->addWidget(Caption(QStringLiteral("Сумма баллов от:"), bandPage), 0, 0);
    lowBox = new QSpinBox(bandPage);
    lowBox->setRange(kInt16Min, kInt16Max);
    lowBox->setAccessibleName(QStringLiteral("Сумма баллов от"));
    bandGrid->addWidget(lowBox, 0, 1);
    bandGrid->addWidget(Caption(QStringLiteral("до (включительно):"), bandPage), 0, 2);
    highBox = new QSpinBox(bandPage);
    highBox->setRange(kInt16Min, kInt16Max - 1);
    highBox->setAccessibleName(QStringLiteral("Сумма баллов до, включительно"));
    bandGrid->addWidget(highBox, 0, 3);
    auto* bandCaption = Caption(QStringLiteral("Текст результата:"), bandPage);
    bandGrid->addWidget(bandCaption, 1, 0, 1, 5);
    bandEdit = new QPlainTextEdit(bandPage);
    bandCaption->setBuddy(bandEdit);
    bandEdit->setTabChangesFocus(true);
    bandEdit->setAccessibleName(QStringLiteral("Текст результата"));
    bandGrid->addWidget(bandEdit, 2, 0, 1, 5);
    bandLeft = new QLabel(bandPage);
    bandGrid->addWidget(bandLeft, 3, 0, 1, 5);
    bandGrid->setColumnStretch(4, 1);
    pane_->addWidget(bandPage);

    auto* bottom = new QWidget(vertical);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(Caption(QStringLiteral("Проверка (двойной щелчок или Enter — перейти к месту):"), bottom));
    findingList = new QListWidget(bottom);
    findingList->setAccessibleName(QStringLiteral("Замечания проверки"));
    findingList->setWordWrap(true);
    bottomLayout->addWidget(findingList);
    trialLabel = new QLabel(bottom);
    trialLabel->setWordWrap(true);
    trialLabel->setTextFormat(Qt::PlainText);
    trialLabel->setText(QStringLiteral("Пробный запуск (F5) проводит тест в окнах программы, не записывая файла."));
    bottomLayout->addWidget(trialLabel);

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

    QWidget::setTabOrder(titleEdit, questionList);
    QWidget::setTabOrder(questionList, bandList);
    QWidget::setTabOrder(bandList, questionEdit);
    QWidget::setTabOrder(questionEdit, answerCountBox);
    QWidget* previous = answerCountBox;
    for (int i = 0; i < 4; ++i) {
        QWidget::setTabOrder(previous, answerEdits[i]);
        QWidget::setTabOrder(answerEdits[i], pointsBoxes[i]);
        previous = pointsBoxes[i];
    }
    QWidget::setTabOrder(previous, lowBox);
    QWidget::setTabOrder(lowBox, highBox);
    QWidget::setTabOrder(highBox, bandEdit);
    QWidget::setTabOrder(bandEdit, findingList);

    auto* keys = new HistoryKeys(this);
    QList<QWidget*> fields{titleEdit, questionEdit, bandEdit, answerCountBox, lowBox, highBox};
    for (int i = 0; i < 4; ++i) fields << answerEdits[i] << pointsBoxes[i];
    for (QWidget* field : fields) {
        field->installEventFilter(keys);
        for (QWidget* inner : field->findChildren<QWidget*>()) inner->installEventFilter(keys);
    }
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
    newAction = action(file, QStringLiteral("&Новый тест"), {Keys("Ctrl+N")}, [this] { newTest(); });
    openAction = action(file, QStringLiteral("&Открыть…"), {Keys("Ctrl+O")}, [this] {
        if (!maybeKeepChanges()) return;
        const QString path = prompts_.openPath(this);
        if (!path.isEmpty()) openFile(path);
    });
    file->addSeparator();
    saveAction = action(file, QStringLiteral("&Сохранить"), {Keys("Ctrl+S")}, [this] { save(); });
    saveAsAction = action(file, QStringLiteral("Сохранить &как…"), {Keys("Ctrl+Shift+S")}, [this] { saveAs(); });
    saveSourceAction = action(file, QStringLiteral("Сохранить как &исходный текст…"), {Keys("Ctrl+Alt+S")},
                              [this] { saveAsSource(); });
    file->addSeparator();
    quitAction = action(file, QStringLiteral("В&ыход"), {Keys("Ctrl+Q")}, [this] { close(); });

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Правка"));
    undoAction = undo_->createUndoAction(this, QStringLiteral("Отменить"));
    undoAction->setShortcuts({Keys("Ctrl+Z")});
    redoAction = undo_->createRedoAction(this, QStringLiteral("Повторить"));
    redoAction->setShortcuts({Keys("Ctrl+Shift+Z"), Keys("Ctrl+Y")});
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    editMenu->addSeparator();
    newQuestionAction = action(editMenu, QStringLiteral("Новый &вопрос"), {Keys("Ctrl+Return"), Keys("Ctrl+Enter")},
                               [this] { addQuestion(); });
    newBandAction = action(editMenu, QStringLiteral("Новый &результат"),
                           {Keys("Ctrl+Shift+Return"), Keys("Ctrl+Shift+Enter")}, [this] { addBand(); });
    duplicateAction =
        action(editMenu, QStringLiteral("&Копия выбранного"), {Keys("Ctrl+D")}, [this] { duplicateCurrent(); });
    deleteAction =
        action(editMenu, QStringLiteral("&Удалить выбранное"), {Keys("Ctrl+Del")}, [this] { deleteCurrent(); });
    upAction =
        action(editMenu, QStringLiteral("Переместить в&верх"), {Keys("Ctrl+Shift+Up")}, [this] { moveCurrent(-1); });
    downAction =
        action(editMenu, QStringLiteral("Переместить в&низ"), {Keys("Ctrl+Shift+Down")}, [this] { moveCurrent(1); });

    QMenu* go = menuBar()->addMenu(QStringLiteral("П&ерейти"));
    goTitleAction = action(go, QStringLiteral("К &названию теста"), {Keys("Ctrl+1")},
                           [this] { titleEdit->setFocus(Qt::ShortcutFocusReason); });
    goQuestionsAction = action(go, QStringLiteral("К &вопросам"), {Keys("Ctrl+2")}, [this] {
        if (!document_.questions.empty()) select({PartKind::Question, std::max(0, questionList->currentRow())});
        questionList->setFocus(Qt::ShortcutFocusReason);
    });
    goBandsAction = action(go, QStringLiteral("К &результатам"), {Keys("Ctrl+3")}, [this] {
        if (!document_.bands.empty()) select({PartKind::Band, std::max(0, bandList->currentRow())});
        bandList->setFocus(Qt::ShortcutFocusReason);
    });
    goFindingsAction = action(go, QStringLiteral("К &проверке"), {Keys("Ctrl+4")}, [this] {
        runChecksNow();
        findingList->setFocus(Qt::ShortcutFocusReason);
        if (findingList->currentRow() < 0 && findingList->count() > 0) findingList->setCurrentRow(0);
    });

    QMenu* test = menuBar()->addMenu(QStringLiteral("&Тест"));
    tryAction = action(test, QStringLiteral("&Пробный запуск"), {QKeySequence(Qt::Key_F5)}, [this] { tryTest(); });

    QToolBar* bar = addToolBar(QStringLiteral("Основные команды"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a :
         {newAction, openAction, saveAction, undoAction, redoAction, newQuestionAction, newBandAction, tryAction}) {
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
    connect(titleEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit(QStringLiteral("Название теста"), {PartKind::Title, 0}, kTitleKey,
             [&](TestDocument& d) { d.header.fields.MainText = ToUtf8(text); });
    });
    connect(questionList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) select({PartKind::Question, row});
    });
    connect(bandList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) select({PartKind::Band, row});
    });
    connect(questionList, &QListWidget::itemPressed, this, [this] {
        select({PartKind::Question, questionList->currentRow()});
    });
    connect(bandList, &QListWidget::itemPressed, this, [this] { select({PartKind::Band, bandList->currentRow()}); });
    connect(questionEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_) return;
        const std::string text = TextOfEdit(questionEdit);
        editCurrentRecord(QStringLiteral("Текст вопроса"), kQuestionKey, [&](TestRecord& r) { r.MainText = text; });
    });
    connect(answerCountBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int count) {
        if (refreshing_) return;
        editCurrentRecord(QStringLiteral("Число ответов"), kNoMerge, [&](TestRecord& r) { SetAnswerCount(r, count); });
    });
    for (int i = 0; i < 4; ++i) {
        connect(answerEdits[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            editCurrentRecord(QStringLiteral("Ответ %1").arg(i + 1), kAnswerKey + i, [&](TestRecord& r) {
                std::string* answers[] = {&r.Answer1, &r.Answer2, &r.Answer3, &r.Answer4};
                *answers[i] = ToUtf8(text);
            });
        });
        connect(pointsBoxes[i], qOverload<int>(&QSpinBox::valueChanged), this, [this, i](int points) {
            if (refreshing_) return;
            editCurrentRecord(QStringLiteral("Баллы ответа %1").arg(i + 1), kPointsKey + i, [&](TestRecord& r) {
                std::int16_t* all[] = {&r.Points1, &r.Points2, &r.Points3, &r.Points4};
                *all[i] = static_cast<std::int16_t>(points);
            });
        });
    }
    connect(lowBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int low) {
        if (refreshing_) return;
        editCurrentRecord(QStringLiteral("Нижняя граница результата"), kLowKey,
                          [&](TestRecord& r) { r.Points1 = static_cast<std::int16_t>(low); });
    });
    connect(highBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int high) {
        if (refreshing_) return;
        editCurrentRecord(QStringLiteral("Верхняя граница результата"), kHighKey,
                          [&](TestRecord& r) { r.Points2 = static_cast<std::int16_t>(high + 1); });
    });
    connect(bandEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_) return;
        const std::string text = TextOfEdit(bandEdit);
        editCurrentRecord(QStringLiteral("Текст результата"), kBandKey, [&](TestRecord& r) { SetBandText(r, text); });
    });
    // Enter activates an item; a double-click does too, on every platform's style.
    for (auto signal : {&QListWidget::itemActivated, &QListWidget::itemDoubleClicked}) {
        connect(findingList, signal, this, [this](QListWidgetItem* item) { findingActivated(findingList->row(item)); });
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

void MainWindow::editCurrentRecord(const QString& what, int typingKey, const std::function<void(TestRecord&)>& change) {
    const Part part = current_;
    edit(what, part, typingKey, [&](TestDocument& d) {
        auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
        if (part.index >= 0 && part.index < static_cast<int>(records.size())) change(records[part.index].fields);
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
    damageLabel->setVisible(!damage.isEmpty());
    damageLabel->setText(QStringLiteral("Файл повреждён и открыт только для чтения; «Сохранить как…» запишет "
                                        "в новый файл то, что удалось прочитать.\n") +
                         damage.join(QLatin1Char('\n')));
    damageLabel->setAccessibleName(damageLabel->text());
    for (QWidget* field : std::initializer_list<QWidget*>{titleEdit, questionEdit, bandEdit}) {
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->setReadOnly(readOnly);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) plain->setReadOnly(readOnly);
    }
    for (int i = 0; i < 4; ++i) {
        answerEdits[i]->setReadOnly(readOnly);
        pointsBoxes[i]->setReadOnly(readOnly);
    }
    for (QSpinBox* box : {answerCountBox, lowBox, highBox}) box->setReadOnly(readOnly);
    trialLabel->setText(QStringLiteral("Пробный запуск (F5) проводит тест в окнах программы, не записывая файла."));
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
    refreshing_ = true;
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
    fill(questionList, questions);
    fill(bandList, bands);
    refreshing_ = false;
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
    refreshing_ = true;
    questionList->setCurrentRow(part.kind == PartKind::Question ? part.index : -1);
    bandList->setCurrentRow(part.kind == PartKind::Band ? part.index : -1);
    refreshing_ = false;
    showPart(part);
    updateActions();
}

void MainWindow::showPart(const Part& part) {
    pane_->setCurrentIndex(part.kind == PartKind::Question ? kQuestionPage
                           : part.kind == PartKind::Band   ? kBandPage
                                                           : kEmptyPage);
    refreshFields();
}

void MainWindow::refreshFields() {
    refreshing_ = true;
    SetTextIfOther(titleEdit, FromUtf8(document_.header.fields.MainText));
    MarkCodePage(titleEdit, document_.header.fields.MainText);
    ShowBytesLeft(titleLeft, BytesLeft(document_.header.fields));

    if (current_.kind == PartKind::Question) {
        const TestRecord& q = document_.questions[current_.index].fields;
        if (TextOfEdit(questionEdit) != q.MainText) questionEdit->setPlainText(FileText(q.MainText));
        MarkCodePage(questionEdit, q.MainText);
        const int shown = AnswerCount(q);
        SetValueIfOther(answerCountBox, shown);
        for (int position = 1; position <= 4; ++position) {
            const int i = position - 1;
            SetTextIfOther(answerEdits[i], FromUtf8(AnswerAt(q, position)));
            MarkCodePage(answerEdits[i], AnswerAt(q, position));
            SetValueIfOther(pointsBoxes[i], PointsAt(q, position));
            const bool visible = position <= shown;
            answerEdits[i]->setVisible(visible);
            pointsBoxes[i]->setVisible(visible);
            for (const QString& name : {QStringLiteral("answerCaption%1"), QStringLiteral("pointsCaption%1")}) {
                if (auto* caption = findChild<QLabel*>(name.arg(position))) caption->setVisible(visible);
            }
        }
        ShowBytesLeft(questionLeft, BytesLeft(q));
    } else if (current_.kind == PartKind::Band) {
        const TestRecord& b = document_.bands[current_.index].fields;
        SetValueIfOther(lowBox, BandLow(b));
        SetValueIfOther(highBox, BandHigh(b));
        std::string shown = TextOfEdit(bandEdit);
        TestRecord typed = b;
        SetBandText(typed, shown);
        if (!(typed == b)) bandEdit->setPlainText(FileText(BandText(b)));
        MarkCodePage(bandEdit, ResultText(b));
        ShowBytesLeft(bandLeft, BytesLeft(b));
    }
    refreshing_ = false;
}

void MainWindow::documentChanged() {
    checkTimer_->start();
    updateTitle();
    updateActions();
}

void MainWindow::keepRecoveryCopy() {
    if (undo_->isClean()) {
        recoveryTimer_->stop();
        recovery_.remove();
    } else if (!recoveryTimer_->isActive()) {
        recoveryTimer_->start();
    }
}

namespace {

// A test is named by its file, or by its title until it has one.
QString NameOfWork(const QString& path, const std::string& title) {
    if (!path.isEmpty()) return QFileInfo(path).fileName();
    return title.empty() ? QStringLiteral("Новый тест") : FromUtf8(title);
}

}  // namespace

QString MainWindow::displayName() const { return NameOfWork(path_, document_.header.fields.MainText); }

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
    newQuestionAction->setEnabled(editable);
    newBandAction->setEnabled(editable);
    duplicateAction->setEnabled(editable && (onQuestion || onBand));
    deleteAction->setEnabled(editable && (onBand || (onQuestion && count > 1)));
    upAction->setEnabled(editable && (onQuestion || onBand) && current_.index > 0);
    downAction->setEnabled(editable && (onQuestion || onBand) && current_.index + 1 < count);
    saveAction->setEnabled(!readOnly_);
}

void MainWindow::addQuestion() {
    const int at =
        current_.kind == PartKind::Question ? current_.index + 1 : static_cast<int>(document_.questions.size());
    edit(QStringLiteral("Новый вопрос"), {PartKind::Question, at}, kNoMerge,
         [&](TestDocument& d) { d.questions.insert(d.questions.begin() + at, NewQuestion()); });
    questionEdit->setFocus(Qt::ShortcutFocusReason);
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
    bandEdit->setFocus(Qt::ShortcutFocusReason);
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
    if (!deleteAction->isEnabled()) return;
    edit(QStringLiteral("Удаление"), part, kNoMerge, [&](TestDocument& d) {
        auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
        records.erase(records.begin() + part.index);
    });
}

void MainWindow::moveCurrent(int by) {
    const Part part = current_;
    if (!(by < 0 ? upAction : downAction)->isEnabled()) return;
    edit(by < 0 ? QStringLiteral("Вверх") : QStringLiteral("Вниз"), {part.kind, part.index + by}, kNoMerge,
         [&](TestDocument& d) {
             auto& records = part.kind == PartKind::Band ? d.bands : d.questions;
             std::swap(records[part.index], records[part.index + by]);
         });
}

void MainWindow::runChecksNow() {
    checkTimer_->stop();
    checks_ = CheckDocument(document_, [this](const TestRecord& question) { return fit_.measure(question); });
    findingList->clear();
    for (const std::string& line : checks_.summary) {
        auto* item = new QListWidgetItem(FromUtf8(line), findingList);
        item->setData(Qt::UserRole, -1);
    }
    for (std::size_t i = 0; i < checks_.findings.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("⚠ ") + FromUtf8(checks_.findings[i].text), findingList);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    if (checks_.findings.empty()) new QListWidgetItem(QStringLiteral("Замечаний нет."), findingList);
}

void MainWindow::findingActivated(int row) {
    QListWidgetItem* item = findingList->item(row);
    if (!item) return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(checks_.findings.size())) return;
    const Part part = checks_.findings[static_cast<std::size_t>(index)].part;
    if (part.kind == PartKind::Title) {
        titleEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (part.kind == PartKind::Test) return;
    select(part);
    (part.kind == PartKind::Band ? bandEdit : questionEdit)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::writeRecoveryNow() {
    recoveryTimer_->stop();
    if (undo_->isClean()) return;
    const Expected<void> written = recovery_.write(currentWork());
    if (!written) {
        statusBar()->showMessage(QStringLiteral("Не удалось записать копию несохранённой работы: ") +
                                 FromUtf8(written.error()));
    }
}

bool MainWindow::offerRecovery() {
    for (const QString& orphan : recovery_.orphans()) {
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
        recovery_.adopt(orphan);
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
    recovery_.remove();
    setWork(Work{NewDocument(), {}, false, {}}, false, {}, false);
    titleEdit->setFocus(Qt::OtherFocusReason);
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
    const QString path = prompts_.savePath(this, kTestFilter, path_.isEmpty() ? QString() : suggested);
    if (path.isEmpty()) return false;
    return writeTestFile(path);
}

bool MainWindow::saveAsSource() {
    const QString suggested = path_.isEmpty() ? QString()
                                              : QFileInfo(path_).path() + QLatin1Char('/') +
                                                    QFileInfo(path_).completeBaseName() + QStringLiteral(".txt");
    const QString path = prompts_.savePath(this, kSourceFilter, suggested);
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
    trialLabel->setText(QStringLiteral("Идёт пробный запуск: ответьте на вопросы в окне теста."));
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
    trialLabel->setText(text);
    trialLabel->setAccessibleName(text);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!maybeKeepChanges()) {
        event->ignore();
        return;
    }
    recoveryTimer_->stop();
    recovery_.remove();
    if (Form3* open = ui::SingleWindow<Form3>::IfOpen()) open->close();
    if (Form4* open = ui::SingleWindow<Form4>::IfOpen()) open->close();
    event->accept();
}

}  // namespace quorvel::editor
