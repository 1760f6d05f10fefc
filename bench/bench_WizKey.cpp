// One keystroke in the directive wizard of TEXTFONT, the directive with the most parameter rows
// (18): the bound controls follow, the parameter text is rebuilt and normalised and the line is
// written into the editor (no build follows without a main window).
#include "BenchWidgets.h"
#include "core/u_Const.h"
#include "core/u_Function_Settings.h"
#include "widgets/u_frmWizKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class CountingEditor final : public WizardLineEditor {
public:
    void ReplaceLine(int32_t, const QString& line) override { Length += line.size(); }
    qsizetype Length = 0;
};

void BM_WizKeyKeystroke(benchmark::State& state)
{
    WidgetApplication();
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    CountingEditor editor;
    {
        TfrmWizKey wizard;
        wizard.SetDirective(DirectiveCode(u"TEXTFONT"));
        wizard.SetLineIndex(0);
        wizard.SetEditor(&editor);
        wizard.SetWriteToEditor(true);
        // Every one of the 21 values given: range, text, rectangle, alignments, angle, alpha,
        // font name, size and style, colours, outline, circle and spacing values, factors.
        wizard.SetParamText(QStringLiteral("1-9,\"Card text\",10%,10%,80%,20%,CENTER,WORDWRAP,0,100,"
                                           "Arial,32,BI,#000000,#FFFFFF,1,0,0,0,0,0"));
        wizard.BuildParamRows();
        QLineEdit& size = *wizard.ValueEdits().at(11); // font size
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        bool typed = false;
        for (auto _ : state) {
            size.end(false);
            QCoreApplication::sendEvent(&size, typed ? &erase : &digit);
            typed = !typed;
        }
        if (editor.Length == 0)
            state.SkipWithError("the wizard wrote no line");
    }
    SetSettingsFolder(QString());
}

} // namespace

BENCHMARK(BM_WizKeyKeystroke)->Unit(benchmark::kMicrosecond);
