// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The editor's files: what it refuses to open, what it asks before writing
// over the open file, and its recovery copies.
#include "authoring/source_format.h"
#include "editor/main_window.h"
#include "editor/part_lists.h"
#include "editor/recovery.h"
#include "editor/start_up.h"
#include "engine/record_file.h"
#include "shared/utf8_path.h"
#include "tests/editor/author.h"
#include "tests/windows/window_harness.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/single_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using quorvel::editor::MainWindow;
using quorvel::editor::Prompts;
using quorvel::testing::Author;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::ReadAll;
using quorvel::testing::RowContaining;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;
namespace fs = std::filesystem;

// Puts files of many kinds on disk, drives real editor windows over them and compares what the
// editor asked, said and wrote. An Author answers the questions and keeps a list of them, and the
// recovery folder lies inside the harness's own folder. Most recovery tests have two stages: a
// copy is left with no running editor behind it, by LeaveWork or from bytes put together by hand,
// and then a new window is told to offer it. TypeTitle is public because LeaveWork, outside the
// class, makes its changes with it.
class EditorFilesTest : public QObject {
    Q_OBJECT

public:
    // Types at the end of the window's title, as the keyboard does.
    static void TypeTitle(MainWindow& window, const QString& text);

private slots:
    void initTestCase() { quorvel::ui::SetUpApplication(); }

    void whatNoTestCanBeIsRefusedWithItsReason_data();
    void whatNoTestCanBeIsRefusedWithItsReason();
    void savingOverTheOpenFileUnderAnyNameAsksWhenItChanged_data();
    void savingOverTheOpenFileUnderAnyNameAsksWhenItChanged();
    void aCopyNotRestoredIsDeletedOnlyWhenAsked_data();
    void aCopyNotRestoredIsDeletedOnlyWhenAsked();
    void aCopyIsOfferedByOneEditorAtATime_data();
    void aCopyIsOfferedByOneEditorAtATime();
    void aCopyThatCannotBeReadIsKeptAndNamed_data();
    void aCopyThatCannotBeReadIsKeptAndNamed();
    void theCopyIsTheWorkAfterEveryWrite_data();
    void theCopyIsTheWorkAfterEveryWrite();
    void aCopyWhoseLastChangesAreCutShortRestoresTheWorkBeforeThem_data();
    void aCopyWhoseLastChangesAreCutShortRestoresTheWorkBeforeThem();
    void restoredWorkAsksWhatItsFileAsks_data();
    void restoredWorkAsksWhatItsFileAsks();
    void copiesAndTheirFolderAreForTheUserAlone();
    void aRecoveryFolderThatIsNoFolderIsNamedForWhatItIs_data();
    void aRecoveryFolderThatIsNoFolderIsNamedForWhatItIs();
    void aDraftThatBreaksALimitOpensAndSavesAsASource_data();
    void aDraftThatBreaksALimitOpensAndSavesAsASource();
    void commentsAreDroppedOnlyWhenTheAuthorAgrees_data();
    void commentsAreDroppedOnlyWhenTheAuthorAgrees();
    void qtsOwnTextsAreInRussian();
    void theTrialsWindowsOpenWhollyOnTheScreen_data();
    void theTrialsWindowsOpenWhollyOnTheScreen();
};

void EditorFilesTest::TypeTitle(MainWindow& window, const QString& text) {
    QLineEdit* line = window.titleEdit_;
    line->setFocus();
    // Moves the cursor to the end without selecting, so that the text is added to the title and
    // does not replace it.
    line->end(false);
    // One key event for each character, sent straight to the line. The text travels in the event
    // itself, so Cyrillic letters need no key code.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), {});
}

