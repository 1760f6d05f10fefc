#include "u_FileMask.h"

namespace {

QChar Folded(QChar c) { return c.toCaseFolded(); }

// Matches one "[...]" set at mask[m] against c; end receives the position after "]".
bool SetMatches(QStringView mask, qsizetype m, QChar c, qsizetype& end)
{
    const qsizetype close = mask.indexOf(u']', m + 1);
    end = close + 1;
    qsizetype first = m + 1;
    // "[!]" is a set of the one character "!", not an empty negated set.
    const bool negated = first + 1 < close && mask[first] == u'!';
    if (negated)
        ++first;
    const QChar fc = Folded(c);
    for (qsizetype i = first; i < close; ++i) {
        if (i + 2 < close && mask[i + 1] == u'-') {
            if (fc >= Folded(mask[i]) && fc <= Folded(mask[i + 2]))
                return !negated;
            i += 2;
        } else if (Folded(mask[i]) == fc) {
            return !negated;
        }
    }
    return negated;
}

} // namespace

bool MatchesFileMask(QStringView name, QStringView mask)
{
    // Iterative glob with one backtrack point for the last "*".
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
            continue;
        }
        if (m < mask.size()) {
            qsizetype next = m + 1;
            bool ok;
            if (mask[m] == u'?')
                ok = true;
            else if (mask[m] == u'[' && mask.indexOf(u']', m + 1) > m)
                ok = SetMatches(mask, m, name[n], next);
            else
                ok = Folded(mask[m]) == Folded(name[n]);
            if (ok) {
                m = next;
                ++n;
                continue;
            }
        }
        if (starM < 0)
            return false;
        m = starM + 1;
        n = ++starN;
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}
