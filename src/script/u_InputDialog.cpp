// The registration of the input dialog and the stored form of its values.
#include "u_InputDialog.h"

namespace {

InputDialogService* g_inputDialog = nullptr;

} // namespace

QString StoredInputValue(const QString& value)
{
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

InputDialogService* InputDialog()
{
    return g_inputDialog;
}

InputDialogService* SetInputDialog(InputDialogService* dialog)
{
    InputDialogService* previous = g_inputDialog;
    g_inputDialog = dialog;
    return previous;
}
