// What the fuzz targets share: a one-time environment (offscreen application, private settings
// and work folders) and the files a target writes its input into.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sets up the process once: the offscreen platform with a QGuiApplication (the font database
// and image plugins need one), settings in a private empty folder whose ini points online
// sheets at a closed local port (no input may reach the network), and the work folder.
// Later calls do nothing.
void StartFuzzEnvironment();

// The process's private work folder, with a trailing "/"; emptied by ResetWorkFolder.
QString WorkFolder();
// Removes everything the previous input left in the work folder.
void ResetWorkFolder();

// Writes bytes to WorkFolder() + name and gives the full file name.
QString WriteWorkFile(const QString& name, QByteArrayView bytes);

// Writes a zip of the given members (name, bytes; stored, not compressed) to WorkFolder() + name
// and gives the full file name.
QString WriteWorkZip(const QString& name, const std::vector<std::pair<const char*, QByteArrayView>>& members);

// The input split at every NUL byte into at most maxParts parts (the last keeps any further
// NUL bytes).
std::vector<QByteArrayView> SplitAtNul(const uint8_t* data, size_t size, size_t maxParts);