namespace {

QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

// Two records, a header and one question. Another call with the same name replaces the file with
// one of the same size, whatever the title, because records have a fixed size; the tests use this
// to play another person's save.
std::string SmallTest(const WindowHarness& harness, const std::string& name, const std::string& title = "Тест") {
    return harness.dir().WriteTest(name, {Header(title, 1), Question("Вопрос", {"a", "b"}, {1, 0}, 2)});
}

// Leaves unsaved work in the recovery folder, as an editor that crashed does.
void LeaveWork(const QString& folder, const std::string& test, const QString& added) {
    Author author;
    // Held by pointer so that the window can be destroyed halfway through this function.
    auto crashing = std::make_unique<MainWindow>(author.prompts(), folder);
    // A failed check leaves just this function, and the test that called it goes on.
    QVERIFY(crashing->openFile(QString::fromStdString(test)));
    EditorFilesTest::TypeTitle(*crashing, added);
    crashing->writeRecoveryNow();
    QVERIFY(crashing->recovery().Exists());
    const QString lockPath = crashing->recovery().path() + ".lock";
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The lock has to be read while the window lives, because it is gone once the window is
    // destroyed.
    QByteArray held = lock.readAll();
    lock.close();
    crashing.reset();  // gone without closing
#ifndef _WIN32
    // A killed editor leaves its lock behind, naming a process that is gone.
    const pid_t gone = fork();
    // The child ends at once with _exit, which skips the clean-up that belongs to the parent's
    // copy of the program.
    if (gone == 0) _exit(0);
    // Waiting removes the child's entry; until then its number would still count as a process.
    waitpid(gone, nullptr, 0);
    // The process number is the lock's first line. The lines after it are kept as the editor wrote
    // them.
    held.replace(0, held.indexOf('\n'), QByteArray::number(gone));
    // NewOnly fails if the file exists, so this also checks that the destroyed window had removed
    // its lock.
    QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    lock.write(held);
    lock.close();
    QVERIFY(QFile::exists(lockPath));
#endif
}

// The copy an earlier editor left: the file's bytes themselves (the first kind
// of copies) or their digest (the second), then the work.
std::string CopyOfAnEarlierEditor(bool digest, const std::string& path, bool source, const std::string& fileBytes,
                                  const quorvel::editor::TestDocument& document) {
    // The two kinds differ in this line and in how they describe the open file; the path before
    // that and the records after it are laid out alike. The order of the writes below is the
    // format, so it must not change.
    std::string copy = digest ? "quorvel-editor recovery 2\n" : "quorvel-editor recovery 1\n";
    const auto number = [&copy](std::uint32_t n) {
        // Four bytes, the lowest first: 300 is written 2C 01 00 00.
        for (int i = 0; i < 4; ++i) copy += static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    const auto text = [&](const std::string& t) {
        // The length goes first, so a text may hold line breaks or zero bytes.
        number(static_cast<std::uint32_t>(t.size()));
        copy += t;
    };
    const auto record = [&](const quorvel::editor::DocumentRecord& r) {
        const quorvel::TestRecord& f = r.fields;
        for (const std::string* t : {&f.MainText, &f.Answer1, &f.Answer2, &f.Answer3, &f.Answer4}) text(*t);
        // Taken as unsigned 16-bit numbers before they are widened, so -1 is written FF FF 00 00
        // and not as four FF bytes.
        for (const std::int16_t n : {f.Count, f.Points1, f.Points2, f.Points3, f.Points4})
            number(static_cast<std::uint16_t>(n));
        text(r.original);
    };
    text(path);
    number(source ? 1 : 0);
    if (digest) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        // The kind of digest depends on the Qt version, as Blake2b_256 is not in Qt 5.
        const auto kind = QCryptographicHash::Blake2b_256;
#else
        const auto kind = QCryptographicHash::Sha256;
#endif
        number(static_cast<std::uint32_t>(fileBytes.size()));
        // The number of the digest's kind is stored with it, so the copy itself says how to check
        // the file.
        number(static_cast<std::uint32_t>(kind));
        text(QCryptographicHash::hash(QByteArray::fromStdString(fileBytes), kind).toStdString());
        // Says whether the source has comments to lose. A digest cannot show that, while a copy
        // with the file's bytes can.
        number(source && fileBytes.find('#') != std::string::npos ? 1 : 0);
    } else {
        text(fileBytes);
    }
    record(document.header);
    for (const auto* records : {&document.questions, &document.bands}) {
        // Questions and bands each begin with their count; the header needs none, as there is just
        // one.
        number(static_cast<std::uint32_t>(records->size()));
        for (const auto& r : *records) record(r);
    }
    return copy;
}

// Names without their folder. QDir::System adds entries that are no regular files, such as links
// to a FIFO, and the locks are left out because their names end in .lock.
QStringList Copies(const QString& folder) { return QDir(folder).entryList({"*.recovery"}, QDir::Files | QDir::System); }

// Unsaved work on «t.tst» that an editor left in the recovery folder when it crashed.
struct LeftWork {
    WindowHarness harness;  // its folder is the working folder
    // Made from the harness's folder, so it has to be declared after the harness. The
    // constructor's body runs once both exist.
    const QString folder = Path(harness.dir().path() / "recovery");
    // The title of the work left is "Тест и ещё", while the file still says "Тест".
    LeftWork() { LeaveWork(folder, SmallTest(harness, "t.tst"), " и ещё"); }
};

// An author who answers whether to restore such work and whether to delete it when not.
Author AnsweringRecovery(bool restore, bool deleteCopy) {
    // The callers take prompts() from their own object and not here, since its functions point at
    // the Author they were made from.
    Author author;
    author.restore = restore;
    author.deleteCopy = deleteCopy;
    return author;
}

#ifndef _WIN32
// The permission bits without the file's type. A failure gives 0, which matches none of the modes
// expected.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}
#endif

}  // namespace

void EditorFilesTest::whatNoTestCanBeIsRefusedWithItsReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "нет такого файла";
    QTest::newRow("a folder") << "folder"
                              << "это папка, а не файл";
#ifndef _WIN32
    // Each of these once held the editor up for good or took all memory.
    QTest::newRow("a FIFO") << "fifo"
                            << "это не обычный файл";
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "это не обычный файл";
#endif
    // The size is 256 x 1 048 576 bytes, and the limit is 32 767 x 800.
    QTest::newRow("a sparse 256 MiB test") << "sparse"
                                           << "в нём 268 435 456 байт, а файл теста не бывает больше "
                                              "26 213 600 байт (32 767 записей по 800 байт)";
    // One byte over 100 x 1024 x 1024, so it tests the limit at its very edge.
    QTest::newRow("a source over 100 MB") << "big source"
                                          << "в нём 104 857 601 байт, а исходный текст теста не "
                                             "бывает больше 104 857 600 байт";
}

void EditorFilesTest::whatNoTestCanBeIsRefusedWithItsReason() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WindowHarness harness;
    Author author;
    const fs::path path = harness.dir().path() / "t.tst";
    if (kind == "folder") fs::create_directory(path);
