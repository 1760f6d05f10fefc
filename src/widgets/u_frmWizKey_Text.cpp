// The directive wizard's texts: the edits filled from a parameter text and turned back into one,
// normalised with the directive's defaults, and the inline comment put back.
#include "u_frmWizKey.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// "<name>": a frame's name standing for the four values of a rectangle.
bool IsFrameReference(const QString& value)
{
    return value.size() > 1 && value.startsWith(u'<') && value.endsWith(u'>');
}

bool IsQuoted(const QString& value)
{
    return value.size() > 1 && value.startsWith(u'"') && value.endsWith(u'"');
}

// A frame reference at a rectangle's first value takes the places of all four.
int32_t ValuesTaken(bool frameStart, const QString& value)
{
    return frameStart && IsFrameReference(value) ? 4 : 1;
}

} // namespace

void TfrmWizKey::SetParamValues(const QString& text)
{
    if (text.isEmpty())
        return;
    TStringListD items;
    items.SetCommaText(text);
    size_t at = 0;
    for (const QString& item : std::as_const(items)) {
        if (at >= m_edits.size())
            break;
        const QString value = IsQuoted(item) ? item.mid(1, item.size() - 2) : item;
        m_edits[at]->setText(value);
        const int32_t taken = ValuesTaken(m_editInfo[at].FrameStart, value);
        for (int32_t skipped = 1; skipped < taken && at + size_t(skipped) < m_edits.size(); ++skipped)
            m_edits[at + size_t(skipped)]->clear();
        at += size_t(taken);
    }
}

QString TfrmWizKey::GetParamText() const
{
    qsizetype last = qsizetype(m_edits.size()) - 1;
    for (; last >= 0; --last) {
        const EditInfo& info = m_editInfo[size_t(last)];
        const bool mandatory = !info.Positional && info.Row < m_required;
        if (mandatory || !m_edits[size_t(last)]->text().isEmpty())
            break;
    }
    QStringList values;
    for (qsizetype i = 0; i <= last;) {
        const QString value = m_edits[size_t(i)]->text();
        values.append(!IsQuoted(value) && NeedsQuotes(value) ? AddQuotes(value) : value);
        i += ValuesTaken(m_editInfo[size_t(i)].FrameStart, value);
    }
    return JoinParamValues(values.join(u','));
}

QString TfrmWizKey::JoinParamValues(const QString& text) const
{
    // What the user typed follows the user's locale; the script always writes ".".
    const QString separator = QLocale().decimalPoint();
    QStringList joined;
    const auto append = [&](QString value, const ValueSlot* slot) {
        if (slot && slot->Numeric && separator != u".")
            value.replace(separator, QStringLiteral("."));
        joined.append(QuoteIfNeeded(value));
    };
    TStringListD items;
    items.SetCommaText(text);
    size_t position = 0;
    for (const QString& item : std::as_const(items)) {
        const ValueSlot* slot = position < m_slots.size() ? &m_slots[position] : nullptr;
        const QString value = item.isEmpty() && slot ? slot->Default : item;
        append(value, slot);
        position += size_t(ValuesTaken(slot && slot->FrameStart, value));
    }
    for (; position < size_t(m_mandatoryValues) && position < m_slots.size(); ++position)
        append(m_slots[position].Default, &m_slots[position]);
    return joined.join(u',');
}

QString TfrmWizKey::AppendComment(const QString& text) const
{
    if (m_comment.isEmpty())
        return text;
    return text + QString(m_commentGap, u' ') + DMBase().InlineCommentPrefix() + m_comment;
}
