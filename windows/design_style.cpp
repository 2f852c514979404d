// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/design_style.h"

#include "windows/controls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStyleOption>
#include <qdrawutil.h>

namespace quorvel::ui {

namespace {

// Where a frame's caption starts, from the frame's left edge, and the gap the
// caption leaves in the frame's line on either side of its text.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

// The controls of the program's own windows take the designed look.
bool InDesignedWindow(const QWidget* widget) {
    return widget != nullptr && qobject_cast<const FixedWindow*>(widget->window()) != nullptr;
}

bool IsPushed(const QStyleOption& option) {
    return (option.state & (QStyle::State_Sunken | QStyle::State_On)) != QStyle::State_None;
}

// A button's face in its background colour inside its edge. Raised: light at
// the top and left, dark at the bottom and right, two pixels wide. Pushed: a
// dark line and a shadow line inside it, all round. The framed button (the one
// with the focus) has one more dark line round the outside.
void DrawButton(QPainter* painter, QRect rect, const QPalette& palette, bool pushed, bool framed) {
    const QBrush face = palette.brush(QPalette::Button);
    if (pushed) {
        qDrawPlainRect(painter, rect, palette.color(QPalette::Shadow), 1);
        qDrawPlainRect(painter, rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Dark), 1, &face);
        return;
    }
    if (framed) {
        qDrawPlainRect(painter, rect, palette.color(QPalette::Shadow), 1);
        rect.adjust(1, 1, -1, -1);
    }
    qDrawWinButton(painter, rect, palette, false, &face);
}

// The dotted rectangle that marks the control with the focus: every other pixel.
void DrawFocusMark(QPainter* painter, const QRect& rect, const QColor& colour) {
    if (rect.width() < 1 || rect.height() < 1) return;
    painter->save();
    painter->setBrushOrigin(rect.topLeft());
    const QBrush dots(colour, Qt::Dense4Pattern);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), dots);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dots);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), dots);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dots);
    painter->restore();
}

// The caption sits in the frame's top line near its left edge; the line runs
// through the middle of the caption's height.
QRect CaptionRect(const QStyleOptionGroupBox& box) {
    const QFontMetrics& metrics = box.fontMetrics;
    const int width = metrics.size(Qt::TextShowMnemonic, box.text).width() + 2 * kCaptionGap;
    const QRect room = box.rect.adjusted(kCaptionIndent, 0, -kCaptionIndent, 0);
    const QRect caption(room.left(), room.top(), qMin(width, room.width()), metrics.height());
    return QStyle::visualRect(box.direction, box.rect, caption);
}

QRect FrameRect(const QStyleOptionGroupBox& box) {
    if (box.text.isEmpty()) return box.rect;
    return box.rect.adjusted(0, box.fontMetrics.height() / 2, 0, 0);
}

// The sunken line of a Windows frame: a dark line with a light one below and
// to the right of it.
void DrawEtchedFrame(QPainter* painter, const QRect& frame, const QPalette& palette) {
    qDrawPlainRect(painter, frame.adjusted(0, 0, -1, -1), palette.color(QPalette::Dark), 1);
    qDrawPlainRect(painter, frame.adjusted(1, 1, 0, 0), palette.color(QPalette::Light), 1);
}

}  // namespace

DesignStyle::DesignStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void DesignStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element == PE_PanelButtonCommand && InDesignedWindow(widget)) {
        DrawButton(painter, option->rect, option->palette, IsPushed(*option), false);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DesignStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr || !InDesignedWindow(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool focused = (button->state & State_HasFocus) != State_None;
    switch (element) {
        case CE_PushButtonBevel:
            DrawButton(painter, button->rect, button->palette, IsPushed(*button),
                       focused || (button->features & QStyleOptionButton::DefaultButton));
            return;
        case CE_PushButton: {
            proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
            QStyleOptionButton label = *button;
            label.rect = proxy()->subElementRect(SE_PushButtonContents, button, widget);
            // A pressed button's caption moves down and right with its face.
            if (IsPushed(*button)) label.rect.translate(1, 1);
            proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
            if (focused) {
                const int inset = kFocusMarkInset;
                DrawFocusMark(painter, button->rect.adjusted(inset, inset, -inset, -inset),
                              button->palette.color(QPalette::ButtonText));
            }
            return;
        }
        default: QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void DesignStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (!InDesignedWindow(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option); box && control == CC_GroupBox) {
        const QRect caption = proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
        const bool captioned = (box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty();
        if (box->subControls & SC_GroupBoxFrame) {
            painter->save();
            QRegion around(box->rect);
            if (captioned) around -= caption;
            painter->setClipRegion(around, Qt::IntersectClip);
            DrawEtchedFrame(painter, proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget), box->palette);
            painter->restore();
        }
        if (captioned) {
            int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            if (!proxy()->styleHint(SH_UnderlineShortcut, box, widget)) flags |= Qt::TextHideMnemonic;
            proxy()->drawItemText(painter, caption, flags, box->palette, (box->state & State_Enabled) != State_None,
                                  box->text, QPalette::WindowText);
        }
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A drop-down drawn as a button marks the focus round its text.
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (combo && control == CC_ComboBox && !combo->editable && (combo->state & State_HasFocus)) {
        // Inside the raised edge, with a pixel of the face between, as on a button.
        const QRect text = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
        const int inset = kFocusMarkInset - 1;
        DrawFocusMark(painter, text & combo->rect.adjusted(inset, inset, -inset, -inset),
                      combo->palette.color(QPalette::ButtonText));
    }
}

QRect DesignStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && box && InDesignedWindow(widget)) {
        switch (part) {
            case SC_GroupBoxLabel: return CaptionRect(*box);
            case SC_GroupBoxFrame: return FrameRect(*box);
            case SC_GroupBoxContents: {
                const int top = box->text.isEmpty() ? 2 : box->fontMetrics.height();
                return box->rect.adjusted(2, top, -2, -2);
            }
            default: break;
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

}  // namespace quorvel::ui