#ifndef _WIN32
    // Opening a FIFO to read waits until somebody writes to it, so the editor has to look at the
    // kind of file first.
    if (kind == "fifo") QCOMPARE(mkfifo(path.c_str(), 0644), 0);
    // Reading /dev/zero does not come to an end, and following the link is what shows that it is a
    // device.
    if (kind == "zero") fs::create_symlink("/dev/zero", path);
#endif
    if (kind == "sparse" || kind == "big source") {
        // A source shows itself as one in its first lines; the rest of either is a hole.
        std::string start;
        if (kind == "big source")
            for (int line = 0; line < 500; ++line) start += "# комментарий\n";
        harness.dir().Write("t.tst", start);
        // Lengthens the file without writing that many bytes.
        fs::resize_file(path, kind == "sparse" ? 256ull << 20 : 100ull * 1024 * 1024 + 1);
    }
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(!window.openFile(Path(path)));
    // The whole list is compared, so a second message or a different wording fails too.
    QCOMPARE(author.messages,
             QStringList{"Не удаётся открыть файл «" + QDir::toNativeSeparators(Path(path)) + "»: " + reason + "."});
    QVERIFY(window.filePath().isEmpty());
}

void EditorFilesTest::savingOverTheOpenFileUnderAnyNameAsksWhenItChanged_data() {
    QTest::addColumn<QString>("saveAs");  // the name saved to; empty: saved under its own name
    QTest::addColumn<QString>("onDisk");  // what another person left in the file's place
    QTest::addColumn<bool>("asked");
    QTest::newRow("unchanged") << ""
                               << "" << false;
    QTest::newRow("a newer save") << ""
                                  << "newer" << true;
    // The harness's folder is the working folder, so this names the open file in another way than
    // the full path it was opened by.
    QTest::newRow("saved as under a relative name") << "t.tst"
                                                    << "newer" << true;
#ifndef _WIN32  // the link is made only where links are the user's own everyday tool
    QTest::newRow("saved as through a link") << "link.tst"
                                             << "newer" << true;
#endif
    // The open file has changed here too, but it is not the one written to, so there is nothing to
    // ask.
    QTest::newRow("saved as another file") << "other.tst"
                                           << "newer" << false;
#ifndef _WIN32
    QTest::newRow("a FIFO in its place") << ""
                                         << "fifo" << true;
#endif
}

void EditorFilesTest::savingOverTheOpenFileUnderAnyNameAsksWhenItChanged() {
    QFETCH(QString, saveAs);
    QFETCH(QString, onDisk);
    QFETCH(bool, asked);
    WindowHarness harness;  // its folder is the working folder
    Author author;
    const std::string in = SmallTest(harness, "t.tst");
#ifndef _WIN32
    fs::create_symlink("t.tst", harness.dir().path() / "link.tst");
#endif
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    TypeTitle(window, " мой");
    // The new file has the same size as the old one, so the size alone would not give the change
    // away.
    if (onDisk == "newer") SmallTest(harness, "t.tst", "Чужой, новее");
#ifndef _WIN32
    if (onDisk == "fifo") {
        // The name has to be free first, as mkfifo does not replace a file.
        fs::remove(in);
        QCOMPARE(mkfifo(in.c_str(), 0644), 0);
    }
#endif
    author.savePath = saveAs;
    // The Author's answer to overwriting is no by default, so a question here also means that the
    // save must fail.
    QCOMPARE(saveAs.isEmpty() ? window.save() : window.saveAs(), !asked);
    QCOMPARE(author.asked.size(), asked ? 1 : 0);
    if (onDisk == "newer") {
        // The header is record 1. The other person's title has to be there still, whether the save
        // was refused or went to another file.
        QCOMPARE(quorvel::TestFile(in).ReadTestRecord(1).MainText, std::string("Чужой, новее"));
    }
}

void EditorFilesTest::aCopyNotRestoredIsDeletedOnlyWhenAsked_data() {
    QTest::addColumn<bool>("deleteCopy");
    QTest::newRow("deleted") << true;
    QTest::newRow("kept") << false;
}

void EditorFilesTest::aCopyNotRestoredIsDeletedOnlyWhenAsked() {
    QFETCH(bool, deleteCopy);
    const LeftWork work;
    const QString& folder = work.folder;
    Author author = AnsweringRecovery(false, deleteCopy);
    {
        // The inner block ends this window before the folder is looked at and the next editor is
        // started.
        MainWindow next(author.prompts(), folder);
        QVERIFY(!next.offerRecovery());
        // Two questions: whether to restore and, after the no, whether to delete.
        QCOMPARE(author.asked.size(), 2);
        QVERIFY(author.asked[1].startsWith("delete ") && author.asked[1].contains("«t.tst»"));
    }
    QCOMPARE(Copies(folder).size(), deleteCopy ? 0 : 1);
    if (deleteCopy) return;
    // The copy kept is offered again at the next start.
    Author later;
    // This Author has the default answers and so restores the work.
    MainWindow third(later.prompts(), folder);
    QVERIFY(third.offerRecovery());
    QCOMPARE(third.document().header.fields.MainText, std::string("Тест и ещё"));
}

void EditorFilesTest::aCopyIsOfferedByOneEditorAtATime_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("the first restores") << true;
    QTest::newRow("the first declines and keeps it") << false;
}

