// Entry point of every test program: runs the tests with "." and "," locales alike.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

int main(int argc, char** argv)
{
    // Number texts must not depend on the user's locale: run everything under a
    // locale whose decimal separator is a comma, as a German desktop would.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name))
            break;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
