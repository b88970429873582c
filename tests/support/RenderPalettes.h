/*
 * Builds two fixed palettes from literal colours, so what they set does not depend on the
 * desktop's theme. Each function sets its roles for every colour group first and then overrides a
 * few for disabled widgets.
 */
#pragma once

#include <QColor>
#include <QPalette>

// The light and dark palettes the pictures of the panel and the windows are drawn in, so that
// they are seen side by side.
namespace RenderPalettes {

inline QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xf6, 0xf6, 0xf7));
    p.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Base, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::AlternateBase, QColor(0xef, 0xef, 0xf1));
    p.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    // The text colour at alpha 110 of 255, about 43%, so it blends with whatever lies behind it.
    p.setColor(QPalette::PlaceholderText, QColor(0x1d, 0x1d, 0x1f, 110));
    p.setColor(QPalette::Button, QColor(0xfb, 0xfb, 0xfc));
    p.setColor(QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::ToolTipText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Mid, QColor(0xc8, 0xc8, 0xcc));
    // setColor() without a group writes the disabled group as well, so these three must follow the
    // general calls or be overwritten by them.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f, 90));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f, 90));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xee, 0xee, 0xf0));
    return p;
}

inline QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x24, 0x24, 0x27));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::Base, QColor(0x1a, 0x1a, 0x1c));
    p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x30));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::PlaceholderText, QColor(0xee, 0xee, 0xf0, 110));
    p.setColor(QPalette::Button, QColor(0x36, 0x36, 0x3a));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xf0));
    // The same highlight as in lightPalette(), also under white text.
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x34));
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x56));
    // Light and Dark are set only here; lightPalette() leaves both unset.
    p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4e));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xee, 0xee, 0xf0, 90));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xee, 0xee, 0xf0, 90));
    // Between the enabled button (0x36) and the window (0x24), so a disabled button stands out
    // less.
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0x2e, 0x2e, 0x32));
    return p;
}

} // namespace RenderPalettes