void EditorFilesTest::aCopyIsOfferedByOneEditorAtATime() {
    QFETCH(bool, restore);
    const LeftWork work;
    const QString& folder = work.folder;
    Author first = AnsweringRecovery(restore, false);
    Author second;  // restores
    MainWindow other(second.prompts(), folder);
    // Begins as true, so that the check below also fails if the question was not asked and the
    // hook did not run.
    bool otherRestored = true;
    // A second editor started while the first is asking finds nothing to offer.
    first.duringRestore = [&] { otherRestored = other.offerRecovery(); };
    MainWindow window(first.prompts(), folder);
    QCOMPARE(window.offerRecovery(), restore);
    QVERIFY(!otherRestored);
    QVERIFY(second.asked.isEmpty());
    QCOMPARE(Copies(folder).size(), 1);

    // Once the first has it, no other editor offers or removes it; once it let it go, the next may.
    Author third;
    third.restore = true;
    MainWindow next(third.prompts(), folder);
    // The first window is still open. If it restored, the copy is still its own; if it declined,
    // the copy is free although that window lives on.
    QCOMPARE(next.offerRecovery(), !restore);
    QCOMPARE(third.asked.size(), restore ? 0 : 1);
    QCOMPARE(Copies(folder).size(), 1);
    // The restoring window goes on with the very copy it took, so no second one appears beside it.
    if (restore)
        QCOMPARE(QDir::fromNativeSeparators(window.recovery().path()),
                 QDir::fromNativeSeparators(folder + "/" + Copies(folder).front()));
}

void EditorFilesTest::aCopyThatCannotBeReadIsKeptAndNamed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a copy") << "junk"
                                << "это не копия несохранённой работы редактора";
    QTest::newRow("cut short") << "short"
                               << "копия несохранённой работы оборвана";
    // Work on a test file begins with the file's bytes; the copy holds them to the last.
    QTest::newRow("a byte of the file's changed") << "file byte"
                                                  << "копия несохранённой работы повреждена";
    QTest::newRow("cut in the file's bytes") << "file cut"
                                             << "копия несохранённой работы оборвана";
    // The size is 512 x 1 048 576 bytes; like the large test file it is mostly a hole.
    QTest::newRow("larger than any") << "sparse"
                                     << "в ней 536 870 912 байт, а копия работы над самым большим "
                                        "тестом не бывает больше 209 060 756 байт";
#ifndef _WIN32
    QTest::newRow("no access") << "mode 000"
                               << "нет доступа";
    // Each of these once held the editor's start up for good or took all memory.
    QTest::newRow("a link to a FIFO") << "fifo"
                                      << "это не обычный файл";
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "это не обычный файл";
#endif
}

void EditorFilesTest::aCopyThatCannotBeReadIsKeptAndNamed() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
#ifndef _WIN32
    // Permissions do not stop root from reading, so this row would find a readable file.
    if (kind == "mode 000" && geteuid() == 0) QSKIP("root reads a file of mode 000");
#endif
    WindowHarness harness;
    const fs::path folder = harness.dir().path() / "recovery";
    fs::create_directory(folder);
    // The name has the .recovery ending of a real copy, so the file is taken for one and its
    // contents decide the outcome.
    const fs::path copy = folder / "20260101-000000-000-1.recovery";
    if (kind == "junk") harness.dir().Write("recovery/20260101-000000-000-1.recovery", "не то");
    // After the first line there should be a four-byte length, and just one byte of it is here.
    if (kind == "short")
        harness.dir().Write("recovery/20260101-000000-000-1.recovery", "quorvel-editor recovery 1\n\x05");
    if (kind.startsWith("file")) {
        // Real work is left in a folder of its own and then spoiled and written to the folder
        // under test, so just the spoiled copy is found there.
        const QString left = Path(harness.dir().path() / "left");
        const std::string test = SmallTest(harness, "t.tst");
        LeaveWork(left, test, " и ещё");
        std::string bytes = ReadAll((left + '/' + Copies(left).front()).toStdString());
        QVERIFY(bytes.starts_with("quorvel-editor recovery 3\n"));
        // The test's bytes stand in the copy as one block. Finding them puts the damage inside the
        // block, wherever it begins.
        const std::size_t file = bytes.find(ReadAll(test));
        QVERIFY(file != std::string::npos);
        // Turns over one bit and leaves every length as it was, so the damage shows only when the
        // contents are checked.
        if (kind == "file byte") bytes[file + 10] = static_cast<char>(bytes[file + 10] ^ 1);
        // Keeps the first 100 bytes of the block and drops all that follows.
        if (kind == "file cut") bytes.resize(file + 100);
        harness.dir().Write("recovery/20260101-000000-000-1.recovery", bytes);
    }
    if (kind == "sparse") {
        harness.dir().Write("recovery/20260101-000000-000-1.recovery", "");
        fs::resize_file(copy, 512ull << 20);
    }
#ifndef _WIN32
    if (kind == "mode 000") {
        harness.dir().Write("recovery/20260101-000000-000-1.recovery", "quorvel-editor recovery 1\n");
        fs::permissions(copy, fs::perms::none);
    }
    if (kind == "fifo") {
        // The FIFO lies outside the recovery folder, and the folder holds a link to it.
        QCOMPARE(mkfifo((harness.dir().path() / "pipe").c_str(), 0600), 0);
        fs::create_symlink(harness.dir().path() / "pipe", copy);
    }
    if (kind == "zero") fs::create_symlink("/dev/zero", copy);
