// What font tests share: a QGuiApplication for one test suite (the font database needs one;
// the offscreen platform serves without a display) and a font file whose family exists only
// once it is registered.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QGuiApplication>

#include <memory>

// Starts the application for the suite that calls Start in SetUpTestSuite and Stop in
// TearDownTestSuite.
class SuiteGuiApplication {
public:
    static void Start()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        s_app = std::make_unique<QGuiApplication>(s_argc, s_argv);
    }
    static void Stop() { s_app.reset(); }

private:
    static inline int s_argc = 1;
    static inline char s_arg0[] = "tests";
    static inline char* s_argv[] = { s_arg0, nullptr };
    static inline std::unique_ptr<QGuiApplication> s_app;
};

// A copy of DejaVu Sans whose family is renamed to newName (11 characters, as long as the old
// name, so that the name table's offsets stay right); empty when fonts-dejavu-core is missing.
inline QByteArray RenamedDejaVuSans(QByteArrayView newName)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (newName.size() != 11 || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    const QByteArray oldName = "DejaVu Sans";
    const auto utf16be = [](QByteArrayView latin1) {
        QByteArray out;
        for (char c : latin1)
            out.append('\0').append(c);
        return out;
    };
    data.replace(oldName, newName);
    data.replace(utf16be(oldName), utf16be(newName));
    return data;
}
