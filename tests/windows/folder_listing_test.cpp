// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The chooser's listing of the file system, without its windows.
#include "windows/folder_listing.h"

#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include "tests/windows/deep_folder.h"
#endif

namespace fs = std::filesystem;
using quorvel::ui::ListedFile;
using quorvel::ui::ListedFolder;

namespace {

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A folder of its own for each case, removed afterwards.
class Folder {
public:
    // `path_` is computed from `dir_`, so `dir_` has to stay declared before it.
    Folder() : path_(QString::fromStdString(quorvel::Utf8FromPath(dir_.path()))) {}

    // The path as text, read as UTF-8. Bytes that are not UTF-8 do not survive that, so cases
    // about such names start from bytes() instead.
    const QString& path() const { return path_; }
    // The folder as the file system has it.
    std::string bytes() const { return quorvel::Utf8FromPath(dir_.path()); }
    const fs::path& where() const { return dir_.path(); }
    fs::path at(const std::string& name) const { return dir_.path() / quorvel::PathFromUtf8(name); }
    void file(const std::string& name) const { dir_.Write(name, "x"); }
    // Makes one level only, so a folder has to be made before those inside it: "name" before
    // "name/in".
    void folder(const std::string& name) const { fs::create_directory(at(name)); }
    // A link named `name` to `target`, a name in this folder that may not exist.
    void link(const std::string& name, const std::string& target) const {
        // The target comes first in this call. It is stored as a relative name, which the system
        // resolves from the link's own folder, so "a.tst" means the file beside the link.
        fs::create_symlink(quorvel::PathFromUtf8(target), at(name));
    }

private:
    quorvel::testing::TempDir dir_;
    QString path_;
};

// Takes listed files and listed folders alike and keeps their order, so comparing the result
// checks the sorting as well as the names.
template <typename Entry>
QStringList Names(const std::vector<Entry>& entries) {
    QStringList names;
    for (const Entry& entry : entries) names << entry.name;
    return names;
}

void Make(const Folder& folder, const QStringList& files, const QStringList& folders, const QStringList& links) {
    for (const QString& name : folders) folder.folder(Utf8(name));
    for (const QString& name : files) folder.file(Utf8(name));
    // "linked.tst>a.tst" is split at the mark: the first section, "linked.tst", is the link's
    // name, and the rest, "a.tst", is what it leads to.
    for (const QString& link : links) folder.link(Utf8(link.section('>', 0, 0)), Utf8(link.section('>', 1)));
}

}  // namespace

class FolderListingTest : public QObject {
    Q_OBJECT

private slots:
    void listsWhatTheChooserShows_data();
    void listsWhatTheChooserShows();
    void givesEachEntryItsWholePath_data();
    void givesEachEntryItsWholePath();
    void aFolderLiesOnADriveOnlyBelowItsRoot_data();
    void aFolderLiesOnADriveOnlyBelowItsRoot();
    void aFolderNameThatIsNotUtf8KeepsItsBytes_data();
    void aFolderNameThatIsNotUtf8KeepsItsBytes();
    void aFolderPathLongerThanTheSystemTakesIsListed_data();
    void aFolderPathLongerThanTheSystemTakesIsListed();
};

void FolderListingTest::listsWhatTheChooserShows_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links");  // "name>target"
    QTest::addColumn<QStringList>("tests");
    QTest::addColumn<QStringList>("subfolders");
    // ".tst" ends like a test but begins with a dot, so it counts as hidden.
    QTest::newRow("hidden entries left out")
        << QStringList{".hidden.tst", "a.tst", ".tst"} << QStringList{".git", "src"} << QStringList{}
        << QStringList{"a.tst"} << QStringList{"src"};
#ifndef _WIN32
    // These names can stand side by side only where the file system tells case apart. Names alike
    // but for case have the capital first: "A.tst" before "a.TST", whatever order they were made
    // in.
    QTest::newRow("names alike but for case in a fixed order")
        << QStringList{"b.tst", "B.tst", "a.TST", "A.tst"} << QStringList{"x", "X"} << QStringList{}
        << QStringList{"A.tst", "a.TST", "B.tst", "b.tst"} << QStringList{"X", "x"};
    // The target decides, not the name: "folder.tst" leads to a folder and is listed as one, while
    // "dangling.tst" leads nowhere and is in neither list.
    QTest::newRow("links count as what they lead to")
        << QStringList{"a.tst"} << QStringList{"src"}
        << QStringList{"linked.tst>a.tst", "dangling.tst>gone.tst", "shortcut>src", "folder.tst>src"}
        << QStringList{"a.tst", "linked.tst"} << QStringList{"folder.tst", "shortcut", "src"};
#endif
}

void FolderListingTest::listsWhatTheChooserShows() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QStringList, tests);
    QFETCH(QStringList, subfolders);
    const Folder folder;
    Make(folder, files, folders, links);

    QCOMPARE(Names(quorvel::ui::TestFilesOf(folder.path())), tests);
    QCOMPARE(Names(quorvel::ui::SubfoldersOf(folder.path())), subfolders);
}

