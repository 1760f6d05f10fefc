#include "u_LabelList.h"

#include <atomic>

namespace {

QString Key(QStringView name) { return name.toString().toCaseFolded(); }

} // namespace

void LabelList::Add(const QString& name, const QString& value)
{
    const QString key = Key(name);
    if (!m_index.contains(key))
        m_index.insert(key, m_names.size());
    m_names.append(name);
    m_values.append(value);
    Changed();
}

qsizetype LabelList::Set(const QString& name, const QString& value)
{
    const qsizetype i = IndexOf(name);
    if (i >= 0) {
        SetValue(i, value);
        return i;
    }
    Add(name, value);
    return m_names.size() - 1;
}

qsizetype LabelList::IndexOf(QStringView name) const { return m_index.value(Key(name), -1); }

const QString* LabelList::Find(QStringView name) const
{
    const qsizetype i = IndexOf(name);
    return i < 0 ? nullptr : &m_values[i];
}

void LabelList::Clear()
{
    m_names.clear();
    m_values.clear();
    m_index.clear();
    Changed();
}

void LabelList::Changed()
{
    m_version = NewVersion();
}

uint64_t LabelList::NewVersion()
{
    static std::atomic<uint64_t> last { 0 };
    return ++last;
}
