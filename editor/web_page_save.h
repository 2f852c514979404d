// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QString>

class QWidget;

namespace quorvel::editor {

struct TestDocument;
struct Prompts;

// «Файл → Сохранить как веб-страницу…»: the test being written, as one page
// that runs it in any browser with the test chosen. `name` is the work's name
// (its file's name, or its title).
void SaveAsWebPage(QWidget* parent, const Prompts& prompts, const TestDocument& document, const QString& name);

}  // namespace quorvel::editor
