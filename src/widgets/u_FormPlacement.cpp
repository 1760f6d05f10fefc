/*
 * Reads and writes a window's geometry in a named section of the settings file. Loading keeps each
 * stored size between the widget's minimum and 100000. It uses the centred position for any
 * missing coordinate, and re-centres a stored rectangle that misses the desktop work area
 * entirely. It applies the maximized flag after the geometry. Saving writes the unmaximized
 * geometry with the flag, or only the top-left corner.
 */
#include "u_FormPlacement.h"

#include "core/u_Function_Settings.h"

#include <QRect>
#include <QWidget>

namespace {

QRect CentredIn(const QRect& area, int width, int height)
{
    // Integer halving of the spare room: an area 1920 wide at left 0 and a width of 800 give a
    // left of (1920 - 800) / 2 = 560; a window larger than the area gets a negative offset.
    return QRect(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

} // namespace

void LoadFormPlacement(QWidget& form, const QString& section, int defaultWidth, bool defaultMaximized, int defaultHeight)
{
    const IniFile file(IniFileName());
    const QRect area = DesktopWorkArea();
    const int width = qBound(form.minimumWidth(), file.ReadInteger(section, QStringLiteral("win_width"), defaultWidth), 100000);
    const int height
        = qBound(form.minimumHeight(), file.ReadInteger(section, QStringLiteral("win_height"), defaultHeight), 100000);
    const QRect centred = CentredIn(area, width, height);
    QRect placed(file.ReadInteger(section, QStringLiteral("win_left"), centred.left()),
        file.ReadInteger(section, QStringLiteral("win_top"), centred.top()), width, height);
    // Any overlap at all keeps the stored place, so a window only partly on screen stays where it
    // was.
    if (!area.intersects(placed))
        placed = centred;
    form.setGeometry(placed);
    // Maximizing after setGeometry leaves the stored rectangle as the normal geometry that
    // un-maximizing returns to.
    if (file.ReadBool(section, QStringLiteral("maximized"), defaultMaximized))
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void SaveFormPlacement(const QWidget& form, const QString& section)
{
    IniFile file(IniFileName());
    // Saving a maximized window's normal geometry keeps the next load from restoring it at
    // full-screen size in the normal state.
    const QRect normal = form.isMaximized() ? form.normalGeometry() : form.geometry();
    file.WriteInteger(section, QStringLiteral("win_width"), normal.width());
    file.WriteInteger(section, QStringLiteral("win_height"), normal.height());
    file.WriteInteger(section, QStringLiteral("win_left"), normal.left());
    file.WriteInteger(section, QStringLiteral("win_top"), normal.top());
    file.WriteBool(section, QStringLiteral("maximized"), form.isMaximized());
    file.Save();
}

void SaveFormPosition(const QWidget& form, const QString& section)
{
    IniFile file(IniFileName());
    file.WriteInteger(section, QStringLiteral("win_left"), form.geometry().left());
    file.WriteInteger(section, QStringLiteral("win_top"), form.geometry().top());
    file.Save();
}
