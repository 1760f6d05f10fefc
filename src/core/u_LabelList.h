// Ordered name-to-value lists found by name without regard to case through a hash index beside
// the ordered lists: the labels of a script (names written "[NAME]") and the deck registries that
// map one name to one text the same way (FONTCHANGE, ICON files).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Orders names without regard to case, as the deck's sorted name lists compare them.
struct NameLessNoCase {
    bool operator()(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

class LabelList {
public:
    // Appends a label; when the name is already there, lookups keep finding the first one.
    void Add(const QString& name, const QString& value);
    // Replaces the value of the first label with this name (letter case ignored) and returns
    // its position; appends the label when the name is new and returns the new position.
    qsizetype Set(const QString& name, const QString& value);
    // Position of the first label with this name, letter case ignored; -1 when none.
    qsizetype IndexOf(QStringView name) const;
    // The value of the label, or nullptr.
    const QString* Find(QStringView name) const;

    qsizetype Count() const { return m_names.size(); }
    const QString& Name(qsizetype i) const { return m_names[i]; }
    const QString& Value(qsizetype i) const { return m_values[i]; }
    void SetValue(qsizetype i, const QString& value)
    {
        m_values[i] = value;
        Changed();
    }
    const QStringList& Names() const { return m_names; }
    const QStringList& Values() const { return m_values; }
    void Clear();

    // A number that changes with every change of any list, so that two lists with the same
    // version hold the same labels: what was worked out from the labels is still right while
    // the version stays.
    uint64_t Version() const { return m_version; }

private:
    void Changed();

    QStringList m_names;
    QStringList m_values;
    QHash<QString, qsizetype> m_index; // case-folded name -> first position
    uint64_t m_version = NewVersion();

    static uint64_t NewVersion();
};
