// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QPointer>

class QWidget;

namespace quorvel::ui {

// The single instance of a window: created on first use, gone once closed.
// A window tells that it is closed and waiting to be destroyed by isClosed().
template <typename Window>
class SingleWindow {
public:
    static Window& Get() {
        if (!IfOpen()) window() = new Window;
        return *window();
    }
    static Window* IfOpen() {
        Window* open = window().data();
        return open && !open->isClosed() ? open : nullptr;
    }

private:
    static QPointer<Window>& window() {
        static QPointer<Window> instance;
        return instance;
    }
};

// Shows a window and brings it in front of the others.
void BringToFront(QWidget& window);

// Shows the single instance of a window, creating it when it is not open.
template <typename Window>
Window& ShowWindow() {
    Window& window = SingleWindow<Window>::Get();
    BringToFront(window);
    return window;
}

}  // namespace quorvel::ui
