// One frame: a named rectangle of a deck kept as four expression texts in script units.
#pragma once

#include <QString>

class TListFrame;

class TFrame {
public:
    // The name is upper-cased; the other texts are kept as given.
    TFrame(const QString& name, const QString& posX, const QString& posY, const QString& width,
        const QString& height, const QString& tag = QString());

    const QString& Name() const { return m_name; }
    // Stores the name as given (callers upper-case it) and tells the owning store.
    void SetName(const QString& name);

    // posX + "," + posY + "," + width + "," + height, no blanks added.
    QString CoordText() const;

    QString Width;
    QString PosY;
    QString Height;
    QString PosX;
    // Group key of the frames one generator made; empty for frames of script lines.
    QString Tag;

private:
    friend class TListFrame;

    QString m_name;
    TListFrame* m_owner = nullptr;
};
