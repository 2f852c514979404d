// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The look the program's windows were designed with on Windows, over Qt's
// Fusion style on every platform: push buttons, and the drop-down drawn as one,
// with a flat face in their background colour and the classic raised edge,
// sunken while pressed, the focused one framed and marked with dots; a frame
// with its caption in its top line. Controls of other windows (the editor's,
// message boxes) keep Fusion's look.

#include <QProxyStyle>

namespace quorvel::ui {

class DesignStyle : public QProxyStyle {
    Q_OBJECT

public:
    DesignStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
};

// How far the dotted focus mark lies inside a button's edge, in pixels: inside
// the focus frame and the raised edge, with one pixel of the face between.
inline constexpr int kFocusMarkInset = 4;

}  // namespace quorvel::ui