void FolderListingTest::givesEachEntryItsWholePath_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("Latin") << QByteArray("a.tst") << QString("sub");
    QTest::newRow("Cyrillic") << QByteArray("Тест.tst") << QString("Папка");
#ifndef _WIN32
    // "été" in Latin-1, not UTF-8: the path keeps the file system's bytes.
    QTest::newRow("a file name that is not UTF-8") << QByteArray("\xE9t\xE9.tst") << QString("sub");
#endif
}

void FolderListingTest::givesEachEntryItsWholePath() {
    QFETCH(QByteArray, file);
    QFETCH(QString, subfolder);
    const Folder folder;
    folder.file(file.toStdString());
    folder.folder(Utf8(subfolder));

    const std::vector<ListedFile> files = quorvel::ui::TestFilesOf(folder.path());
    QCOMPARE(files.size(), size_t{1});
    // The expected path is put together from bytes, never by decoding the file's name, so a name
    // that is not UTF-8 has to come back unchanged.
    QCOMPARE(files[0].path, Utf8(QDir::toNativeSeparators(folder.path() + "/")) + file.toStdString());
    // The path must also open the file when it is turned back into a file system path.
    QVERIFY(fs::is_regular_file(quorvel::PathFromUtf8(files[0].path)));

    const std::vector<ListedFolder> folders = quorvel::ui::SubfoldersOf(folder.path());
    QCOMPARE(folders.size(), size_t{1});
    QCOMPARE(folders[0].name, subfolder);
    // A folder's text path has forward slashes on every platform, unlike a file's path above,
    // which has the system's own separators.
    QCOMPARE(folders[0].path, QDir::fromNativeSeparators(folder.path()) + "/" + subfolder);
}

void FolderListingTest::aFolderLiesOnADriveOnlyBelowItsRoot_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("onDrive");
    QTest::newRow("the root holds every folder") << "/"
                                                 << "/home/user" << true;
    QTest::newRow("the drive's own root") << "/mnt/usb"
                                          << "/mnt/usb" << true;
    QTest::newRow("a folder on the drive") << "/mnt/usb"
                                           << "/mnt/usb/tests" << true;
    // The separator is already part of the root here, so looking for another one after it would
    // wrongly turn the folder away.
    QTest::newRow("a root that ends in its separator") << "/mnt/usb/"
                                                       << "/mnt/usb/tests" << true;
    // As plain text "/mnt/usb" begins "/mnt/usb2/tests", but the next character is "2" and not a
    // separator, so a bare prefix comparison would give the wrong answer.
    QTest::newRow("a name that only begins alike") << "/mnt/usb"
                                                   << "/mnt/usb2/tests" << false;
    // The relation goes one way: the drive lies in "/mnt", but "/mnt" does not lie on the drive.
    QTest::newRow("the folder above the drive") << "/mnt/usb"
                                                << "/mnt" << false;
#ifdef _WIN32
    QTest::newRow("a drive letter in either case") << "C:/"
                                                   << "c:/Tests" << true;
#else
    QTest::newRow("names differ in case") << "/mnt/usb"
                                          << "/mnt/USB/tests" << false;
#endif
}

void FolderListingTest::aFolderLiesOnADriveOnlyBelowItsRoot() {
    QFETCH(QString, root);
    QFETCH(QString, folder);
    QFETCH(bool, onDrive);
    QCOMPARE(quorvel::ui::OnDrive(root, folder), onDrive);
}

namespace {

// A name as the lists show it: the bytes of the file system decoded, which on
// Windows are already UTF-8 in the program's path text.
QString ShownAs(const QByteArray& name) {
#ifdef _WIN32
    return QString::fromUtf8(name);
#else
    // The lists are expected to show a name just as Qt decodes file names. For bytes that are no
    // text this cannot be turned back, which is why the entries carry the file system's path as
    // well.
    return QFile::decodeName(name);
#endif
}

}  // namespace

void FolderListingTest::aFolderNameThatIsNotUtf8KeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("UTF-8") << QByteArray("Папка");
#ifndef _WIN32
    // Neither 0xFF nor 0xFE can occur anywhere in UTF-8.
    QTest::newRow("bytes that are no text") << QByteArray("\xFF\xFE");
    // 0xE9 would open a sequence of three bytes in UTF-8, but the "t" after it is no continuation
    // byte.
    QTest::newRow("Latin-1") << QByteArray("\xE9t\xE9");
#endif
}

