// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The chooser opening on a folder of 20,000 files of which 5,000 are tests,
// against listing the same folder with QDir alone.
#include "windows/form2.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Held by pointer so that main decides when the folder is made and when deleting it removes the
// files from the disk.
QTemporaryDir* bigFolder = nullptr;

void MakeBigFolder() {
    bigFolder = new QTemporaryDir;
    const std::filesystem::path folder = bigFolder->path().toStdString();
    for (int i = 0; i < 20000; ++i) {
        // Every fourth file is a test, 20000 / 4 = 5000, the count that BM_ChooserOpens checks;
        // change them together.
        const char* extension = i % 4 == 0 ? ".tst" : (i % 4 == 1 ? ".txt" : (i % 4 == 2 ? ".dat" : ".ini"));
        // The temporary stream creates an empty file and closes it at once, so the loop never
        // holds more than one open.
        std::ofstream(folder / ("file-" + std::to_string(i) + extension));
    }
}

// Building and deleting the window are both inside the timed loop.
void BM_ChooserOpens(benchmark::State& state) {
    for (auto _ : state) {
        auto* chooser = new Form2;
        benchmark::DoNotOptimize(chooser->File1->count());
        if (chooser->File1->count() != 5000) state.SkipWithError("the chooser did not list 5,000 tests");
        delete chooser;
    }
}

void BM_QDirListsTheTests(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew in each iteration, since a QDir keeps the list it has read and would not go to
        // the disk again.
        QDir folder(QDir::currentPath(), "*.tst", QDir::Name | QDir::IgnoreCase, QDir::Files);
        const QStringList names = folder.entryList();
        benchmark::DoNotOptimize(names.size());
    }
}

BENCHMARK(BM_ChooserOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDirListsTheTests)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MakeBigFolder();
    QDir::setCurrent(bigFolder->path());  // the chooser opens on the working directory
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete bigFolder;
    return 0;
}