#endif
    Author author;
    MainWindow window(author.prompts(), Path(folder));
    QVERIFY(!window.offerRecovery());
    // A copy that cannot be read is reported but not offered, so there is no question about it.
    QVERIFY(author.asked.isEmpty());
    QCOMPARE(author.messages,
             QStringList{"Не удаётся прочитать копии несохранённой работы; они оставлены на месте:\n«" +
                         QDir::toNativeSeparators(Path(copy)) + "»: " + reason + "."});
    // Looks at the link and not at what it leads to, as the link is what has to stay.
    QVERIFY(fs::exists(fs::symlink_status(copy)));
}

void EditorFilesTest::theCopyIsTheWorkAfterEveryWrite_data() {
    // What the author does; "write": the copy is written. "other" and "gone":
    // another program writes other bytes over the file or deletes it.
    QTest::addColumn<QStringList>("steps");
    // Two changes before the last write check that one write can carry more than one change.
    QTest::newRow("typing") << QStringList{"type", "write", "type", "write", "type", "type", "write"};
    QTest::newRow("the file written over before the first write")
        << QStringList{"type", "other", "write", "type", "write"};
    QTest::newRow("the file deleted before the first write") << QStringList{"type", "gone", "write", "type", "write"};
    QTest::newRow("the file written over after it") << QStringList{"type", "write", "other", "type", "write"};
    QTest::newRow("questions added and deleted")
        << QStringList{"type", "write", "add", "write", "delete", "delete", "write", "add", "add", "write"};
    QTest::newRow("undone and redone") << QStringList{"type",  "add",  "write", "undo", "write", "redo",
                                                      "write", "undo", "undo",  "type", "write"};
    QTest::newRow("moved and duplicated") << QStringList{"type", "write", "up", "duplicate", "write", "down", "write"};
    QStringList manyChanges{"type", "write"};
    // Forty questions are added between two writes, so the changes take more room than the work
    // had before them.
    for (int i = 0; i < 40; ++i) manyChanges << "add";
    QTest::newRow("more changes than the work") << (manyChanges + QStringList{"write", "type", "write"});
}

void EditorFilesTest::theCopyIsTheWorkAfterEveryWrite() {
    QFETCH(QStringList, steps);
    WindowHarness harness;
    Author author;
    // Five records: a header, three questions and a band. The file that replaces it has five as
    // well.
    const std::string in =
        harness.dir().WriteTest("t.tst",
                                {Header("Тест", 3), Question("Первый", {"a", "b"}, {1, 0}, 2),
                                 Question("Второй", {"c", "d"}, {0, 1}, 2), Question("Третий", {"e", "f"}, {1, 1}, 2),
                                 quorvel::testing::Band(0, 2, "итог")});
    const std::size_t size = ReadAll(in).size();
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // Positions count from 0, so this is the middle question, which can be moved both up and down.
    window.select({quorvel::editor::PartKind::Question, 1});
    int typed = 0;
    bool written = false;
    bool fileAsRead = true;
    for (const QString& step : steps) {
        // The counter makes each typed text different, so a copy that is one change behind does
        // not pass for the latest.
        if (step == "type") TypeTitle(window, QString(" %1").arg(++typed));
        if (step == "other") {
            // One question and three bands with the header make five records again, so the size
            // stays the same and is checked below.
            harness.dir().WriteTest("t.tst",
                                    {Header("Чужой", 1), Question("Вопрос", {"x", "y"}, {0, 1}, 2),
                                     quorvel::testing::Band(0, 1, "мало"), quorvel::testing::Band(1, 2, "много"),
                                     quorvel::testing::Band(0, 2, "конец")});
            QCOMPARE(ReadAll(in).size(), size);
        }
        if (step == "gone") QVERIFY(fs::remove(quorvel::PathFromUtf8(in)));
        // Turns false if the file is replaced or deleted before the first write. What happens to
        // it after that does not count, as the copy already has its kind.
        fileAsRead = fileAsRead && (written || (step != "other" && step != "gone"));
        if (step == "add") window.addQuestion();
        if (step == "delete") window.deleteCurrent();
        if (step == "up") window.moveCurrent(-1);
        if (step == "down") window.moveCurrent(1);
        if (step == "duplicate") window.duplicateCurrent();
        if (step == "undo") window.undo_->undo();
        if (step == "redo") window.undo_->redo();
        // The checks below belong to a write; other steps just change the work or the file.
        if (step != "write") continue;
        window.writeRecoveryNow();
        if (!written) {
            // The first write copies the file while it is the one read, and puts the work together when not.
            const std::string kind = ReadAll(window.recovery().path().toStdString()).substr(0, 26);
            // The first line is 26 characters with its line break. Kind 3 holds the file's bytes;
            // kind 2 identifies the file by its size and digest, for when those bytes can no
            // longer be read from disk.
            QCOMPARE(kind, fileAsRead ? "quorvel-editor recovery 3\n" : "quorvel-editor recovery 2\n");
            written = true;
        }
        const auto restored = quorvel::editor::ReadRecoveryFile(window.recovery().path());
        QVERIFY2(restored.has_value(), restored ? "" : restored.error().c_str());
        // The whole document is compared after each write, so an error in any of the appended
        // changes shows at the write that made it.
        QVERIFY(restored->document == window.document());
        // The path is kept even when the file has been replaced or deleted.
        QCOMPARE(restored->path, in);
    }
}

