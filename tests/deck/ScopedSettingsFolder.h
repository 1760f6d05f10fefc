// Points the settings at a fresh empty folder for as long as the object lives, so that settings
// keys a deck reads are absent unless a test writes them.
#pragma once

#include "core/u_Function_Settings.h"

#include <QTemporaryDir>

class ScopedSettingsFolder {
public:
    ScopedSettingsFolder() { SetSettingsFolder(m_dir.path()); }
    ~ScopedSettingsFolder() { SetSettingsFolder(QString()); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
