/*
 * Rethrows the exception being handled and catches it by kind to build its failure message.
 */
#include "u_ExceptionBoundary.h"

#include <exception>

QString CurrentFailureMessage(const QString& subject)
{
    const QString failed = subject + QStringLiteral(" failed");
    try {
        throw;
    } catch (const std::exception& error) {
        return failed + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        return failed;
    }
}