void EditorFilesTest::aCopyWhoseLastChangesAreCutShortRestoresTheWorkBeforeThem_data() {
    QTest::addColumn<QString>("cut");  // what became of the last changes appended
    QTest::addColumn<QString>("title");
    QTest::newRow("whole") << "none"
                           << "Тест 1 2 3";
    QTest::newRow("cut in their size") << "size"
                                       << "Тест 1 2";
    QTest::newRow("cut in their records") << "records"
                                          << "Тест 1 2";
    QTest::newRow("cut in their digest") << "digest"
                                         << "Тест 1 2";
    QTest::newRow("a byte changed") << "byte"
                                    << "Тест 1 2";
    // The last changes are whole here but follow broken ones, so they must not be applied either.
    QTest::newRow("the first changes cut, the last whole") << "first"
                                                           << "Тест 1";
}

void EditorFilesTest::aCopyWhoseLastChangesAreCutShortRestoresTheWorkBeforeThem() {
    QFETCH(QString, cut);
    QFETCH(QString, title);
    WindowHarness harness;
    Author author;
    // Enough work that three changes of the title take less than it.
    const std::string in =
        harness.dir().WriteTest("t.tst", {Header("Тест", 1), Question(std::string(300, 'q'), {"a", "b"}, {1, 0}, 2)});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // The tests cut the copy at these places: sizes[1] is where the third write begins and
    // sizes[2] is where it ends.
    std::vector<std::size_t> sizes;  // of the copy after each write
    for (const char* typed : {" 1", " 2", " 3"}) {
        TypeTitle(window, typed);
        window.writeRecoveryNow();
        sizes.push_back(ReadAll(window.recovery().path().toStdString()).size());
    }
    std::string copy = ReadAll(window.recovery().path().toStdString());
    // The first write is the whole work; the others append to it.
    QVERIFY(sizes[1] - sizes[0] < sizes[0] && sizes[2] - sizes[1] < sizes[0]);
    QCOMPARE(copy.size(), sizes[2]);
    // Leaves two bytes of what the third write appended, so even its size is not complete.
    if (cut == "size") copy.resize(sizes[1] + 2);
    if (cut == "records") copy.resize(sizes[1] + 12);
    // Lacks just the last byte, so nearly the whole of the third write is there and must still be
    // ignored.
    if (cut == "digest") copy.resize(sizes[2] - 1);
    // The length stays right and one bit differs, 40 bytes before the end, so this is damage and
    // not a cut.
    if (cut == "byte") copy[sizes[2] - 40] = static_cast<char>(copy[sizes[2] - 40] ^ 1);
    // Takes out the last byte of the second write. The third follows with its own bytes whole but
    // one place too early.
    if (cut == "first") copy.erase(sizes[1] - 1, 1);
    fs::create_directory(harness.dir().path() / "left");
    // Goes to a folder of its own without a lock, because the first window is still open and holds
    // its own copy.
    harness.dir().Write("left/20260101-000000-000-1.recovery", copy);

    Author next;
    MainWindow restored(next.prompts(), Path(harness.dir().path() / "left"));
    QVERIFY(restored.offerRecovery());
    // Work that lost its last changes is restored without a message, unlike a copy that cannot be
    // read at all.
    QVERIFY(next.messages.isEmpty());
    QCOMPARE(QString::fromStdString(restored.document().header.fields.MainText), title);
}

void EditorFilesTest::restoredWorkAsksWhatItsFileAsks_data() {
    // Left by this editor, or by an earlier one whose copies hold the file's bytes or their digest.
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("source");   // a source with a comment line rather than a test file
    QTest::addColumn<bool>("changed");  // another person changed the file since, keeping its size
    // Three kinds of copy, two kinds of file and changed or not make 12 rows.
    for (const char* copy : {"new", "bytes", "digest"}) {
        for (const bool source : {false, true}) {
            for (const bool changed : {false, true}) {
                QTest::addRow("%s copy, %s, %s", copy, source ? "source" : "test file",
                              changed ? "changed" : "unchanged")
                    << QString(copy) << source << changed;
            }
        }
    }
}

void EditorFilesTest::restoredWorkAsksWhatItsFileAsks() {
    QFETCH(QString, copy);
    QFETCH(bool, source);
    QFETCH(bool, changed);
    WindowHarness harness;
    const QString folder = Path(harness.dir().path() / "recovery");
    // The comment line is there so that saving the source has something to lose and must ask.
    const std::string sourceText = "# для 5 класса\nТест: Тест\nВопрос: В\n(1) да\n(0) нет\n";
    const std::string in = source ? harness.dir().Write("t.txt", sourceText) : SmallTest(harness, "t.tst");
    const std::string before = ReadAll(in);
    if (copy != "new") {
        Author author;
        // This window supplies the document for the copy written by hand. It is gone at the end of
        // the block, before the copy is offered.
        MainWindow old(author.prompts(), folder);
        QVERIFY(old.openFile(QString::fromStdString(in)));
        TypeTitle(old, " и ещё");
        fs::create_directory(harness.dir().path() / "recovery");
        harness.dir().Write("recovery/20260101-000000-000-1.recovery",
                            CopyOfAnEarlierEditor(copy == "digest", in, source, before, old.document()));
    } else {
        LeaveWork(folder, in, " и ещё");
    }
    if (changed) {
        if (source) {
            // One letter of the question differs, and both letters take two bytes in UTF-8, so the
            // length is the same.
            harness.dir().Write("t.txt", "# для 5 класса\nТест: Тест\nВопрос: Г\n(1) да\n(0) нет\n");
        } else {
            SmallTest(harness, "t.tst", "Чужой");
        }
        // Makes sure that the size cannot tell the files apart, so the question has to come from
        // the contents the copy remembers.
        QCOMPARE(ReadAll(in).size(), before.size());
        QVERIFY(ReadAll(in) != before);
    }
    // Read after the other person's change, as this is what a refused save must leave.
    const std::string onDisk = ReadAll(in);

    Author author;
    MainWindow window(author.prompts(), folder);
    QVERIFY(window.offerRecovery());
    QCOMPARE(window.document().header.fields.MainText, std::string("Тест и ещё"));
    // Drops the question about restoring, so that just the questions of the save are left to
    // compare.
    author.asked.clear();
    // The Author agrees to drop comments but not to overwrite, so a changed file alone makes the
    // save fail.
    QCOMPARE(window.save(), !changed);
    QStringList asked;
    // The order matters to the comparison: the comments are asked about before the overwriting.
    if (source) asked << "drop comments " + QString::fromStdString(in);
    if (changed) asked << "overwrite " + QString::fromStdString(in);
    QCOMPARE(author.asked, asked);
    // Equal bytes are expected exactly when the save was refused, so a save that wrote nothing
    // fails here too.
    QCOMPARE(ReadAll(in) == onDisk, changed);
}

