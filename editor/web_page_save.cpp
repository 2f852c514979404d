// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/web_page_save.h"

#include "editor/document.h"
#include "editor/prompts.h"
#include "web/one_file_page.h"
#include "windows/utf8_text.h"

namespace quorvel::editor {

using ui::FromUtf8;
using ui::ToUtf8;

void SaveAsWebPage(QWidget* parent, const Prompts& prompts, const TestDocument& document, const QString& name) {
    const auto bytes = document.FileBytes();
    if (!bytes) {
        prompts.inform(parent, QStringLiteral("Страница не сохранена: ") + FromUtf8(bytes.error().message));
        return;
    }
    // The test's name in the page's chooser: its file's, a source's with
    // ".tst" for ".txt", or its title's.
    QString base = name;
    if (base.endsWith(QLatin1String(".tst"), Qt::CaseInsensitive) ||
        base.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        base.chop(4);
    const QString fileName = base + QStringLiteral(".tst");
    const QString suggested = base + QStringLiteral(".html");
    const QString path = prompts.savePath(parent, QStringLiteral("Веб-страницы (*.html *.htm)"), suggested);
    if (path.isEmpty()) return;
    if (const auto written = WriteOneFilePage(ToUtf8(fileName), *bytes, ToUtf8(path)); !written) {
        prompts.inform(parent, QStringLiteral("Страница не сохранена: ") + FromUtf8(written.error()));
    }
}

}  // namespace quorvel::editor
