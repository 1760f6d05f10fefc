// Program entry of quarvex: for now it answers --version and --help.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

void PrintLine(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void PrintHelp()
{
    PrintLine(QStringLiteral("Usage: quarvex [--version] [--help]"));
    PrintLine(QStringLiteral("Designs and prints the parts of card and board games from a deck script."));
    PrintLine(QString());
    PrintLine(QStringLiteral("  --version  print the program's version and exit"));
    PrintLine(QStringLiteral("  --help     print this text and exit"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quarvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARVEX_VERSION));

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--version"))) {
        PrintLine(QStringLiteral("Quarvex ") + QStringLiteral(QUARVEX_VERSION));
        return 0;
    }
    if (args.isEmpty() || args.contains(QStringLiteral("--help"))) {
        PrintHelp();
        return 0;
    }
    std::fprintf(stderr, "quarvex: unknown argument: %s\n", args.first().toLocal8Bit().constData());
    PrintHelp();
    return 2;
}