void EditorFilesTest::copiesAndTheirFolderAreForTheUserAlone() {
#ifdef _WIN32
    QSKIP("Windows keeps a user's data folder apart by itself");
#else
    WindowHarness harness;
    // With this mask new folders would get 0755 and new files 0644 at most, open to others for
    // reading, so the narrower modes below must be the editor's doing.
    const mode_t previous = umask(022);
    // Neither "data" nor the folder inside it exists yet, so the editor has to make both.
    const QString folder = Path(harness.dir().path() / "data" / "recovery");
    LeaveWork(folder, SmallTest(harness, "t.tst"), " и ещё");
    // Put back before the checks, since a failed one leaves the test at once.
    umask(previous);
    QCOMPARE(Copies(folder).size(), 1);
    QCOMPARE(ModeOf(folder), mode_t(0700));
    QCOMPARE(ModeOf(folder + "/" + Copies(folder).front()), mode_t(0600));
#endif
}

void EditorFilesTest::aRecoveryFolderThatIsNoFolderIsNamedForWhatItIs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << "file"
                            << "это файл, а не папка";
#ifndef _WIN32
    QTest::newRow("a FIFO") << "fifo"
                            << "это не папка, а особый файл (канал, устройство или сокет)";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "это ссылка на то, чего нет";
#endif
}

void EditorFilesTest::aRecoveryFolderThatIsNoFolderIsNamedForWhatItIs() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WindowHarness harness;
    const fs::path folder = harness.dir().path() / "recovery";
    if (kind == "file") harness.dir().Write("recovery", "");
#ifndef _WIN32
    if (kind == "fifo") QCOMPARE(mkfifo(folder.c_str(), 0600), 0);
    if (kind == "dangling") fs::create_symlink(harness.dir().path() / "nowhere", folder);
#endif
    Author author;
    MainWindow window(author.prompts(), Path(folder));
    // No file is opened: the text typed into a new test is enough to make work worth a copy.
    TypeTitle(window, "Новое");
    window.writeRecoveryNow();
    // The failure shows in the status bar, and the text names both the folder and what stands in
    // its place.
    QCOMPARE(window.statusBar()->currentMessage(), "Не удалось записать копию несохранённой работы: папка копий «" +
                                                       QDir::toNativeSeparators(Path(folder)) + "»: " + reason);
}

void EditorFilesTest::aDraftThatBreaksALimitOpensAndSavesAsASource_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("finding");
    QTest::newRow("a character Windows-1251 lacks") << "Верно ли, что 2 ✓ 2?"
                                                    << "символ «✓»";
    // The letter is U+044F, one byte in Windows-1251, so 800 of them pass the limit of 780 by
    // themselves.
    QTest::newRow("texts over 780 bytes") << QString(800, QChar(0x044F)) << "помещается в запись файла теста";
}

void EditorFilesTest::aDraftThatBreaksALimitOpensAndSavesAsASource() {
    QFETCH(QString, question);
    QFETCH(QString, finding);
    WindowHarness harness;
    Author author;
    const std::string text =
        "Тест: Черновик\nВопрос: " + question.toStdString() + "\n(1) да\n(0) нет\nРезультат 0..1: итог\n";
    // Makes sure that the text really breaks a limit: the strict parser refuses it, while the
    // draft parser used below accepts it.
    QVERIFY(!quorvel::ParseTestSource(text));
    const std::string in = harness.dir().Write("draft.txt", text);
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    QVERIFY(author.messages.isEmpty());
    QCOMPARE(window.document().questions.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(window.document().questions[0].fields.MainText), question);
    // Runs the checks at once, so the test need not wait for the editor to start them itself.
    window.runChecksNow();
    QVERIFY(window.statusBar()->currentMessage().contains("не соберётся"));
    QVERIFY(RowContaining(window.findingList_, finding) >= 0);

    TypeTitle(window, " 2");
    // The save has to succeed although the test cannot be built; the message that follows is a
    // warning and not a refusal.
    QVERIFY(window.save());
    QCOMPARE(author.messages.size(), 1);
    QVERIFY(author.messages[0].startsWith("Исходный текст сохранён, но тест из него не соберётся"));
    QVERIFY(author.messages[0].contains(finding));
    const auto saved = quorvel::ParseTestSourceDraft(ReadAll(in));
    QVERIFY(saved.has_value());
    QCOMPARE(saved->source.title, std::string("Черновик 2"));
    QCOMPARE(QString::fromStdString(saved->source.questions.at(0).text), question);
    // The saved draft still breaks its limit, so nothing was shortened or replaced to make it fit.
    QVERIFY(!saved->limits.empty());

    // As a test file it is refused, with the way out.
    author.savePath = Path(harness.dir().path() / "draft.tst");
    QVERIFY(!window.saveAs());
    // The refusal names the keys for saving as a source, the form that can hold this draft.
    QVERIFY(author.messages.back().contains("Ctrl+Alt+S"));
    QVERIFY(!fs::exists(harness.dir().path() / "draft.tst"));
}