void FolderListingTest::aFolderNameThatIsNotUtf8KeepsItsBytes() {
    QFETCH(QByteArray, name);
    const Folder folder;
    folder.folder(name.toStdString());
    folder.folder(name.toStdString() + "/in");
    folder.file(name.toStdString() + "/t.tst");
    // The path expected throughout, in the file system's own bytes. Each function below has to
    // give it back or accept it without passing it through decoded text.
    const std::string odd = quorvel::testing::PathBelow(folder.bytes(), name.toStdString());

    const std::vector<ListedFolder> folders = quorvel::ui::SubfoldersOf(folder.bytes());
    QCOMPARE(folders.size(), size_t{1});
    QCOMPARE(folders[0].fileSystemPath, odd);
    QCOMPARE(folders[0].name, ShownAs(name));
    QCOMPARE(quorvel::ui::ShownName(odd), ShownAs(name));
    // An empty optional means there is nothing against reading the folder.
    QCOMPARE(quorvel::ui::WhyUnreadable(odd), std::optional<QString>());

    // Listing through the path just checked shows that it really leads into the folder, and that
    // the entries below it keep the odd bytes in their own paths.
    const std::vector<ListedFile> files = quorvel::ui::TestFilesOf(odd);
    QCOMPARE(files.size(), size_t{1});
    QCOMPARE(files[0].path, quorvel::testing::PathBelow(odd, "t.tst"));
    const std::vector<ListedFolder> inner = quorvel::ui::SubfoldersOf(odd);
    QCOMPARE(inner.size(), size_t{1});
    QCOMPARE(inner[0].fileSystemPath, quorvel::testing::PathBelow(odd, "in"));

    // The chain up from a folder below it passes through it as it is named.
    const std::vector<std::string> chain = quorvel::ui::FoldersFromRoot(quorvel::testing::PathBelow(odd, "in"));
    // Searched for and not looked up by position, because how deep the temporary folder lies
    // differs between machines.
    QVERIFY(std::find(chain.begin(), chain.end(), odd) != chain.end());
    QCOMPARE(quorvel::ui::CleanFolder(quorvel::testing::PathBelow(quorvel::testing::PathBelow(odd, "in"), "..")), odd);
}

void FolderListingTest::aFolderPathLongerThanTheSystemTakesIsListed_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("longerThanTheSystemTakes");
    QTest::newRow("a few levels") << 3 << false;
    // Each level adds "/dddd", 5 characters, so 1100 levels come to 5500, past the 4096 of
    // PATH_MAX on Linux; 3 levels add only 15.
    QTest::newRow("1100 levels") << 1100 << true;
}

void FolderListingTest::aFolderPathLongerThanTheSystemTakesIsListed() {
#ifdef _WIN32
    QSKIP("the folders are made with the calls of Linux");
#else
    QFETCH(int, depth);
    QFETCH(bool, longerThanTheSystemTakes);
    const Folder folder;
    // The deepest folder is the working folder while the function runs, so short relative names
    // reach it where its whole path would be refused. Being declared after `folder`, this is
    // removed first, a level at a time.
    const quorvel::testing::DeepFolder deep(folder.where(), depth, "dddd", [] {
        fs::create_directory("inner");
        std::ofstream("a.tst") << "x";
    });
    // PATH_MAX counts the closing null character too, so a path of exactly that many characters is
    // already too long.
    QCOMPARE(deep.path().size() >= PATH_MAX, longerThanTheSystemTakes);

    QCOMPARE(quorvel::ui::WhyUnreadable(deep.path()), std::optional<QString>());
    const std::vector<ListedFolder> folders = quorvel::ui::SubfoldersOf(deep.path());
    QCOMPARE(Names(folders), QStringList{"inner"});
    QCOMPARE(folders[0].fileSystemPath, deep.path() + "/inner");
    const std::vector<ListedFile> files = quorvel::ui::TestFilesOf(deep.path());
    QCOMPARE(Names(files), QStringList{"a.tst"});
    QCOMPARE(files[0].path, deep.path() + "/a.tst");
    // The reasons have to stay exact at this depth: a missing folder and a file in a folder's
    // place are told apart, and neither is reported as a path that is too long.
    QCOMPARE(quorvel::ui::WhyUnreadable(deep.path() + "/gone"), std::optional<QString>("нет такой папки"));
    QCOMPARE(quorvel::ui::WhyUnreadable(deep.path() + "/a.tst"), std::optional<QString>("это не папка"));

    // From the root down, each folder in the one before.
    const std::vector<std::string> chain = quorvel::ui::FoldersFromRoot(deep.path());
    QCOMPARE(chain.front(), std::string("/"));
    QCOMPARE(chain.back(), deep.path());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // parent_path() works on the text alone and asks the system nothing, so it can be used on
        // paths of this length.
        QCOMPARE(fs::path(chain[i]).parent_path().native(), chain[i - 1]);
    }
    // Both the step into "inner" and back and the separator at the end have to go.
    QCOMPARE(quorvel::ui::CleanFolder(deep.path() + "/inner/../"), deep.path());

    // The working folder there is known whole.
    deep.Enter();
    std::error_code unknown;
    QCOMPARE(quorvel::ui::WorkingFolder(unknown), deep.path());
    QVERIFY(!unknown);
    // Leaves the deepest folder before `deep` is destroyed and removes it, so that the destructor
    // notes a folder that will still be there to go back to.
    fs::current_path(folder.where());
#endif
}

// The listing needs no windows, so an application object without a GUI is enough and the cases run
// without a display.
QTEST_GUILESS_MAIN(FolderListingTest)
#include "folder_listing_test.moc"