void EditorFilesTest::commentsAreDroppedOnlyWhenTheAuthorAgrees_data() {
    QTest::addColumn<bool>("agrees");
    QTest::newRow("agrees") << true;
    QTest::newRow("declines") << false;
}

void EditorFilesTest::commentsAreDroppedOnlyWhenTheAuthorAgrees() {
    QFETCH(bool, agrees);
    WindowHarness harness;
    Author author;
    author.dropComments = agrees;
    const std::string text = "# для 5 класса\nТест: Т\nВопрос: В\n(1) да\n(0) нет\n";
    const std::string in = harness.dir().Write("t.txt", text);
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    TypeTitle(window, " 2");
    // The result follows the answer: a no must stop the save and not write the file with its
    // comments lost.
    QCOMPARE(window.save(), agrees);
    QCOMPARE(author.asked, QStringList{"drop comments " + QString::fromStdString(in)});
    // After a no the file has to be the same to the byte.
    QCOMPARE(ReadAll(in) == text, !agrees);
    if (!agrees) return;
    QVERIFY(quorvel::ParseTestSource(ReadAll(in)).has_value());
    TypeTitle(window, "3");
    QVERIFY(window.save());  // nothing left to lose
    QCOMPARE(author.asked.size(), 1);
}

void EditorFilesTest::qtsOwnTextsAreInRussian() {
    // The translation comes with Qt and not with the editor, so a machine without it skips the
    // test.
    if (!quorvel::editor::LoadQtTranslations()) QSKIP("Qt's Russian translation is not installed");
    // Where there is no translation, translate() returns the text it was given, and the comparison
    // would show the English word.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("&Имя файла:"));
}

void EditorFilesTest::theTrialsWindowsOpenWhollyOnTheScreen_data() {
    QTest::addColumn<QPoint>("corner");  // where the editor's window is, in hundredths of the screen
    QTest::addColumn<bool>("centred");   // over the editor's window, which has room all round
    QTest::newRow("in the middle") << QPoint(10, 10) << true;
    QTest::newRow("mostly past the bottom right") << QPoint(90, 90) << false;
    QTest::newRow("mostly past the top left") << QPoint(-80, -80) << false;
}

void EditorFilesTest::theTrialsWindowsOpenWhollyOnTheScreen() {
    QFETCH(QPoint, corner);
    QFETCH(bool, centred);
    WindowHarness harness;
    Author author;
    const std::string in = harness.dir().WriteTest("t.tst", {Header("Т", 1), Question("Q", {"a", "b"}, {1, 0}, 2),
                                                             quorvel::testing::Band(0, 2, "итог")});
    MainWindow window(author.prompts(), Path(harness.dir().path() / "recovery"));
    QVERIFY(window.openFile(QString::fromStdString(in)));
    // The part of the screen free of task bars and the like, so a window under one of those does
    // not count as wholly visible.
    const QRect room = window.screen()->availableGeometry();
    window.resize(room.width() * 8 / 10, room.height() * 8 / 10);
    // On a screen 1000 wide that begins at 0, 10 puts the left edge at 100 and leaves 100 free
    // beyond the window's width of 800; 90 puts it at 900, with most of the window off the screen.
    window.move(room.left() + room.width() * corner.x() / 100, room.top() + room.height() * corner.y() / 100);
    window.show();
    window.tryTest();
    Form3* question = SingleWindow<Form3>::IfOpen();
    QVERIFY(question);
    // The frame takes in the title bar and borders, which must be on the screen too for the window
    // to be moved.
    QVERIFY2(room.contains(question->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                      .arg(question->frameGeometry().left())
                                                                      .arg(question->frameGeometry().top())
                                                                      .arg(question->frameGeometry().width())
                                                                      .arg(question->frameGeometry().height())));
    // Compared only in the middle position, because near an edge staying on the screen has to win
    // over being centred.
    if (centred) QCOMPARE(question->frameGeometry().center(), window.frameGeometry().center());
    question->Option1->setChecked(true);
    // The test has a single question, so answering it leads on to the results.
    QTest::mouseClick(question->Command1, Qt::LeftButton);
    // Removes the closed windows before the results window is looked up.
    WindowHarness::DeleteClosedWindows();
    Form4* results = SingleWindow<Form4>::IfOpen();
    QVERIFY(results);
    QVERIFY(room.contains(results->frameGeometry()));
    results->close();
}

QTEST_MAIN(EditorFilesTest)
#include "editor_files_test.moc"
